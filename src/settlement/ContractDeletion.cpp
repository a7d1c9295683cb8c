#include "ContractDeletion.h"

#include "data/Schema.h"
#include "platform/db/Connection.h"

namespace hc::settlement {

bool deleteContractRows(db::Connection& connection, const QString& contractId, QString* error)
{
    db::Transaction transaction(connection);
    bool ok = transaction.active();
    for (const QString& table : data::contractTablesInDeletionOrder()) {
        if (!ok) break;
        // The table names are the schema's own; only the identifier is a value.
        ok = connection.execute(QStringLiteral("DELETE FROM \"%1\" WHERE 合同ID=?").arg(table),
                                {contractId});
    }
    ok = ok && transaction.commit();
    if (!ok && error) *error = connection.lastError();
    return ok;
}

}  // namespace hc::settlement
