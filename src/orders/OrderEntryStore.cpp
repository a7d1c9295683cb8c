/*
 * Writes, deletes and reads back orders kept in three tables: 出入库管理模块 for the header, 出入库 for the
 * lines and 赔偿类 for the compensation rows, tied together by 出入库ID. A save replaces an order's rows
 * instead of updating them, and does so in one transaction, so a return before the commit leaves
 * the stored order as it was. The read functions copy the records into lists and close the
 * recordset, so a caller can pass the same one to them in turn.
 */
#include "OrderEntryStore.h"

#include "data/Stamps.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <QHash>
#include <QPair>

namespace hc::orders {

namespace {

// The day as ISO text. With no day, or one that oleToIso turns into an empty text, the result is a
// null value, so the field is stored without a value instead of as an empty text.
QVariant dayValue(const std::optional<double>& day)
{
    if (!day) return {};
    const QString iso = text::oleToIso(*day);
    return iso.isEmpty() ? QVariant() : QVariant(iso);
}

// The placeholders in these statements are filled by position, so a column list and the matching
// value list in storeOrder have to be changed together.
const QString kInsertHeader = QStringLiteral(
    "INSERT INTO 出入库管理模块 (合同ID, 出入库ID, 客户名称, 出或入, 用户单号, 日期, 运费, 搬运费) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertLine = QStringLiteral(
    "INSERT INTO 出入库 (合同ID, 出入库ID, 客户名称, 日期, 出入库, 品名, 规格, 数量, 单位, "
    "换算数量) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertCompensation = QStringLiteral(
    "INSERT INTO 赔偿类 (合同ID, 出入库ID, 客户名称, 材料名称, 赔偿类型, 赔偿数量, 赔偿单位) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");

// The result is false in every case, so a failing step can give its reason and leave in one
// statement. Callers may pass a null `error`.
bool fail(QString* error, const QString& reason)
{
    if (error) *error = reason;
    return false;
}

}  // namespace

float orderAmount(const QString& text)
{
    return float(text::textToNumber(text));
}

bool compensationQuantityValue(const QString& text, QVariant* value)
{
    // Blank and zero are kept apart: spaces alone give no value, while "0" gives the number 0. On
    // a text that is no number, *value is left untouched.
    if (text.trimmed().isEmpty()) {
        *value = QVariant();
        return true;
    }
    bool ok = false;
    const double number = text::textToNumber(text, &ok);
    if (!ok) return false;
    *value = QVariant::fromValue(float(number));
    return true;
}

bool orderNumberInUse(db::Recordset& records, const QString& number)
{
    // One row from any of the three tables settles the question, hence the LIMIT over the whole
    // union. The number is bound three times, once for each placeholder.
    const bool found =
        records.open(QStringLiteral("SELECT 1 FROM 出入库管理模块 WHERE 出入库ID=? "
                                    "UNION ALL SELECT 1 FROM 出入库 WHERE 出入库ID=? "
                                    "UNION ALL SELECT 1 FROM 赔偿类 WHERE 出入库ID=? LIMIT 1"),
                     db::Recordset::SqlText, {number, number, number}) &&
        records.recordCount() > 0;
    // The count has been read by now; it needs the open recordset.
    records.close();
    return found;
}

// Checking a candidate opens and closes `records`, so a query the caller still has open in it is
// lost.
QString newOrderNumber(db::Recordset& records)
{
    return data::makeOrderNumberNotIn(
        [&records](const QString& number) { return orderNumberInUse(records, number); });
}

bool storeOrder(db::Connection& connection, const OrderHeaderRow& header,
                const QList<OrderLine>& lines, const QList<OrderCompensationRow>* compensations,
                QString* error)
{
    if (!connection.isOpen()) return fail(error, QStringLiteral("the connection is not open"));
    // From here on, leaving without a commit undoes what was written, which is why the error
    // returns below need no clean-up of their own.
    db::Transaction transaction(connection);
    if (!transaction.active()) return fail(error, connection.lastError());
    auto run = [&connection](const QString& sql, const QVariantList& values) {
        return connection.execute(sql, values);
    };
    const QString& number = header.出入库ID;

    // Deleting before inserting lets one path serve both cases: a loaded order is replaced under
    // its number, and for a new number there is nothing to delete. The chain stops at the first
    // failure, so lastError belongs to the statement that failed.
    if (!run(QStringLiteral("DELETE FROM 出入库管理模块 WHERE 出入库ID=?"), {number}) ||
        !run(kInsertHeader, {header.合同ID, number, header.客户名称, header.出或入, header.用户单号,
                             dayValue(header.日期), QVariant::fromValue(header.运费),
                             QVariant::fromValue(header.搬运费)}) ||
        !run(QStringLiteral("DELETE FROM 出入库 WHERE 出入库ID=?"), {number}))
        return fail(error, connection.lastError());

    // Inserted in list order, because readOrderLines sorts by rowid and so returns the lines in
    // the order they were written.
    for (const OrderLine& line : lines) {
        if (!run(kInsertLine, {header.合同ID, number, header.客户名称, dayValue(line.日期),
                               line.出入库, line.品名, line.规格, QVariant::fromValue(line.数量),
                               line.单位, QVariant::fromValue(line.换算数量)}))
            return fail(error, connection.lastError());
    }

    // Null and empty differ: null skips this block, while an empty list deletes the stored rows
    // and writes none.
    if (compensations) {
        if (!run(QStringLiteral("DELETE FROM 赔偿类 WHERE 出入库ID=?"), {number}))
            return fail(error, connection.lastError());
        for (const OrderCompensationRow& row : *compensations) {
            // A text that is no number is met only after the header, the lines and perhaps some
            // compensation rows are written. The return takes all of them back.
            QVariant quantity;
            if (!compensationQuantityValue(row.赔偿数量, &quantity))
                return fail(
                    error,
                    QStringLiteral("the compensation quantity is no number: %1").arg(row.赔偿数量));
            if (!run(kInsertCompensation, {header.合同ID, number, header.客户名称, row.材料名称,
                                           row.赔偿类型, quantity, row.赔偿单位}))
                return fail(error, connection.lastError());
        }
    }

    if (!transaction.commit()) return fail(error, connection.lastError());
    return true;
}

bool deleteOrder(db::Connection& connection, const QString& orderNumber, QString* error)
{
    if (!connection.isOpen()) return fail(error, QStringLiteral("the connection is not open"));
    db::Transaction transaction(connection);
    if (!transaction.active()) return fail(error, connection.lastError());
    // The commit is the last link of the chain, so it is reached only when both deletes went
    // through. 赔偿类 is left out on purpose of the contract in the header; newOrderNumber therefore
    // checks that table as well.
    if (!connection.execute(QStringLiteral("DELETE FROM 出入库管理模块 WHERE 出入库ID=?"),
                            {orderNumber}) ||
        !connection.execute(QStringLiteral("DELETE FROM 出入库 WHERE 出入库ID=?"), {orderNumber}) ||
        !transaction.commit())
        return fail(error, connection.lastError());
    return true;
}

// The reads below find their fields once per query, then read each record by column.

QList<OrderHeaderRow> readOrderHeaders(db::Recordset& records, const QString& contractId)
{
    QList<OrderHeaderRow> headers;
    // Stored order is rowid order: a header written again comes last.
    if (records.open(QStringLiteral("SELECT * FROM 出入库管理模块 WHERE 合同ID=? ORDER BY rowid"),
                     db::Recordset::SqlText, {contractId})) {
        // SELECT * leaves the column order to the table, so positions are looked up by name and
        // not assumed.
        const int 合同ID = records.fieldIndex(QStringLiteral("合同ID"));
        const int 出入库ID = records.fieldIndex(QStringLiteral("出入库ID"));
        const int 客户名称 = records.fieldIndex(QStringLiteral("客户名称"));
        const int 出或入 = records.fieldIndex(QStringLiteral("出或入"));
        const int 用户单号 = records.fieldIndex(QStringLiteral("用户单号"));
        const int 日期 = records.fieldIndex(QStringLiteral("日期"));
        const int 运费 = records.fieldIndex(QStringLiteral("运费"));
        const int 搬运费 = records.fieldIndex(QStringLiteral("搬运费"));
        headers.reserve(records.recordCount());
        for (records.moveFirst(); !records.atEnd(); records.moveNext()) {
            // The record is filled in place. The reference holds only until the list grows again,
            // so it must not be kept past this round.
            OrderHeaderRow& h = headers.emplace_back();
            records.readText(合同ID, h.合同ID);
            records.readText(出入库ID, h.出入库ID);
            records.readText(客户名称, h.客户名称);
            records.readText(出或入, h.出或入);
            records.readText(用户单号, h.用户单号);
            double day = 0.0;
            // Without a readable day the optional stays empty, and loadOrder then leaves the date
            // box as it is instead of setting it to day 0.
            if (records.readDateTime(日期, day)) h.日期 = day;
            records.readSingle(运费, h.运费);
            records.readSingle(搬运费, h.搬运费);
        }
    }
    // Also reached when the query did not open; the caller then gets an empty list, just as for a
    // contract without orders.
    records.close();
    return headers;
}

QList<OrderLine> readOrderLines(db::Recordset& records, const QString& orderNumber)
{
    QList<OrderLine> lines;
    if (records.open(QStringLiteral("SELECT * FROM 出入库 WHERE 出入库ID=? ORDER BY rowid"),
                     db::Recordset::SqlText, {orderNumber})) {
        const int 日期 = records.fieldIndex(QStringLiteral("日期"));
        const int 出入库 = records.fieldIndex(QStringLiteral("出入库"));
        const int 品名 = records.fieldIndex(QStringLiteral("品名"));
        const int 规格 = records.fieldIndex(QStringLiteral("规格"));
        const int 数量 = records.fieldIndex(QStringLiteral("数量"));
        const int 单位 = records.fieldIndex(QStringLiteral("单位"));
        const int 换算数量 = records.fieldIndex(QStringLiteral("换算数量"));
        lines.reserve(records.recordCount());
        for (records.moveFirst(); !records.atEnd(); records.moveNext()) {
            OrderLine& line = lines.emplace_back();
            // Unlike the header's day this is no optional: a field without a value leaves the
            // default of OrderLine in place.
            records.readDateTime(日期, line.日期);
            records.readText(出入库, line.出入库);
            records.readText(品名, line.品名);
            records.readText(规格, line.规格);
            records.readSingle(数量, line.数量);
            records.readText(单位, line.单位);
            records.readSingle(换算数量, line.换算数量);
        }
    }
    records.close();
    return lines;
}

QList<OrderCompensationRow> readCompensationRows(db::Recordset& records, const QString& orderNumber)
{
    QList<OrderCompensationRow> rows;
    if (records.open(QStringLiteral("SELECT * FROM 赔偿类 WHERE 出入库ID=? ORDER BY rowid"),
                     db::Recordset::SqlText, {orderNumber})) {
        const int 材料名称 = records.fieldIndex(QStringLiteral("材料名称"));
        const int 赔偿类型 = records.fieldIndex(QStringLiteral("赔偿类型"));
        const int 赔偿数量 = records.fieldIndex(QStringLiteral("赔偿数量"));
        const int 赔偿单位 = records.fieldIndex(QStringLiteral("赔偿单位"));
        rows.reserve(records.recordCount());
        for (records.moveFirst(); !records.atEnd(); records.moveNext()) {
            OrderCompensationRow& row = rows.emplace_back();
            records.readText(材料名称, row.材料名称);
            records.readText(赔偿类型, row.赔偿类型);
            float quantity = 0.0f;
            // The text is set only when a value was read, so a stored 0 and a missing value stay
            // apart in the grid and also when the order is saved again.
            if (records.readSingle(赔偿数量, quantity)) row.赔偿数量 = text::singleText(quantity);
            records.readText(赔偿单位, row.赔偿单位);
        }
    }
    records.close();
    return rows;
}

QList<int> matchCompensationRows(const QList<OrderCompensationRow>& gridRows,
                                 const QList<OrderCompensationRow>& stored)
{
    // The grid rows of each key, top to bottom; each stored row takes the first one left.
    QHash<QPair<QString, QString>, QList<int>> free;
    for (int i = 0; i < gridRows.size(); ++i)
        free[{gridRows[i].材料名称, gridRows[i].赔偿类型}].append(i + 1);
    QList<int> placed;
    placed.reserve(stored.size());
    for (const OrderCompensationRow& row : stored) {
        // An unknown key gets an empty list here and so yields 0. Taking a row out keeps two
        // stored rows off the same grid row: with one key at grid rows 2 and 5, three stored rows
        // of that key get 2, 5 and 0.
        QList<int>& rows = free[{row.材料名称, row.赔偿类型}];
        placed.append(rows.isEmpty() ? 0 : rows.takeFirst());
    }
    // One entry for each stored row, in the same order; loadOrder walks both lists with one index.
    return placed;
}

}  // namespace hc::orders
