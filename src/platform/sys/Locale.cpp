#include "Locale.h"

#include <QLocale>
#include <QString>

namespace hc::sys {

bool uses24HourClock(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    bool quoted = false;
    bool hour24 = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        // "h" is the hour of a 12-hour clock in the locale's own formats; "a"/"A" the marker.
        if (c == u'h' || c == u'a' || c == u'A') return false;
        if (c == u'H') hour24 = true;
    }
    return hour24;
}

bool localeUses24HourClock()
{
    return uses24HourClock(QLocale::system());
}

}  // namespace hc::sys
