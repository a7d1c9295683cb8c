/*
 * Converts between OLE day numbers, calendar fields, Qt dates and the stored ISO texts, in whole
 * seconds. Reading a day number runs through civilFromOle: range check, split into day and
 * seconds, then calendar fields, which the text functions format. Texts take the way back through
 * parseUnits, which checks length, digits and calendar before oleFromCivil computes the number.
 * Years are historical at the interface (-1 is followed by 1) and astronomical inside the
 * arithmetic, so each crossing needs astronomical or historical. No mutable state is shared;
 * failure shows as false, an empty result or, when making a number from a Qt date, 0.0.
 */
#include "OleDate.h"

#include <QTime>
#include <cmath>

namespace hc::text {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr double kMaxDays = 3.0e6;  // beyond any date the program meets, and inside QDate
// Days from 1970-01-01 to 1899-12-30.
constexpr qint64 kEpochFromUnix = -25569;

// Years here are astronomical (year 0 is 1 BC), which the calendar arithmetic wants.
int astronomical(int year)
{
    return year < 0 ? year + 1 : year;
}
int historical(qint64 year)
{
    // The narrowing to int holds because inRange has limited the day count to three million either
    // way, some 8,200 years.
    return int(year <= 0 ? year - 1 : year);
}

bool isLeap(qint64 y)
{
    // A zero remainder does not depend on the sign, so this also holds for negative years. Year 0
    // is a leap year, so "-0001-02-29" is a real date.
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

int daysInMonth(qint64 y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, int m, int d)
{
    // The year is counted from March, which puts the leap day at its end, where it shifts no other
    // month.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is moved down first to get the floor; yoe
    // then stays within 0 to 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // From March on, five months in a row have 153 days, and the formula spreads them as 31, 30,
    // 31, 30, 31: April starts at (153 + 2) / 5 = 31.
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil. For z = 0 the shifted day is 719468, giving era 4, doe 135080, yoe
// 369, doy 306 and mp 10: January 1st, and the year 1600 + 369 + 1 = 1970.
void civilFromDays(qint64 z, qint64* y, int* m, int* d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. On the last day of an era, 146096, this
    // leaves 145999 and so year 399; a plain division would give 400.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2 ? 1 : 0);
}

// OLE values encode the time of day as an unsigned fraction beside a signed day count.
void splitOle(double ole, qint64* days, qint64* seconds)
{
    // Truncation, not floor: -1.25 is day -1 at 06:00, while floor would make it day -2 at 18:00.
    double whole = std::trunc(ole);
    double frac = std::fabs(ole - whole);
    qint64 secs = qint64(std::llround(frac * double(kSecondsPerDay)));
    qint64 d = qint64(whole);
    // Rounding carried into the next day, which is the next day count also before
    // 1899-12-30: the time of day counts forward there as well.
    if (secs >= kSecondsPerDay) {
        secs -= kSecondsPerDay;
        d += 1;
    }
    *days = d;
    *seconds = secs;
}

// Puts back what splitOle took apart: below day 0 the fraction is subtracted, so day -1 at 06:00
// gives -1.25. The seconds must be less than a full day.
double joinOle(qint64 days, qint64 seconds)
{
    const double frac = double(seconds) / double(kSecondsPerDay);
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

// Must pass before splitOle, whose conversions to integers are undefined for NaN, infinity or huge
// values.
bool inRange(double ole)
{
    return std::isfinite(ole) && std::fabs(ole) <= kMaxDays;
}

// The pattern of the stored texts, over UTF-16 or Latin-1/UTF-8 code units alike.
template <typename Unit>
int digit(Unit u)
{
    // A negative char turns into a huge unsigned value here, so bytes of multi-byte UTF-8
    // characters never pass as digits.
    const auto c = static_cast<unsigned>(u);
    return c >= '0' && c <= '9' ? int(c - '0') : -1;
}

template <typename Unit>
bool number(const Unit* p, int count, int* value)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const int dg = digit(p[i]);
        if (dg < 0) return false;
        v = v * 10 + dg;
    }
    *value = v;
    return true;
}

template <typename Unit>
bool is(Unit u, char c)
{
    return static_cast<unsigned>(u) == static_cast<unsigned char>(c);
}

// Takes exactly "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", with an optional minus before the year and
// no blanks around. *out and *withTime are written only on success.
template <typename Unit>
bool parseUnits(const Unit* p, qsizetype n, CivilDateTime* out, bool acceptDateOnly, bool* withTime)
{
    bool negative = false;
    if (n > 0 && is(p[0], '-')) {
        negative = true;
        ++p;
        --n;
    }
    // Every fixed position read below relies on this length check.
    if (n != 10 && n != 19) return false;
    if (n == 10 && !acceptDateOnly) return false;
    CivilDateTime c;
    if (!number(p, 4, &c.year) || !is(p[4], '-') || !number(p + 5, 2, &c.month) || !is(p[7], '-') ||
        !number(p + 8, 2, &c.day))
        return false;
    if (n == 19 &&
        (!is(p[10], ' ') || !number(p + 11, 2, &c.hour) || !is(p[13], ':') ||
         !number(p + 14, 2, &c.minute) || !is(p[16], ':') || !number(p + 17, 2, &c.second)))
        return false;
    if (negative) c.year = -c.year;
    // The month is checked before daysInMonth uses it as an index. Year 0 is refused, as the
    // historical count has none.
    if (c.year == 0 || c.month < 1 || c.month > 12 || c.day < 1 ||
        c.day > daysInMonth(astronomical(c.year), c.month) || c.hour > 23 || c.minute > 59 ||
        c.second > 59)
        return false;
    *out = c;
    if (withTime) *withTime = n == 19;
    return true;
}

bool isAsciiBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Writes v with at least `width` digits.
void appendNumber(QString& out, qint64 v, int width)
{
    // Digits are collected from the lowest up and written out in reverse; v must not be negative.
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n < width) buf[n++] = '0';
    while (n > 0) out += QLatin1Char(buf[--n]);
}

void appendYear(QString& out, int year)
{
    if (year < 0) out += QLatin1Char('-');
    appendNumber(out, year < 0 ? -qint64(year) : year, 4);
}

QString isoText(const CivilDateTime& c, bool withTime)
{
    QString out;
    out.reserve(withTime ? 20 : 11);
    appendYear(out, c.year);
    out += QLatin1Char('-');
    appendNumber(out, c.month, 2);
    out += QLatin1Char('-');
    appendNumber(out, c.day, 2);
    if (withTime) {
        out += QLatin1Char(' ');
        appendNumber(out, c.hour, 2);
        out += QLatin1Char(':');
        appendNumber(out, c.minute, 2);
        out += QLatin1Char(':');
        appendNumber(out, c.second, 2);
    }
    return out;
}

}  // namespace

