#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace hc::settlement {

// Date-time values are OLE automation dates: days since 30 December 1899 in the whole part
// (negative before it), the time of day in the fraction, counted forward also before 1899.

// The text of a date by style and part.
//   style 0 "yyyy年MM月dd日 " / "hh时mm分ss秒", 1 "yyyy-MM-dd " / "hh:mm:ss",
//         2 "yyyy/MM/dd " / "hh/mm/ss", 3 "yyyyMMdd" / "hhmmss"; any other style counts as 0.
//   part  0 date and time, 1 date (blanks trimmed), 2 month and day, 3 time, 4 hour and minute,
//         5 minute and second; any other part counts as 0.
// Without a date the current date and time is formatted. The hour is on a 24-hour clock when
// the user's locale uses one, else on a 12-hour clock without a morning or afternoon marker.
// A value outside 1 January 100 to 31 December 9999 gives the empty text.
QString formatDateTime(std::optional<double> date, std::int32_t style, std::int32_t part);

// 1 when the user's locale writes times on a 24-hour clock, 0 otherwise.
std::int32_t localeClockSetting();

// The date text (when the date picture has at least 3 bytes) followed by the time text (when
// the time picture has at least 3 bytes). Pictures: yyyy, yy, MM, M, dd, d for the date; HH, H
// (0-23), hh, h (1-12, 0-23 with force24), mm, m, ss, s for the time; every other character is
// copied. Empty text for a value outside the representable dates.
QString formatWithPictures(double date, const QString& datePicture, const QString& timePicture,
                           bool force24);

// The representable range: 2958465 (31 December 9999) and -657434 (1 January 100).
double clampDateValue(double x);
// A number that grows with time also before 30 December 1899: -1.25 (29 December 1899, 06:00)
// becomes -0.75.
double linearDateValue(double x);

}  // namespace hc::settlement
