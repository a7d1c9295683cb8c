#pragma once

#include <QString>

namespace hc::text {

// An exact decimal number for money (a statement's sums, the amounts a report shows):
// units / 10^scale. Stored fees, quantities and prices are the decimals their shortest texts
// show (150.3, never 150.30000305), so their sums and products taken here are exact and print
// without binary noise (a year of fees gives 768016.1, never 768016.099999996).
//
// Up to 18 places after the point are kept; a value beyond the range of the exact form
// (about 10^20) goes on as a double, which no amount of money reaches.
class Decimal {
public:
    Decimal() = default;
    static Decimal fromInteger(long long value);
    // The decimal that the double's shortest text shows (0.1 gives 1/10 exactly); places
    // beyond the 18th are rounded half away from zero.
    static Decimal fromDouble(double value);
    // The decimal that a double computed from such decimals stands for: its value to 15
    // significant digits, all that a double carries reliably. Products and sums of a few
    // stored decimals have far fewer digits, so this is their exact decimal value: 31 days of
    // a rent of 0.015, which doubles give as 0.46499999999999997, is 0.465. For a double that
    // came from a stored decimal it is the same decimal as fromDouble.
    static Decimal fromComputed(double value);
    // The same decimal found the long way, from the value's 15-digit text. fromComputed takes
    // a shortcut for the values a statement computes and comes here for any other (and for a
    // value too near a half at its 15th digit for the shortcut to tell the way it rounds).
    static Decimal fromComputedDigits(double value);

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }

    // Rounded to that many places after the point, half away from zero on the decimal value:
    // 2.675 gives 2.68 and -2.675 gives -2.68 (a double rounded by its binary value would give
    // 2.67, as 2.675 is stored a little below it).
    Decimal rounded(int places) const;

    double toDouble() const;
    // The shortest text: no trailing zeros, no point for a whole number, a leading minus when
    // negative, "0" for zero (never "-0").
    QString text() const;
    bool isZero() const;
    bool isNegative() const;

private:
    static Decimal approximate(double value);
    bool alignWith(const Decimal& other, __int128* mine, __int128* theirs, int* scale) const;

    __int128 units_ = 0;
    int scale_ = 0;
    bool exact_ = true;
    double approx_ = 0.0;  // the value when it is not exact
};

// A computed double rounded to that many places half away from zero on its decimal value (the
// one fromComputed gives), as the nearest double: what a statement writes for an amount (2
// places) or a rent (5 places). 0.46499999999999997, the double of 31 × 0.015, gives 0.47.
double roundedHalfAway(double value, int places);

}  // namespace hc::text
