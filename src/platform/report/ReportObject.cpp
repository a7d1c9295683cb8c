#include "ReportObject.h"

namespace hc::report {

ReportObject::ReportObject() = default;
ReportObject::~ReportObject() = default;

}  // namespace hc::report
