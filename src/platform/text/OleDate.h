#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace hc::text {

// OLE automation dates: the whole part counts days from 30 December 1899 (negative before
// it), the fraction is the time of day. For negative values the fraction still adds time
// (-1.25 is 29 December 1899, 06:00), as that format defines it.
//
// Dates in this program are wall-clock dates, stored as they are shown: every conversion here
// is calendar arithmetic (proleptic Gregorian) on the fields, and no time zone takes part.

// A calendar date and time of day. Years count as QDate counts them: 1 is the first year
// after Christ, -1 the year before it, and there is no year 0.
struct CivilDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool atMidnight() const { return hour == 0 && minute == 0 && second == 0; }
};

// False for values that are not finite or lie beyond three million days; the time of day is
// rounded to the nearest second.
bool civilFromOle(double oleDate, CivilDateTime* civil);
// The fields must form a valid date and time of day.
double oleFromCivil(const CivilDateTime& civil);

double oleFromDate(const QDate& date);
double oleFromDateTime(const QDateTime& dateTime);  // its date and time fields, seconds rounded
QDate dateFromOle(double oleDate);                  // invalid for values out of range
// To the nearest second. The fields are the wall-clock date and time; the value carries them
// in UTC so that no time zone can shift them.
QDateTime dateTimeFromOle(double oleDate);
double oleToday();  // today at midnight

// The texts that date-time columns of the database hold: "YYYY-MM-DD HH:MM:SS".
QString oleToIso(double oleDate);
// Also takes "YYYY-MM-DD"; blanks around the text are ignored.
bool isoToOle(const QString& iso, double* oleDate);
bool isoToOle(QStringView iso, double* oleDate);
// The same for UTF-8 bytes as the database hands them out.
bool isoToOle(const char* utf8, qsizetype size, double* oleDate);
// Exactly "YYYY-MM-DD HH:MM:SS" (no blanks around it) or, when acceptDateOnly is true,
// "YYYY-MM-DD" too; *withTime tells which one it was. A year may carry a leading minus.
bool parseIso(QStringView text, CivilDateTime* civil, bool acceptDateOnly, bool* withTime);
bool parseIso(const char* utf8, qsizetype size, CivilDateTime* civil, bool acceptDateOnly,
              bool* withTime);

// "yyyy-MM-dd" for a day at midnight, else "yyyy-MM-dd HH:mm:ss"; empty out of range.
QString dateOrDateTimeText(double oleDate);
// The fields formatted with a Qt date-time picture ("yyyy-MM-dd", "yyyy年MM月dd日 HH:mm" …).
QString formatCivil(const CivilDateTime& civil, const QString& picture);

// The one date text form of grid cells and date boxes: "yyyy-MM-dd" (a day at midnight).
QString dateCellText(double oleDate);
bool parseDateCellText(const QString& text, double* oleDate);

}  // namespace hc::text
