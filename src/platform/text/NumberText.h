#pragma once

#include <QString>

namespace hc::text {

// The shortest decimal text that reads back as the same value: no leading zeros or blanks,
// no trailing zeros, no decimal point for a whole number, a leading minus when negative,
// never an exponent. A single keeps its own shortest form (12.7, never 12.6999998).
QString numberText(double value);
QString singleText(float value);

// A single shown to the 7 significant digits it really holds, in the same form (no exponent,
// no trailing zeros): a product such as -5 × 2.88 shows -14.4, where its shortest form is
// -14.400001. For showing computed values only; stored values keep singleText.
QString singleDigitsText(float value);

// The double whose shortest text is that of the single: what a single is stored as, so that
// sums over stored values stay clean (150.3f + 50 gives 200.3).
double singleAsDecimal(float value);

// A text converted to a number: empty (or blank) gives 0 with ok = true; leading and trailing
// blanks are ignored; anything else that is not a number gives 0 with ok = false.
double textToNumber(const QString& text, bool* ok = nullptr);

}  // namespace hc::text
