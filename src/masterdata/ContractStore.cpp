/*
 * Looks up contract identifiers and writes whole contracts, with the header in one table and both
 * kinds of price lines in another. The statements run one after another through the recordset the
 * caller passes in, while the transaction is held on that recordset's connection, so both must
 * belong together. The first step that fails ends the store before the commit.
 */
#include "ContractStore.h"

#include "data/Stamps.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <QVariant>

namespace hc::masterdata {

float contractPrice(const QString& cellText)
{
    return float(text::textToNumber(cellText));
}

bool contractHeaderExists(db::Recordset& records, const QString& contractId)
{
    const bool found =
        records.open(QStringLiteral("SELECT 合同ID FROM 合同基本信息 WHERE 合同ID=? LIMIT 1"),
                     db::Recordset::SqlText, {contractId}) &&
        records.recordCount() > 0;
    // The count has to be read before this, and closing happens whether or not the query
    // succeeded.
    records.close();
    return found;
}

QString newContractId(db::Recordset& records)
{
    return data::makeContractIdNotIn(
        [&records](const QString& id) { return contractHeaderExists(records, id); });
}

bool storeContract(db::Recordset& records, const ContractHeader& header,
                   const QList<ContractRentLine>& rents,
                   const QList<ContractCompensationLine>& compensations, const QString& replacedId,
                   QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    db::Connection* connection = records.connection();
    if (!connection || !connection->isOpen())
        return fail(QStringLiteral("the recordset has no open connection"));

    // The returns before commit() leave the transaction uncommitted, on which the all-or-nothing
    // result rests. A further write belongs between this line and the commit.
    db::Transaction transaction(*connection);
    if (!transaction.active()) return fail(connection->lastError());
    // Each statement runs through the recordset, which closes again after it.
    auto run = [&records](const QString& sql, const QVariantList& values) {
        return records.open(sql, db::Recordset::SqlText, values);
    };

    // Deleting comes before inserting because an edited contract normally keeps its identifier:
    // with replacedId equal to the new 合同ID, a later delete would remove the rows just written.
    if (!replacedId.isEmpty() &&
        (!run(QStringLiteral("DELETE FROM 合同基本信息 WHERE 合同ID=?"), {replacedId}) ||
         !run(QStringLiteral("DELETE FROM 租金与赔偿信息 WHERE 合同ID=?"), {replacedId})))
        return fail(records.lastError());

    // A date that gives no ISO text is stored as NULL, not as an empty string.
    const QString day = text::oleToIso(header.合同开始日期);
    if (!run(QStringLiteral("INSERT INTO 合同基本信息 (建筑单位名称, 合同ID, 合同开始日期) "
                            "VALUES (?, ?, ?)"),
             {header.建筑单位名称, header.合同ID, day.isEmpty() ? QVariant() : QVariant(day)}))
        return fail(records.lastError());

    for (const ContractRentLine& line : rents) {
        if (!run(QStringLiteral(
                     "INSERT INTO 租金与赔偿信息 (合同ID, 客户名称, 材料名称, 材料租金, 单位2) "
                     "VALUES (?, ?, ?, ?, ?)"),
                 {header.合同ID, header.建筑单位名称, line.材料名称,
                  QVariant::fromValue(contractPrice(line.材料租金)), line.单位2}))
            return fail(records.lastError());
    }
    // These lines go into the same table as the rents; which name column is filled tells the two
    // kinds apart when the contract is loaded.
    for (const ContractCompensationLine& line : compensations) {
        if (!run(QStringLiteral("INSERT INTO 租金与赔偿信息 "
                                "(合同ID, 客户名称, 赔偿材料名称, 赔偿类型, 赔偿价格, 单位1) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {header.合同ID, header.建筑单位名称, line.赔偿材料名称, line.赔偿类型,
                  QVariant::fromValue(contractPrice(line.赔偿价格)), line.单位1}))
            return fail(records.lastError());
    }

    if (!transaction.commit()) return fail(connection->lastError());
    return true;
}

}  // namespace hc::masterdata
