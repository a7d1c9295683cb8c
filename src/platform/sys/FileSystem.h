#pragma once

#include <QFileDevice>
#include <QString>

namespace hc::sys {

// Copies the file to the target path, overwriting a file there. The bytes go to a temporary
// file in the target's folder, are flushed and synced to disk and only then renamed over the
// target, so a failed copy (missing source, unwritable folder, full disk) leaves the target
// as it was and no temporary behind. The copy gets the given permissions, owner-only by
// default. A folder at the target path is not replaced.
bool copyFile(const QString& source, const QString& target,
              QFileDevice::Permissions permissions = QFileDevice::ReadOwner |
                                                     QFileDevice::WriteOwner);

// The current user's desktop folder, without a trailing separator.
QString desktopFolder();

}  // namespace hc::sys
