#include "Gbk.h"

#include <iconv.h>
#include <cerrno>

namespace hc::text {

namespace {

// One conversion descriptor per call: cheap next to the file reads around it, and no state
// is shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can. Returns 0 when all input was converted, else the errno
    // that stopped it (EILSEQ for an invalid or unconvertible sequence, EINVAL for an
    // incomplete one at the end); *consumed tells how far the input was read.
    int convert(const QByteArray& in, qsizetype from, QByteArray* out, qsizetype* consumed)
    {
        char* inPtr = const_cast<char*>(in.constData()) + from;
        size_t inLeft = static_cast<size_t>(in.size() - from);
        int result = 0;
        while (inLeft > 0) {
            char buffer[4096];
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out->append(buffer, static_cast<qsizetype>(outPtr - buffer));
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                result = errno;
                break;
            }
        }
        *consumed = static_cast<qsizetype>(inPtr - in.constData());
        return result;
    }

private:
    iconv_t cd_;
};

bool isLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}
bool isTrailByte(unsigned char c)
{
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

bool isPairOfNoCharacter(const QByteArray& bytes, qsizetype at)
{
    return at + 1 < bytes.size() && isLeadByte(static_cast<unsigned char>(bytes.at(at))) &&
           isTrailByte(static_cast<unsigned char>(bytes.at(at + 1)));
}

}  // namespace

QByteArray toGbk(const QString& text, bool* ok)
{
    if (ok) *ok = false;
    // A lone surrogate has no GBK form; toUtf8 would quietly turn it into "?".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return {};
    }
    const QByteArray utf8 = text.toUtf8();
    Converter converter("GBK", "UTF-8");
    if (!converter.valid()) return {};
    QByteArray out;
    qsizetype consumed = 0;
    if (converter.convert(utf8, 0, &out, &consumed) != 0) return {};
    if (ok) *ok = true;
    return out;
}

QString fromGbk(const QByteArray& bytes)
{
    Converter converter("UTF-8", "GBK");
    QByteArray utf8;
    if (!converter.valid()) {
        // Without a converter only ASCII is certain.
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80)
                utf8.append(c);
            else
                utf8.append("\xEF\xBF\xBD");
        }
        return QString::fromUtf8(utf8);
    }
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype consumed = at;
        if (converter.convert(bytes, at, &utf8, &consumed) == 0) break;
        // One U+FFFD for what could not be read: a lead byte and a trail byte that name no
        // character go together, as the code page reads them; any other bad byte alone.
        utf8.append("\xEF\xBF\xBD");
        at = consumed + (isPairOfNoCharacter(bytes, consumed) ? 2 : 1);
    }
    return QString::fromUtf8(utf8);
}

bool canEncodeGbk(const QString& text)
{
    bool ok = false;
    toGbk(text, &ok);
    return ok;
}

int gbkCharBytes(char32_t ch)
{
    if (ch < 0x80) return 1;
    bool ok = false;
    const QByteArray bytes = toGbk(QString::fromUcs4(&ch, 1), &ok);
    return ok ? static_cast<int>(bytes.size()) : 1;
}

namespace {

// The length in UTF-16 units of the whole characters within the first n GBK bytes.
qsizetype unitsWithinBytes(const QString& text, qsizetype n)
{
    qsizetype bytes = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype units = 1;
        char32_t ch = text.at(at).unicode();
        if (text.at(at).isHighSurrogate() && at + 1 < text.size() &&
            text.at(at + 1).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
            units = 2;
        }
        bytes += gbkCharBytes(ch);
        if (bytes > n) break;
        at += units;
    }
    return at;
}

}  // namespace

QString gbkLeftBytes(const QString& text, qsizetype n)
{
    return text.left(unitsWithinBytes(text, n));
}

QString gbkDropBytes(const QString& text, qsizetype n)
{
    return text.mid(unitsWithinBytes(text, n));
}

}  // namespace hc::text
