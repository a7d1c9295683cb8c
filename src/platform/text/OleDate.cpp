/*
 * Converts between Qt dates, OLE day numbers and the texts of database columns and cells. Times
 * pass through whole days from kEpoch plus seconds of the day, which splitOle takes apart and
 * joinOle puts together. Out-of-range numbers come back as an invalid date or an empty text; a
 * text that does not parse gives false and leaves the output untouched.
 */
#include "OleDate.h"

#include <cmath>

namespace hc::text {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kSecondsPerDay = 86400;

// OLE values encode the time of day as an unsigned fraction beside a signed day count.
void splitOle(double ole, qint64* days, qint64* seconds)
{
    double whole = std::trunc(ole);
    double frac = std::fabs(ole - whole);
    qint64 secs = qint64(std::llround(frac * double(kSecondsPerDay)));
    qint64 d = qint64(whole);
    if (secs >= kSecondsPerDay) {  // rounding carried into the next day
        secs -= kSecondsPerDay;
        d += ole < 0 ? -1 : 1;
    }
    *days = d;
    *seconds = secs;
}

double joinOle(qint64 days, qint64 seconds)
{
    // Below zero the fraction is subtracted, away from zero: day -1 with 21600 seconds gives -1 -
    // 0.25 = -1.25.
    const double frac = double(seconds) / double(kSecondsPerDay);
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

}  // namespace

double oleFromDate(const QDate& date) { return double(kEpoch.daysTo(date)); }

double oleFromDateTime(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    const qint64 secs = qint64(t.hour()) * 3600 + t.minute() * 60 + t.second() +
                        (t.msec() >= 500 ? 1 : 0);
    qint64 days = kEpoch.daysTo(dateTime.date());
    // From 23:59:59.500 on, rounding gives 86400, which becomes second 0 of the next day.
    if (secs >= kSecondsPerDay)
        return joinOle(days + 1, secs - kSecondsPerDay);
    return joinOle(days, secs);
}

QDate dateFromOle(double oleDate)
{
    // Tested before the split, as casting a huge or non-finite double to qint64 is undefined. The
    // limit is about 8,200 years either side of the epoch.
    if (!std::isfinite(oleDate) || std::fabs(oleDate) > 3.0e6)
        return {};
    qint64 days = 0, secs = 0;
    splitOle(oleDate, &days, &secs);
    return kEpoch.addDays(days);
}

QDateTime dateTimeFromOle(double oleDate)
{
    if (!std::isfinite(oleDate) || std::fabs(oleDate) > 3.0e6)
        return {};
    qint64 days = 0, secs = 0;
    splitOle(oleDate, &days, &secs);
    return QDateTime(kEpoch.addDays(days), QTime(0, 0).addSecs(int(secs)));
}

double oleToday() { return oleFromDate(QDate::currentDate()); }

QString oleToIso(double oleDate)
{
    const QDateTime dt = dateTimeFromOle(oleDate);
    if (!dt.isValid())
        return {};
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool isoToOle(const QString& iso, double* oleDate)
{
    const QString t = iso.trimmed();
    // A bare date fails this longer form and is then tried on its own, counting as midnight.
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return false;
        dt = QDateTime(d, QTime(0, 0));
    }
    *oleDate = oleFromDateTime(dt);
    return true;
}

QString dateCellText(double oleDate)
{
    const QDate d = dateFromOle(oleDate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool parseDateCellText(const QString& text, double* oleDate)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return false;
    *oleDate = oleFromDate(d);
    return true;
}

}  // namespace hc::text
