#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace hc::text {

namespace {

template <typename T>
QString shortestFixed(T value)
{
    if (std::isnan(value))
        return QStringLiteral("0");
    if (value == T(0))
        return QStringLiteral("0");  // also -0
    // Room for the longest fixed form: the tiniest doubles need about 330 characters.
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString::number(double(value), 'g', 17);
    return QString::fromLatin1(buf, res.ptr - buf);
}

}  // namespace

QString numberText(double value) { return shortestFixed(value); }

QString singleText(float value) { return shortestFixed(value); }

QString singleDigitsText(float value)
{
    if (!std::isfinite(value))
        return singleText(value);
    // Rounded to 7 significant digits, then read back as a double: a decimal of so few digits
    // is the shortest text of that double, so the fixed form below shows exactly those digits.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, double(value),
                                   std::chars_format::scientific, 6);
    *res.ptr = '\0';
    return numberText(std::strtod(buf, nullptr));
}

double singleAsDecimal(float value)
{
    if (!std::isfinite(value))
        return double(value);
    if (value == 0.0f)
        return 0.0;  // singleText gives "0" for -0 as well
    // The characters of singleText read back as a double, without building a QString; unlike
    // strtod, from_chars never follows the process locale's decimal sign.
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) {
        const std::string s = singleText(value).toStdString();
        return std::strtod(s.c_str(), nullptr);
    }
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

double textToNumber(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        if (ok)
            *ok = true;
        return 0.0;
    }
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok)
        *ok = good && std::isfinite(v);
    return good && std::isfinite(v) ? v : 0.0;
}

}  // namespace hc::text
