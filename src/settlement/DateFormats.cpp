/*
 * Turns an OLE day number into text by filling in letter pictures. formatDateTime picks a date and
 * a time picture from a style table, trims, swaps or empties them for the wanted part, and hands
 * them to formatWithPictures, which checks the range, converts the number once and fills the
 * pictures in turn. The 24-hour clock is chosen before that, by rewriting the hour letters of the
 * time picture. Two helpers work on the bare number: one limits it to the representable range, the
 * other makes it grow evenly with time.
 */
#include "DateFormats.h"

#include "platform/sys/Locale.h"
#include "platform/text/OleDate.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace hc::settlement {

namespace {

constexpr double kLastDate = 2958465.0;   // 31 December 9999
constexpr double kFirstDate = -657434.0;  // 1 January 100

struct Pictures {
    const char16_t* date;
    const char16_t* time;
    const char16_t* monthDay;
    const char16_t* hourMinute;
    const char16_t* minuteSecond;
};

const Pictures kStyles[4] = {
    {u"yyyy年MM月dd日 ", u"hh时mm分ss秒", u"MM月dd日", u"hh时mm分", u"mm分ss秒"},
    {u"yyyy-MM-dd ", u"hh:mm:ss", u"MM-dd", u"hh:mm", u"mm:ss"},
    {u"yyyy/MM/dd ", u"hh/mm/ss", u"MM/dd", u"hh/mm", u"mm/ss"},
    {u"yyyyMMdd", u"hhmmss", u"MMdd", u"hhmm", u"mmss"},
};

// Length in the bytes of the Chinese ANSI code page, in which the pictures were measured.
int ansiLength(const QString& text)
{
    int n = 0;
    for (const QChar c : text) n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

// Pads with zeros on the left and never cuts: 7 at width 2 gives "07", 12 at width 1 stays "12".
QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// Runs of one picture letter are replaced; every other character is copied.
QString applyPicture(const QString& picture, const QDateTime& dt, bool datePart, bool force24)
{
    QString out;
    const qsizetype n = picture.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = picture.at(i);
        qsizetype run = 1;
        while (i + run < n && picture.at(i + run) == c) ++run;
        const QDate d = dt.date();
        const QTime t = dt.time();
        QString piece;
        bool used = true;
        // At most four letters are used up here, so a fifth y starts a run of its own: "yyyyy" in
        // 2024 gives "2024" and then "24".
        if (datePart && c == u'y' && run >= 3) {
            piece = padded(d.year(), 4);
            run = std::min<qsizetype>(run, 4);
        } else if (datePart && c == u'y') {
            piece = padded(d.year() % 100, run == 2 ? 2 : 1);
        } else if (datePart && c == u'M' && run <= 2) {
            piece = padded(d.month(), int(run));
        } else if (datePart && c == u'd' && run <= 2) {
            piece = padded(d.day(), int(run));
        } else if (!datePart && (c == u'H' || c == u'h') && run <= 2) {
            int hour = t.hour();
            // On the 12-hour clock 0 becomes 12 and 13 becomes 1; HH skips this step.
            if (c == u'h' && !force24) {
                hour %= 12;
                if (hour == 0) hour = 12;
            }
            piece = padded(hour, int(run));
        } else if (!datePart && c == u'm' && run <= 2) {
            piece = padded(t.minute(), int(run));
        } else if (!datePart && c == u's' && run <= 2) {
            piece = padded(t.second(), int(run));
        } else {
            // A run that is too long, or a letter of the other picture, is copied as it stands:
            // "MMM" stays "MMM", and so does "mm" in a date picture.
            used = false;
        }
        if (used) {
            out += piece;
        } else {
            out += picture.mid(i, run);
        }
        i += run;
    }
    return out;
}

}  // namespace

std::int32_t localeClockSetting()
{
    return sys::localeUses24HourClock() ? 1 : 0;
}

QString formatWithPictures(double date, const QString& datePicture, const QString& timePicture,
                           bool force24)
{
    // The bounds lie a whole day outside the limits because the fraction counts forward:
    // -657434.75 is still 1 January 100, at 18:00.
    if (!std::isfinite(date) || date >= kLastDate + 1.0 || date <= kFirstDate - 1.0) return {};
    const QDateTime dt = text::dateTimeFromOle(date);
    // Rounding to the second can carry the last day of the range into the year 10000.
    if (!dt.isValid() || dt.date().year() > 9999 || dt.date().year() < 100) return {};
    QString out;
    // The limit counts bytes, not characters: "d日" has 3 and is used, "dd" has 2 and is dropped.
    if (ansiLength(datePicture) >= 3) out += applyPicture(datePicture, dt, true, force24);
    if (ansiLength(timePicture) >= 3) out += applyPicture(timePicture, dt, false, force24);
    return out;
}

QString formatDateTime(std::optional<double> date, std::int32_t style, std::int32_t part)
{
    const double d = date ? *date : text::oleFromDateTime(QDateTime::currentDateTime());
    const Pictures& row = kStyles[style >= 0 && style <= 3 ? style : 0];
    QString datePicture = QString::fromUtf16(row.date);
    QString timePicture = QString::fromUtf16(row.time);
    switch (part) {
        case 1:
            // Removes the closing blank that parts the date from the time in styles 0 to 2.
            datePicture = datePicture.trimmed();
            timePicture.clear();
            break;
        case 2:
            datePicture = QString::fromUtf16(row.monthDay);
            timePicture.clear();
            break;
        case 3:
            datePicture.clear();
            break;
        case 4:
            datePicture.clear();
            timePicture = QString::fromUtf16(row.hourMinute);
            break;
        case 5:
            datePicture.clear();
            timePicture = QString::fromUtf16(row.minuteSecond);
            break;
        default:
            break;
    }
    // HH already asks for 0-23, so force24 can stay false below. With style 1, 15:04:00 prints as
    // "15:04:00" after this step and as "03:04:00" without it.
    if (localeClockSetting() == 1) timePicture.replace(QStringLiteral("hh"), QStringLiteral("HH"));
    return formatWithPictures(d, datePicture, timePicture, false);
}

double clampDateValue(double x)
{
    // The upper limit is midnight, so 2958465.5 also loses its time of day. NaN fails both
    // comparisons and is returned unchanged.
    if (x > kLastDate) return kLastDate;
    if (x < kFirstDate) return kFirstDate;
    return x;
}

double linearDateValue(double x)
{
    if (x >= 0) return x;
    // Below zero the raw value falls as the day goes on: -1.25 is 06:00 and -1.75 is 18:00.
    // Mirroring the fraction gives -0.75 and -0.25, in the right order; whole days keep their
    // value.
    const double t = std::trunc(x);
    return 2 * t - x;
}

}  // namespace hc::settlement
