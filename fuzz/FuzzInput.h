#pragma once

// What the fuzz targets share: the input cut into parts, and a scratch file of the process.

#include <unistd.h>
#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace hc::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input cut at its NUL bytes into at least `count` parts (missing ones empty).
inline QByteArrayList parts(const uint8_t* data, size_t size, int count)
{
    QByteArrayList list = bytes(data, size).split('\0');
    while (list.size() < count) list.append(QByteArray());
    return list;
}

// A file of this process in the temporary folder, written anew for each input.
inline QString scratchFile(const char* suffix)
{
    static const QString path =
        QDir::tempPath() + QStringLiteral("/hc-fuzz-%1").arg(::getpid()) + QLatin1String(suffix);
    return path;
}

inline void writeScratch(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        std::abort();  // the fuzzing machine, not the code under test
}

// A property of the code under test does not hold: a finding, as a crash would be.
inline void require(bool holds)
{
    if (!holds) std::abort();
}

}  // namespace hc::fuzz
