/*
 * Turns an amount into capital numerals using integer arithmetic after one rounding step. The
 * public function bounds the amount, splits it into yuan, jiao and fen, and passes nonzero yuan to
 * a helper that walks the decimal digits from the left. No state outlives a call.
 */
#include "CapitalNumerals.h"

#include <cmath>
#include <cstdint>

namespace hc::text {

namespace {

constexpr char16_t kDigits[] = u"零壹贰叁肆伍陆柒捌玖";
// Indexed by place within a group; entry 0 is filler that must not be appended.
constexpr char16_t kSmallUnits[] = u"\0拾佰仟";

// The capital text of whole yuan, below 10^16: groups of four digits, the groups named
// 万, 亿 and 万亿.
QString capitalYuan(std::int64_t yuan)
{
    const QString digits = QString::number(yuan);
    const qsizetype count = digits.size();
    QString out;
    bool pendingZero = false;  // zeros passed since the last digit written
    bool groupHasDigit = false;
    bool aboveYiHasDigit = false;  // a digit in the 万亿 group, which 亿 then follows
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype place = count - 1 - i;
        const int digit = digits.at(i).digitValue();
        if (digit == 0) {
            if (!out.isEmpty()) pendingZero = true;
        } else {
            // Writing the zero only before a later digit collapses runs and drops trailing ones:
            // 10000500 gives 壹仟万零伍佰.
            if (pendingZero) out += kDigits[0];
            pendingZero = false;
            out += kDigits[digit];
            if (place % 4 != 0) out += kSmallUnits[place % 4];
            groupHasDigit = true;
        }
        if (place % 4 == 0 && place > 0) {
            const qsizetype group = place / 4;
            if (group == 1 && groupHasDigit)
                out += u'万';
            else if (group == 2 && (groupHasDigit || aboveYiHasDigit))
                out += u'亿';
            else if (group == 3 && groupHasDigit) {
                out += u'万';
                aboveYiHasDigit = true;
            }
            // Reset for each group, so an all-zero group adds no 万: 100000000 gives 壹亿.
            groupHasDigit = false;
        }
    }
    return out;
}

}  // namespace

QString capitalMoneyText(double amount)
{
    if (!std::isfinite(amount)) return {};
    amount = std::fabs(amount);
    if (amount >= 1e16) return {};
    // Rounding before the split lets carries reach the yuan: 0.999 becomes 100 fen, 壹元整.
    const std::int64_t fen = std::llround(amount * 100.0);
    if (fen >= 1'000'000'000'000'000'000LL)  // 10^16 yuan after rounding
        return {};
    const std::int64_t yuan = fen / 100;
    const int jiao = static_cast<int>(fen / 10 % 10);
    const int fenDigit = static_cast<int>(fen % 10);

    if (fen == 0) return QStringLiteral("零元整");
    QString out;
    // Zero yuan would yield empty text and leave a lone 元.
    if (yuan > 0) out = capitalYuan(yuan) + u'元';
    if (jiao == 0 && fenDigit == 0) return out + u'整';
    if (jiao > 0) {
        out += kDigits[jiao];
        out += u'角';
    } else if (yuan > 0) {
        out += kDigits[0];  // 壹佰元零伍分
    }
    if (fenDigit > 0) {
        out += kDigits[fenDigit];
        out += u'分';
    } else {
        out += u'整';
    }
    return out;
}

}  // namespace hc::text
