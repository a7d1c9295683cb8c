#pragma once

#include <QString>

namespace hc::db {
class Connection;
}

namespace hc::data {

// Why a save failed, where it is a cause the user can act on: the database file or its folder
// is read-only. Empty otherwise (and without a connection).
QString readOnlyCause(const db::Connection* connection);

// The end of a save's failure message, after what was or was not stored: the read-only cause
// where it is one, else to try again later.
//
//     ui::message(QStringLiteral("合同保存失败，没有写入任何内容。") +
//                 data::saveFailureAdvice(records.connection()));
QString saveFailureAdvice(const db::Connection* connection);

// A failure message as it stands, with the read-only cause added where it is one.
QString withReadOnlyCause(const QString& message, const db::Connection* connection);

}  // namespace hc::data
