#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace hc::sys {

bool copyFile(const QString& source, const QString& target, QFileDevice::Permissions permissions)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    if (QFileInfo(target).isDir()) return false;

    // QSaveFile writes a temporary file beside the target, syncs it at commit and renames it
    // over the target; a cancelled or failed one removes its temporary.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (!out.setPermissions(permissions)) {
        out.cancelWriting();
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer;
    for (;;) {
        buffer = in.read(kChunk);
        if (buffer.isEmpty()) break;
        if (out.write(buffer) != buffer.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString desktopFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir::cleanPath(folder);
}

}  // namespace hc::sys
