// The GBK codec: any bytes decode; any text that GBK holds comes back from its bytes; the
// byte-wise cuts never lose or split a character.

#include "FuzzInput.h"
#include "platform/text/Gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hc;
    const QByteArray input = fuzz::bytes(data, size);
    const QString decoded = text::fromGbk(input);
    fuzz::require(decoded.size() <= input.size());

    for (const QString& t : {decoded, QString::fromUtf8(input)}) {
        bool ok = false;
        const QByteArray gbk = text::toGbk(t, &ok);
        fuzz::require(ok == text::canEncodeGbk(t));
        if (ok) fuzz::require(text::fromGbk(gbk) == t);
        const qsizetype n = size == 0 ? 0 : qsizetype(data[0]) - 8;
        fuzz::require(text::gbkLeftBytes(t, n) + text::gbkDropBytes(t, n) == t);
    }
    return 0;
}
