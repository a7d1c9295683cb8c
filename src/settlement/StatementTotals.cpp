/*
 * Builds the statement's equation line, rounded total and capital text from the rent and the
 * ticked sums. Text and total grow side by side in buildStatementLine, the total from unrounded
 * terms. The period text is formatted separately and shares nothing with it.
 */
#include "StatementTotals.h"

#include "DateFormats.h"
#include "platform/text/CapitalNumerals.h"

#include <cmath>

namespace hc::settlement {

namespace {

// A value whose magnitude is not above 1e-7 counts as zero.
bool counts(const Decimal& value)
{
    return std::fabs(value.toDouble()) > 1e-7;
}

}  // namespace

StatementLine buildStatementLine(const StatementTerms& terms)
{
    // The rent total is computed; the statement bills the decimal it stands for.
    const Decimal rent = Decimal::fromComputed(terms.rentTotal);
    Decimal total = rent;
    QString line = QStringLiteral("本次租金：") + rent.rounded(2).text();
    if (terms.withCompensation) {
        if (counts(terms.compensation))
            line += QStringLiteral(" + 维修费：") + terms.compensation.rounded(2).text();
        // Added even when the text leaves the term out.
        total += terms.compensation;
    }
    if (terms.withFees) {
        const Decimal fees = terms.freight + terms.handling;
        if (counts(fees)) line += QStringLiteral(" + 运费和搬运费：") + fees.text();
        total += fees;
    }
    if (terms.withReceipts) {
        if (counts(terms.received)) line += QStringLiteral(" - 已收款：") + terms.received.text();
        total = total - terms.received;
    }
    StatementLine out;
    // Rent 10.004 and compensation 5.004 show as 10 and 5, but total 15.008, so 15.01.
    out.total = total.rounded(2);
    out.line = line + QStringLiteral(" = ") + out.total.text() + QStringLiteral("元");
    // The numerals come from the magnitude: -15 gives the text for 15, and the sign goes in front.
    out.capital = text::capitalMoneyText(std::fabs(out.total.toDouble()));
    if (out.total.toDouble() < -1e-7) out.capital.prepend(u'负');
    return out;
}

QString periodText(double start, double end)
{
    return QStringLiteral("结算日期：") + formatDateTime(start, 1, 1) + QStringLiteral("至") +
           formatDateTime(end, 1, 1);
}

}  // namespace hc::settlement
