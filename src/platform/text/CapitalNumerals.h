#pragma once

#include <QString>

namespace hc::text {

// An amount of money in Chinese capital numerals, as written on receipts and cheques:
// rounded to fen, "元整" after whole yuan, "角" and "分" after them, one "零" for every run of
// zeros inside the number ("壹仟万零伍佰元整", "壹佰元零伍分"), none for zeros at its end.
// 75 → "柒拾伍元整", 1234.56 → "壹仟贰佰叁拾肆元伍角陆分", 0.5 → "伍角整", 0 → "零元整".
// The sign is ignored (the caller puts "负" in front); an amount that is not a number or
// reaches 10^16 yuan gives the empty text.
QString capitalMoneyText(double amount);

}  // namespace hc::text
