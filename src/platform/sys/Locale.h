#pragma once

class QLocale;

namespace hc::sys {

// Whether the locale writes times on a 24-hour clock: its time format shows the hour with
// "H" and no morning or afternoon marker.
bool uses24HourClock(const QLocale& locale);

// The same for the user's locale (the system locale of the session).
bool localeUses24HourClock();

}  // namespace hc::sys
