// The INI writer on any file and any name and value: the input is the file, the section, the
// key and the value, cut at NUL bytes (names and value in UTF-8). A write that succeeds must
// read back: a plain value under plain names reads as written.

#include "FuzzInput.h"
#include "platform/text/IniFile.h"

#include <QFile>

namespace {

// No blank at either end and no quote around it: what a reader gives back unchanged.
bool plain(const QString& s)
{
    if (s.isEmpty() || s.trimmed() != s) return false;
    if (s.front() == QLatin1Char('"') || s.front() == QLatin1Char('\'')) return false;
    return !s.contains(QLatin1Char('\t'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hc;
    const QByteArrayList p = fuzz::parts(data, size, 4);
    const QString path = fuzz::scratchFile(".ini");
    fuzz::writeScratch(path, p[0]);
    const QString section = QString::fromUtf8(p[1]);
    const QString key = QString::fromUtf8(p[2]);
    const QString value = QString::fromUtf8(p[3]);
    const bool written = text::writeIniValue(path, section, key, value);
    if (!written) {
        fuzz::require(QFile(path).open(QIODevice::ReadOnly));
    } else if (plain(section) && plain(key) && plain(value)) {
        fuzz::require(text::readIniValue(path, section, key, QStringLiteral("<none>")) == value);
    }
    QFile::remove(path);
    return 0;
}
