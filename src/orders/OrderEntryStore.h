#pragma once

#include "state/GlobalState.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace hc::db {
class Connection;
class Recordset;
}  // namespace hc::db

namespace hc::orders {

// The header row of an order (出入库管理模块), as a save writes it and a load reads it back.
struct OrderHeaderRow {
    QString 合同ID;
    QString 出入库ID;
    QString 客户名称;
    QString 出或入;  // the type of the first line
    QString 用户单号;
    std::optional<double> 日期;  // the first line's day; a load finds none in a field without value
    float 运费 = 0.0f;
    float 搬运费 = 0.0f;
};

// One compensation row (赔偿类): a row of the compensation grid as the save writes it, or a
// stored row as a load reads it. 赔偿数量 is the cell's text: empty where nothing was typed.
struct OrderCompensationRow {
    QString 材料名称;
    QString 赔偿类型;
    QString 赔偿数量;
    QString 赔偿单位;
};

// A fee or quantity text as the single that is stored: empty gives 0, and so does a text that
// is no number.
float orderAmount(const QString& text);

// The value a compensation quantity text is stored as: no value for an empty text, else the
// number as a single. False for a text that is no number.
bool compensationQuantityValue(const QString& text, QVariant* value);

// Whether a header, line or compensation row carries the 出入库ID (the recordset is closed
// afterwards).
bool orderNumberInUse(db::Recordset& records, const QString& number);

// A new 出入库ID of the usual form that is not in use yet: compensation rows of an order
// deleted by saving it without lines keep their number, and a new order under that number
// would take them over.
QString newOrderNumber(db::Recordset& records);

// Stores an order in one transaction of the connection: every header and line row under
// header.出入库ID is deleted and the header and the lines (in the order given) are written
// anew; with compensations given (a return-in order), its compensation rows are replaced the
// same way, else they stay as they are. Every line row carries the header's 合同ID, 出入库ID
// and 客户名称.
//
// Either the whole order is stored or nothing changes; false then, with the database's reason
// in *error for the developer. A compensation quantity that is no number fails the save.
bool storeOrder(db::Connection& connection, const OrderHeaderRow& header,
                const QList<OrderLine>& lines, const QList<OrderCompensationRow>* compensations,
                QString* error = nullptr);

// Deletes the header and line rows of an order, in one transaction; its compensation rows stay.
bool deleteOrder(db::Connection& connection, const QString& orderNumber, QString* error = nullptr);

// The stored rows of a load, each read through the recordset (closed afterwards), in the order
// in which they were stored. A field that cannot be read keeps its empty value.
QList<OrderHeaderRow> readOrderHeaders(db::Recordset& records, const QString& contractId);
QList<OrderLine> readOrderLines(db::Recordset& records, const QString& orderNumber);
// A quantity stored without a value reads as an empty text.
QList<OrderCompensationRow> readCompensationRows(db::Recordset& records,
                                                 const QString& orderNumber);

// Where the stored compensation rows of an order go in a compensation grid whose rows carry
// the given names and types (element i is grid row i + 1): for each stored row, the 1-based
// grid row of the same 材料名称 and 赔偿类型, taken in stored order among rows of equal key,
// or 0 when no grid row is left for it.
QList<int> matchCompensationRows(const QList<OrderCompensationRow>& gridRows,
                                 const QList<OrderCompensationRow>& stored);

}  // namespace hc::orders
