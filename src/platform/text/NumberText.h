#pragma once

#include <QString>

namespace hc::text {

// The shortest decimal text that reads back as the same value: no leading zeros or blanks,
// no trailing zeros, no decimal point for a whole number, a leading minus when negative,
// never an exponent. A single keeps its own shortest form (12.7, never 12.6999998).
QString numberText(double value);
QString singleText(float value);

// The double whose shortest text is that of the single: what a single is stored as, so that
// sums over stored values stay clean (150.3f + 50 gives 200.3).
double singleAsDecimal(float value);

// A text converted to a number: empty (or blank) gives 0 with ok = true; leading and trailing
// blanks are ignored; anything else that is not a number gives 0 with ok = false.
double textToNumber(const QString& text, bool* ok = nullptr);

}  // namespace hc::text
