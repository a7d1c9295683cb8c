#include "Decimal.h"

#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace hc::text {

namespace {

constexpr int kMaxScale = 18;
constexpr int kMaxIntegerDigits = 20;  // with 18 places, 38 digits: below 2^127

__int128 powerOfTen(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

__int128 magnitude(__int128 v)
{
    return v < 0 ? -v : v;
}

// Divides by 10^n, the remainder rounded half away from zero.
__int128 divideRounded(__int128 units, int n)
{
    const __int128 p = powerOfTen(n);
    __int128 q = units / p;
    const __int128 r = units % p;
    if (magnitude(r) * 2 >= p) q += units < 0 ? -1 : 1;
    return q;
}

std::string digitsOf(__int128 v)  // v >= 0
{
    std::string s;
    do {
        s.insert(s.begin(), char('0' + int(v % 10)));
        v /= 10;
    } while (v > 0);
    return s;
}

}  // namespace

Decimal Decimal::approximate(double value)
{
    Decimal d;
    d.exact_ = false;
    d.approx_ = value;
    return d;
}

Decimal Decimal::fromInteger(long long value)
{
    Decimal d;
    d.units_ = value;
    return d;
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value)) return approximate(value);
    if (value == 0.0) return {};
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) return approximate(value);
    const char* p = buf;
    const char* const end = res.ptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    __int128 units = 0;
    int integerDigits = 0;
    for (; p < end && *p != '.'; ++p) {
        if (units != 0 || *p != '0') ++integerDigits;
        if (integerDigits > kMaxIntegerDigits) return approximate(value);
        units = units * 10 + (*p - '0');
    }
    int scale = 0;
    if (p < end && *p == '.') {
        for (++p; p < end; ++p) {
            if (scale == kMaxScale) {
                if (*p >= '5') units += 1;  // half away from zero, on the magnitude
                break;
            }
            units = units * 10 + (*p - '0');
            ++scale;
        }
    }
    Decimal d;
    d.units_ = negative ? -units : units;
    d.scale_ = scale;
    return d;
}

Decimal Decimal::fromComputed(double value)
{
    // A statement converts every record's amount: most lie between 0.001 and 10^15, where
    // scaling by an exact power of ten puts their 15 significant digits before the point. The
    // scaled product is within 1/16 of the exact one (half a unit in the last place, below
    // 10^15), so unless its fraction is near a half it rounds to the same whole number as
    // the exact value's digits would.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                         1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    const double size = std::fabs(value);
    if (size >= 1e-3 && size < 1e15) {
        // The places that leave 15 digits before the point: 14 minus the decimal exponent.
        int places = 14;
        double scaled = size;
        if (size >= 1.0) {
            int e = 0;
            while (e < 14 && size >= kPowers[e + 1]) ++e;
            places -= e;
            scaled = size * kPowers[places];
        } else {
            int e = 1;
            while (e < 3 && size * kPowers[e] < 1.0) ++e;
            places += e;
            scaled = size * kPowers[places];
        }
        // An exponent misjudged at a power of ten leaves the scaled value outside these bounds,
        // or so close to one that it rounds to that power of ten either way.
        if (scaled >= 1e14 && scaled < 1e15) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > 0.25) {
                long long units = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
                while (places > 0 && units % 10 == 0) {
                    units /= 10;
                    --places;
                }
                Decimal d;
                d.units_ = value < 0 ? -units : units;
                d.scale_ = places;
                return d;
            }
        }
    }
    return fromComputedDigits(value);
}

Decimal Decimal::fromComputedDigits(double value)
{
    if (!std::isfinite(value)) return approximate(value);
    if (value == 0.0) return {};
    // "d.dddddddddddddde±x": the 15 significant digits, correctly rounded.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    if (res.ec != std::errc()) return approximate(value);
    const char* p = buf;
    const char* const end = res.ptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[16];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.' && count < 15) digits[count++] = *p;
    int exponent = 0;
    if (p < end && std::from_chars(p + 1 + (p[1] == '+'), end, exponent).ec != std::errc())
        return approximate(value);
    while (count > 1 && digits[count - 1] == '0') --count;  // 0.465, not 0.465000000000000
    // value = (the digits as a whole number) × 10^power
    int power = exponent - (count - 1);
    if (exponent + 1 > kMaxIntegerDigits) return approximate(value);
    __int128 units = 0;
    for (int i = 0; i < count; ++i) units = units * 10 + (digits[i] - '0');
    Decimal d;
    if (power >= 0) {
        units *= powerOfTen(power);
        power = 0;
    } else if (-power > kMaxScale) {
        // Fewer than 16 digits: shifted further than that, nothing is left at the 18th place.
        const int shift = -power - kMaxScale;
        units = shift > 16 ? 0 : divideRounded(units, shift);
        power = -kMaxScale;
    }
    d.units_ = negative ? -units : units;
    d.scale_ = -power;
    return d;
}

