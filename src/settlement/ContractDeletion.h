#pragma once

#include <QString>

namespace hc::db {
class Connection;
}

namespace hc::settlement {

// Deletes every row of the contract from the six tables that hold a contract's rows
// (租金与赔偿信息, 收付款管理, 出入库, 赔偿类, 出入库管理模块, 合同基本信息, in this order), in
// one transaction: all of them go, or, when any statement fails, none. The catalogue and the
// compensation types stay as they are. False on failure, with the database's reason in
// *error for the developer.
bool deleteContractRows(db::Connection& connection, const QString& contractId,
                        QString* error = nullptr);

}  // namespace hc::settlement