bool civilFromOle(double oleDate, CivilDateTime* civil)
{
    if (!inRange(oleDate)) return false;
    qint64 days = 0, secs = 0;
    splitOle(oleDate, &days, &secs);
    qint64 y = 0;
    civilFromDays(days + kEpochFromUnix, &y, &civil->month, &civil->day);
    civil->year = historical(y);
    civil->hour = int(secs / 3600);
    civil->minute = int(secs / 60 % 60);
    civil->second = int(secs % 60);
    return true;
}

double oleFromCivil(const CivilDateTime& c)
{
    const qint64 days = daysFromCivil(astronomical(c.year), c.month, c.day) - kEpochFromUnix;
    return joinOle(days, qint64(c.hour) * 3600 + c.minute * 60 + c.second);
}

double oleFromDate(const QDate& date)
{
    if (!date.isValid()) return 0.0;
    return double(daysFromCivil(astronomical(date.year()), date.month(), date.day()) -
                  kEpochFromUnix);
}

double oleFromDateTime(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    if (!d.isValid()) return 0.0;
    const QTime t = dateTime.time();
    // Half a second or more rounds up, so 23:59:59.500 gives 86400 seconds.
    const qint64 secs =
        qint64(t.hour()) * 3600 + t.minute() * 60 + t.second() + (t.msec() >= 500 ? 1 : 0);
    qint64 days = daysFromCivil(astronomical(d.year()), d.month(), d.day()) - kEpochFromUnix;
    // The carry has to happen before joining: on day -2, a full day subtracted would give -3
    // instead of -1.
    if (secs >= kSecondsPerDay) return joinOle(days + 1, secs - kSecondsPerDay);
    return joinOle(days, secs);
}

// The day is taken after rounding to seconds, so 1.999999 gives 1900-01-01, not the day before.
QDate dateFromOle(double oleDate)
{
    CivilDateTime c;
    if (!civilFromOle(oleDate, &c)) return {};
    return QDate(c.year, c.month, c.day);
}

