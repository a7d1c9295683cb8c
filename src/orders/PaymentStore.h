#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace hc::db {
class Recordset;
}

namespace hc::orders {

// The receipts and payments of a contract count in whole units, summed in 64 bits.
struct PaymentTotals {
    std::int64_t received = 0;  // 收款
    std::int64_t paid = 0;      // 付款
};

// An amount cell's text in whole units: a fraction is dropped toward zero (12.7 counts 12,
// -5.5 counts -5), a text that is no number counts 0, and a value beyond 64 bits counts as
// the nearest 64-bit value.
std::int64_t paymentAmount(const QString& amountText);

// Adds one line to the totals: its amount counts as a receipt when its kind is exactly "收款",
// as a payment when it is exactly "付款", and in neither total otherwise.
void countPaymentLine(PaymentTotals& totals, const QString& kind, const QString& amountText);

// The value stored for an amount cell's text, exactly as the text reads: a whole number as a
// 64-bit integer, any other number as the double it reads as, an empty text or one that is no
// number as 0.
QVariant storedAmount(const QString& amountText);

// One payment line as it is stored in 收付款管理, each value bound as it stands (a null
// QVariant stores no value). 收付款日期 is the stored date-time text.
struct PaymentRow {
    QVariant 收款或付款;
    QVariant 收费类型;
    QVariant 收付款方式;
    QVariant 收付款日期;
    QVariant 收付款金额;
    QVariant 收付款人;
    QVariant 备注;
};

// Replaces every stored row of the contract in 收付款管理 by the rows given, in their order,
// each under the contract's identifier and customer name. Runs through the recordset in one
// transaction of its connection: either the contract's rows are replaced or nothing changes
// (false then, with the database's reason in *error for the developer). Other contracts' rows
// are untouched.
bool storePayments(db::Recordset& records, const QString& contractId, const QString& customerName,
                   const QList<PaymentRow>& rows, QString* error = nullptr);

}  // namespace hc::orders
