#pragma once

#include <QByteArray>
#include <QString>

namespace hc::text {

// GBK as Windows code page 936 has it (glibc's "GBK": ASCII, the double-byte set and the
// euro sign at 0x80).

// The GBK bytes of the text. When GBK cannot hold a character of it, *ok becomes false and
// the result is empty; nothing is replaced silently.
QByteArray toGbk(const QString& text, bool* ok = nullptr);

// The text of GBK bytes, never failing. A lead byte with a trail byte that names no character
// becomes one U+FFFD, as the code page reads such a pair; any other byte that does not start a
// character (a stray byte, a lead byte without its trail, a cut-off character at the end)
// becomes one U+FFFD on its own and the next byte is read anew, so a bad byte never swallows
// a line end, "=" or blank after it (none of them can be a trail byte).
QString fromGbk(const QByteArray& bytes);

bool canEncodeGbk(const QString& text);

// The length of the character in GBK bytes, as the byte-wise rules below count it: its own
// length when GBK holds it (1 for ASCII and the euro sign, 2 otherwise); 1 when it cannot,
// as the "?" that a conversion to the code page puts in its place. So the U+FFFD that
// fromGbk makes of a stray byte counts as the one byte it stands for. A surrogate pair
// is one character.
int gbkCharBytes(char32_t ch);

// Byte-wise cuts that never split a character: gbkLeftBytes gives the whole characters
// within the first n GBK bytes; a character that straddles byte n is left out of it.
// gbkDropBytes gives the rest, starting with that straddling character, so
// gbkLeftBytes(t, n) + gbkDropBytes(t, n) == t for every n. n below 0 counts as 0.
// ("块/元", 2) gives "块" and "/元"; ("a块", 2) gives "a" and "块".
QString gbkLeftBytes(const QString& text, qsizetype n);
QString gbkDropBytes(const QString& text, qsizetype n);

}  // namespace hc::text
