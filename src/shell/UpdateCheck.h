#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace hc::shell {

inline const QString kProgramVersion = QStringLiteral("6.4");

enum class UpdateOutcome {
    Silent,    // nothing to say: no answer, a file too short, or an older version
    UpToDate,  // the published version is ours
    Newer,     // the published version sorts after ours
};

// The version file's text after its first five bytes, compared as text with our version:
// the first differing character decides, and a text that begins the other sorts first.
UpdateOutcome compareVersionFile(const QByteArray& body);

// date.txt at the root of the vendor's site.
QUrl versionFileUrl(const QString& siteAddress);

// The menu command: fetch, compare, and tell the user (offering the site for a newer one).
void checkForUpdate(const QString& siteAddress, int timeoutMs = 4000);

}  // namespace hc::shell
