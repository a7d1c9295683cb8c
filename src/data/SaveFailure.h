#pragma once

#include <QString>

namespace hc::db {
class Connection;
}

namespace hc::data {

// The end of a save's failure message, after what was or was not stored: the cause where it
// is one the user can act on (a read-only database file or folder), else to try again later.
//
//     ui::message(QStringLiteral("合同保存失败，没有写入任何内容。") +
//                 data::saveFailureAdvice(records.connection()));
QString saveFailureAdvice(const db::Connection* connection);

}  // namespace hc::data
