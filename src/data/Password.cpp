/*
 * Hashes login passwords and checks typed ones, telling a hash from an older plain text by its
 * prefix alone. Salt and limits are part of the hash text, so stored hashes still verify after the
 * limits here change.
 */
#include "Password.h"

#include <sodium.h>

namespace hc::data {

namespace {

bool sodiumReady()
{
    // Runs once, at first use; sodium_init() returns 1 when the library was already initialised,
    // hence the test for >= 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const QString kHashPrefix = QStringLiteral("$argon2id$");

}  // namespace

QString hashLoginPassword(const QString& plain)
{
    if (!sodiumReady()) return {};
    const QByteArray bytes = plain.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
            crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool checkLoginPassword(const QString& typed, const QString& stored, bool* storedIsPlain)
{
    // Cleared first, so the flag is defined on each way out.
    if (storedIsPlain) *storedIsPlain = false;
    if (stored.startsWith(kHashPrefix)) {
        if (!sodiumReady()) return false;
        const QByteArray hash = stored.toLatin1();
        const QByteArray bytes = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size())) == 0;
    }
    if (storedIsPlain && !stored.isEmpty()) *storedIsPlain = true;
    return typed == stored;
}

}  // namespace hc::data
