#include "IniFile.h"

#include "Gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>

namespace hc::text {

namespace {

enum class FileRead { Read, Absent, Failed };

// Reads the whole file, when it is a regular file. Anything else under the name is refused
// without reading: a pipe would hold the open until some writer comes, a device such as
// /dev/zero never ends its data, and either would hold start-up or use up the memory. The
// open does not wait (O_NONBLOCK), and the kind is checked on what was opened.
FileRead readRegularFile(const QString& path, QByteArray* data)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileRead::Absent : FileRead::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::Failed;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileRead::Failed;
    }
    *data = file.readAll();
    return file.error() == QFileDevice::NoError ? FileRead::Read : FileRead::Failed;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

QString trimmedBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin))) ++begin;
    while (end > begin && isBlank(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}

// ASCII letters match in either case, every other character only itself.
bool sameName(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x == y) continue;
        const auto lower = [](char16_t c) {
            return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
        };
        if (x >= 0x80 || y >= 0x80 || lower(x) != lower(y)) return false;
    }
    return true;
}

enum class Kind { Blank, Comment, Section, Key, Other };

// One line of the file, by byte offsets into it. Every byte that ends a line (CR, LF) and
// every byte that decides what kind a line is ("[", ";", "=", blanks) lies below 0x40, where no GBK
// trail byte lies, so they can be found byte by byte; only "]" can be a trail byte and is
// looked for in the decoded text.
struct Line {
    qsizetype begin = 0;  // first byte
    qsizetype end = 0;    // first byte of the line end, or the end of the file
    qsizetype next = 0;   // first byte of the next line
    Kind kind = Kind::Other;
    QString name;              // of a section or key
    qsizetype valueBegin = 0;  // of a key: the value, trimmed of blanks
    qsizetype valueEnd = 0;
};

Line parseLine(const QByteArray& data, qsizetype begin)
{
    Line line;
    line.begin = begin;
    const qsizetype lf = data.indexOf('\n', begin);
    if (lf < 0) {
        line.end = data.size();
        line.next = data.size();
    } else {
        line.end = (lf > begin && data.at(lf - 1) == '\r') ? lf - 1 : lf;
        line.next = lf + 1;
    }

    qsizetype b = line.begin;
    qsizetype e = line.end;
    while (b < e && isBlank(data.at(b))) ++b;
    while (e > b && isBlank(data.at(e - 1))) --e;

    if (b == e) {
        line.kind = Kind::Blank;
    } else if (data.at(b) == ';') {
        line.kind = Kind::Comment;
    } else if (data.at(b) == '[') {
        const QString inside = fromGbk(data.mid(b + 1, e - b - 1));
        const qsizetype close = inside.lastIndexOf(u']');
        if (close >= 0) {
            line.kind = Kind::Section;
            line.name = trimmedBlanks(inside.left(close));
        }
    } else {
        const qsizetype eq = data.indexOf('=', b);
        if (eq >= 0 && eq < e) {
            line.kind = Kind::Key;
            line.name = trimmedBlanks(fromGbk(data.mid(b, eq - b)));
            qsizetype v = eq + 1;
            while (v < e && isBlank(data.at(v))) ++v;
            line.valueBegin = v;
            line.valueEnd = e;
        }
    }
    return line;
}

// Where a key stands in the file: its section (the first of that name) and the key in it.
struct Place {
    bool sectionFound = false;
    Line lastLineOfSection;  // the last line of the section that is not blank
    bool keyFound = false;
    Line keyLine;  // the first key of that name in the section
};

Place findKey(const QByteArray& data, const QString& section, const QString& key)
{
    Place place;
    bool inSection = false;
    qsizetype at = 0;
    while (at < data.size()) {
        const Line line = parseLine(data, at);
        at = line.next;
        if (line.kind == Kind::Section) {
            if (inSection) break;  // only the first section of the name counts
            if (sameName(line.name, section)) {
                inSection = true;
                place.sectionFound = true;
                place.lastLineOfSection = line;
            }
            continue;
        }
        if (!inSection) continue;
        if (line.kind != Kind::Blank) place.lastLineOfSection = line;
        if (line.kind == Kind::Key && !place.keyFound && sameName(line.name, key)) {
            place.keyFound = true;
            place.keyLine = line;
        }
    }
    return place;
}

// A value in double or single quotes reads without them, as the Windows reader gives it: the
// first character is a quote and the last the same quote, and something stands between them or
// not ("" reads as the empty text). A lone quote, or quotes that differ, stay.
QString withoutEnclosingQuotes(const QString& value)
{
    if (value.size() < 2) return value;
    const QChar first = value.front();
    if ((first != u'"' && first != u'\'') || value.back() != first) return value;
    return value.mid(1, value.size() - 2);
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

}  // namespace

QString readIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& defaultValue)
{
    const QString sectionName = trimmedBlanks(section);
    const QString keyName = trimmedBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty()) return defaultValue;
    QByteArray data;
    if (readRegularFile(path, &data) != FileRead::Read) return defaultValue;
    const Place place = findKey(data, sectionName, keyName);
    if (!place.keyFound) return defaultValue;
    const Line& line = place.keyLine;
    return withoutEnclosingQuotes(fromGbk(data.mid(line.valueBegin, line.valueEnd - line.valueBegin)));
}

bool writeIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value)
{
    const QString sectionName = trimmedBlanks(section);
    const QString keyName = trimmedBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty()) return false;
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
    if (sectionName.contains(u']') || keyName.contains(u'=') || keyName.startsWith(u';') ||
        keyName.startsWith(u'['))
        return false;
    bool ok = false;
    const QByteArray sectionBytes = toGbk(sectionName, &ok);
    if (!ok) return false;
    const QByteArray keyBytes = toGbk(keyName, &ok);
    if (!ok) return false;
    const QByteArray valueBytes = toGbk(value, &ok);
    if (!ok) return false;

    // A name that holds something other than a regular file is left as it is.
    QByteArray data;
    if (readRegularFile(path, &data) == FileRead::Failed) return false;

    const QByteArray eol =
        (data.contains("\r\n") || !data.contains('\n')) ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray keyLine = keyBytes + '=' + valueBytes;

    const Place place = findKey(data, sectionName, keyName);
    QByteArray out;
    if (place.keyFound) {
        // Name and spacing up to the value stay; the old value and its trailing blanks go.
        const Line& line = place.keyLine;
        out = data.left(line.valueBegin) + valueBytes + data.mid(line.end);
    } else if (place.sectionFound) {
        const Line& last = place.lastLineOfSection;
        out = data.left(last.next);
        if (last.next == last.end)  // the last line of the file, without a line end
            out += eol;
        out += keyLine + eol + data.mid(last.next);
    } else {
        out = data;
        if (!out.isEmpty() && !out.endsWith('\n')) out += eol;
        out += '[' + sectionBytes + ']' + eol + keyLine + eol;
    }

    // A temporary file beside it, synced and renamed over it. It may hold a password's hash:
    // owner-only, whatever the umask; an existing file keeps its owner's permissions only.
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions permissions =
        QFileInfo::exists(path) ? (QFile::permissions(path) & ownerOnly)
                                : (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!file.setPermissions(permissions) || file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace hc::text
