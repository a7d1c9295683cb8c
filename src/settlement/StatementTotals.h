#pragma once

#include "platform/text/Decimal.h"

#include <QString>

namespace hc::settlement {

using text::Decimal;

// What the statement adds to the rent, as the settlement window's three boxes chose it. The
// sums of unticked boxes are not looked at.
struct StatementTerms {
    double rentTotal = 0.0;         // unrounded
    bool withCompensation = false;  // 是否包含赔偿类
    Decimal compensation;
    bool withFees = false;  // 是否包含运费搬运费
    Decimal freight;
    Decimal handling;
    bool withReceipts = false;  // 是否包含已付款
    Decimal received;
};

struct StatementLine {
    // "本次租金：75 + 维修费：40 + 运费和搬运费：200 - 已收款：300 = 15元": the rent and the
    // compensation rounded to 2 places, the fees and the receipts as their exact sums, a term
    // whose sum is (nearly) 0 left out; the total rounded to 2 places from the exact sum of
    // the unrounded terms.
    QString line;
    // The total in capital money numerals, "负" in front when it is below 0.
    QString capital;
    Decimal total;
};

StatementLine buildStatementLine(const StatementTerms& terms);

// "结算日期：2018-03-01至2018-03-31".
QString periodText(double start, double end);

}  // namespace hc::settlement