bool Decimal::alignWith(const Decimal& other, __int128* mine, __int128* theirs, int* scale) const
{
    *scale = std::max(scale_, other.scale_);
    return !__builtin_mul_overflow(units_, powerOfTen(*scale - scale_), mine) &&
           !__builtin_mul_overflow(other.units_, powerOfTen(*scale - other.scale_), theirs);
}

Decimal Decimal::operator+(const Decimal& other) const
{
    __int128 a, b;
    Decimal d;
    if (!exact_ || !other.exact_ || !alignWith(other, &a, &b, &d.scale_) ||
        __builtin_add_overflow(a, b, &d.units_))
        return approximate(toDouble() + other.toDouble());
    return d;
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + (-other);
}

Decimal Decimal::operator-() const
{
    if (!exact_) return approximate(-approx_);
    Decimal d = *this;
    d.units_ = -units_;
    return d;
}

Decimal Decimal::operator*(const Decimal& other) const
{
    Decimal d;
    if (!exact_ || !other.exact_ || __builtin_mul_overflow(units_, other.units_, &d.units_))
        return approximate(toDouble() * other.toDouble());
    d.scale_ = scale_ + other.scale_;
    if (d.scale_ > kMaxScale) {
        d.units_ = divideRounded(d.units_, d.scale_ - kMaxScale);
        d.scale_ = kMaxScale;
    }
    return d;
}

Decimal Decimal::rounded(int places) const
{
    if (!exact_ || places >= scale_) return *this;
    Decimal d;
    d.units_ = divideRounded(units_, scale_ - places);
    d.scale_ = places;
    return d;
}

double Decimal::toDouble() const
{
    if (!exact_) return approx_;
    // Both operands exact in a double: the quotient is the nearest double to the decimal.
    if (magnitude(units_) < (__int128(1) << 53) && scale_ <= 22)
        return double(static_cast<long long>(units_)) / std::pow(10.0, scale_);
    return std::strtod(text().toLatin1().constData(), nullptr);
}

QString Decimal::text() const
{
    if (!exact_) return text::numberText(approx_);
    if (units_ == 0) return QStringLiteral("0");
    std::string digits = digitsOf(magnitude(units_));
    if (scale_ > 0) {
        if (int(digits.size()) <= scale_)
            digits.insert(0, std::size_t(scale_ - int(digits.size()) + 1), '0');
        digits.insert(digits.size() - std::size_t(scale_), 1, '.');
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    if (units_ < 0) digits.insert(0, 1, '-');
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

bool Decimal::isZero() const
{
    return exact_ ? units_ == 0 : approx_ == 0.0;
}

bool Decimal::isNegative() const
{
    return exact_ ? units_ < 0 : approx_ < 0.0;
}

double roundedHalfAway(double value, int places)
{
    // Most values are far from a half: scaled, they round the same way as their decimal, and
    // the whole number over the power of ten is the nearest double to the rounded decimal.
    // Only a value within reach of a half (2.675, or 0.46499999999999997 from 31 × 0.015) needs
    // its decimal digits.
    if (places >= 0 && places <= 8 && std::isfinite(value)) {
        static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
        const double scale = kScales[places];
        const double scaled = value * scale;
        if (std::fabs(scaled) < 1e9) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > 1e-6) {
                const double r = (fraction > 0.5 ? whole + 1.0 : whole) / scale;
                return r == 0.0 ? 0.0 : r;  // never -0
            }
        }
    }
    return Decimal::fromComputed(value).rounded(places).toDouble();
}

}  // namespace hc::text
