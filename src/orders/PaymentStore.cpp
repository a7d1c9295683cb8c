/*
 * Turns amount texts into numbers and replaces a contract's stored payment rows. For the totals,
 * countPaymentLine takes whole units from paymentAmount and adds them with saturatedSum, so a
 * total stops at the 64-bit limits instead of wrapping. storedAmount applies the same whole-number
 * test but keeps fractions, as its result is for storage. storePayments binds the values as they
 * come and leaves their conversion to the caller.
 */
#include "PaymentStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/NumberText.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace hc::orders {

namespace {

using Limits = std::numeric_limits<std::int64_t>;

// A whole number written out, as the amount box takes it: digits with an optional sign.
bool isWholeNumberText(const QString& text)
{
    // At least one digit is required, so an empty text or a lone sign does not match. Both callers
    // trim the text first.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    return whole.match(text).hasMatch();
}

std::int64_t saturated(double value)
{
    // 2^63 is exactly representable; every double below it converts without overflow.
    if (value >= 9223372036854775808.0) return Limits::max();
    // -2^63 itself fits, hence the strict comparison here, unlike the one above.
    if (value < -9223372036854775808.0) return Limits::min();
    return std::int64_t(value);
}

std::int64_t saturatedSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both addends have the same sign, so the sign of b tells which
    // limit was passed.
    return b > 0 ? Limits::max() : Limits::min();
}

}  // namespace

std::int64_t paymentAmount(const QString& amountText)
{
    const QString t = amountText.trimmed();
    // Whole numbers are read as integers because not every one above 2^53 fits a double:
    // 9007199254740993 would become 9007199254740992.
    if (isWholeNumberText(t)) {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (ok) return v;
        return t.startsWith(QLatin1Char('-')) ? Limits::min() : Limits::max();
    }
    // std::trunc drops the fraction toward zero; a text that is no number reads as 0.
    return saturated(std::trunc(text::textToNumber(t)));
}

void countPaymentLine(PaymentTotals& totals, const QString& kind, const QString& amountText)
{
    if (kind == QStringLiteral("收款"))
        totals.received = saturatedSum(totals.received, paymentAmount(amountText));
    else if (kind == QStringLiteral("付款"))
        totals.paid = saturatedSum(totals.paid, paymentAmount(amountText));
}

QVariant storedAmount(const QString& amountText)
{
    const QString t = amountText.trimmed();
    if (isWholeNumberText(t)) {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        // A whole number beyond 64 bits falls through and becomes a double; it is not cut to the
        // limit as in paymentAmount.
        if (ok) return QVariant::fromValue(v);
    }
    return QVariant(text::textToNumber(t));
}

bool storePayments(db::Recordset& records, const QString& contractId, const QString& customerName,
                   const QList<PaymentRow>& rows, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    db::Connection* connection = records.connection();
    if (!connection || !connection->isOpen())
        return fail(QStringLiteral("the recordset has no open connection"));

    db::Transaction transaction(*connection);
    if (!transaction.active()) return fail(connection->lastError());
    // Each statement runs through the recordset, which closes again after it.
    if (!records.open(QStringLiteral("DELETE FROM 收付款管理 WHERE 合同ID=?"),
                      db::Recordset::SqlText, {contractId}))
        return fail(records.lastError());
    const QString insert = QStringLiteral(
        "INSERT INTO 收付款管理 (合同ID, 客户名称, 收款或付款, 收费类型, 收付款方式, "
        "收付款日期, 收付款金额, 收付款人, 备注) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Inserting in list order lets a later read by rowid return the same order. An empty list
    // leaves the contract without rows.
    for (const PaymentRow& row : rows) {
        if (!records.open(insert, db::Recordset::SqlText,
                          {contractId, customerName, row.收款或付款, row.收费类型, row.收付款方式,
                           row.收付款日期, row.收付款金额, row.收付款人, row.备注}))
            return fail(records.lastError());
    }
    if (!transaction.commit()) return fail(connection->lastError());
    return true;
}

}  // namespace hc::orders
