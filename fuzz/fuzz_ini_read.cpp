// The INI reader on any file: the input is the file; a few fixed keys and the section and key
// named by its first bytes are read from it.

#include "FuzzInput.h"
#include "platform/text/Gbk.h"
#include "platform/text/IniFile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hc;
    const QString path = fuzz::scratchFile(".ini");
    fuzz::writeScratch(path, fuzz::bytes(data, size));
    static const char* const fixed[][2] = {
        {"公司信息", "公司名称"}, {"设置", "启用备份"}, {"用户信息", "密码"}, {"a", "B"}};
    for (const auto& [section, key] : fixed)
        text::readIniValue(path, QString::fromUtf8(section), QString::fromUtf8(key),
                           QStringLiteral("default"));
    // A section and key taken from the input itself, so that the reader meets names that
    // are there.
    const QList<QByteArray> lines = fuzz::bytes(data, size).split('\n');
    const QString section =
        text::fromGbk(lines.value(0)).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const QString key = text::fromGbk(lines.value(1).split('=').value(0));
    const QString value = text::readIniValue(path, section, key, QString());
    fuzz::require(!value.contains(QLatin1Char('\n')));
    QFile::remove(path);
    return 0;
}