QDateTime dateTimeFromOle(double oleDate)
{
    CivilDateTime c;
    if (!civilFromOle(oleDate, &c)) return {};
    // A day number carries no time zone; UTC keeps the clock time as it is, with no
    // daylight-saving gap to shift it.
    return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second), Qt::UTC);
}

double oleToday()
{
    return oleFromDate(QDate::currentDate());
}

QString oleToIso(double oleDate)
{
    CivilDateTime c;
    if (!civilFromOle(oleDate, &c)) return {};
    return isoText(c, true);
}

bool parseIso(QStringView text, CivilDateTime* civil, bool acceptDateOnly, bool* withTime)
{
    return parseUnits(text.utf16(), text.size(), civil, acceptDateOnly, withTime);
}

bool parseIso(const char* utf8, qsizetype size, CivilDateTime* civil, bool acceptDateOnly,
              bool* withTime)
{
    return parseUnits(utf8, size, civil, acceptDateOnly, withTime);
}

bool isoToOle(QStringView iso, double* oleDate)
{
    CivilDateTime c;
    if (!parseIso(iso.trimmed(), &c, true, nullptr)) return false;
    *oleDate = oleFromCivil(c);
    return true;
}

bool isoToOle(const QString& iso, double* oleDate)
{
    return isoToOle(QStringView(iso), oleDate);
}

bool isoToOle(const char* utf8, qsizetype size, double* oleDate)
{
    const char* begin = utf8;
    const char* end = utf8 + size;
    while (begin < end && isAsciiBlank(*begin)) ++begin;
    while (end > begin && isAsciiBlank(end[-1])) --end;
    CivilDateTime c;
    if (parseUnits(begin, end - begin, &c, true, nullptr)) {
        *oleDate = oleFromCivil(c);
        return true;
    }
    // Blanks beyond ASCII around the text: the same rules as for any other text.
    const bool wide = begin < end && (static_cast<unsigned char>(*begin) >= 0x80 ||
                                      static_cast<unsigned char>(end[-1]) >= 0x80);
    // An ideographic space, for example, starts with byte 0xE3. QStringView's trimming removes it,
    // which the byte loop above cannot.
    return wide && isoToOle(QString::fromUtf8(utf8, size), oleDate);
}

QString dateOrDateTimeText(double oleDate)
{
    CivilDateTime c;
    if (!civilFromOle(oleDate, &c)) return {};
    // Midnight is judged on the rounded time: 45000.000001 is less than half a second past it and
    // shows as "2023-03-15".
    return isoText(c, !c.atMidnight());
}

QString formatCivil(const CivilDateTime& c, const QString& picture)
{
    // The pictures of the templates need no more than these fields; any other picture is
    // Qt's to format.
    QString out;
    out.reserve(picture.size() + 8);
    const qsizetype n = picture.size();
    // Stays true while the loop can format the picture itself. A quote or any other letter run,
    // such as the single "M" in "yyyy-M-dd", drops the partial text and hands the whole picture to
    // Qt.
    bool plain = true;
    for (qsizetype i = 0; i < n && plain;) {
        const QChar ch = picture.at(i);
        const char16_t u = ch.unicode();
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (!letter) {
            if (u == '\'') plain = false;
            out += ch;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && picture.at(i + run) == ch) ++run;
        if (u == 'y' && run == 4)
            appendYear(out, c.year);
        else if (u == 'M' && run == 2)
            appendNumber(out, c.month, 2);
        else if (u == 'd' && run == 2)
            appendNumber(out, c.day, 2);
        else if (u == 'H' && run == 2)
            appendNumber(out, c.hour, 2);
        else if (u == 'm' && run == 2)
            appendNumber(out, c.minute, 2);
        else if (u == 's' && run == 2)
            appendNumber(out, c.second, 2);
        else
            plain = false;
        i += run;
    }
    if (plain) return out;
    return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second), Qt::UTC)
        .toString(picture);
}

QString dateCellText(double oleDate)
{
    CivilDateTime c;
    if (!civilFromOle(oleDate, &c)) return {};
    return isoText(c, false);
}

bool parseDateCellText(const QString& text, double* oleDate)
{
    CivilDateTime c;
    bool withTime = false;
    // A text with a time is refused even at 00:00:00; withTime has a meaning only once parseIso
    // has succeeded.
    if (!parseIso(QStringView(text).trimmed(), &c, true, &withTime) || withTime) return false;
    c.hour = c.minute = c.second = 0;
    *oleDate = oleFromCivil(c);
    return true;
}

}  // namespace hc::text
