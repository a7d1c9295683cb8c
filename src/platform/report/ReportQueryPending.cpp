/*
 * Makes each query run fail with a message; link only one definition.
 */
#include "ReportObject.h"

namespace hc::report {

bool ReportRecordset::runQuery(QString* error)
{
    if (error)
        *error = QStringLiteral("the database layer is not built yet");
    return false;
}

}  // namespace hc::report
