#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace hc::text {

// OLE automation dates: the whole part counts days from 30 December 1899 (negative before
// it), the fraction is the time of day. For negative values the fraction still adds time
// (-1.25 is 29 December 1899, 06:00), as that format defines it.

double oleFromDate(const QDate& date);
double oleFromDateTime(const QDateTime& dateTime);  // local wall-clock time, seconds rounded
QDate dateFromOle(double oleDate);                  // invalid for values out of range
QDateTime dateTimeFromOle(double oleDate);          // to the nearest second
double oleToday();                                  // today at midnight

// The texts that date-time columns of the database hold: "YYYY-MM-DD HH:MM:SS".
QString oleToIso(double oleDate);
bool isoToOle(const QString& iso, double* oleDate);  // also takes "YYYY-MM-DD"

// The one date text form of grid cells and date boxes: "yyyy-MM-dd" (a day at midnight).
QString dateCellText(double oleDate);
bool parseDateCellText(const QString& text, double* oleDate);

}  // namespace hc::text
