#pragma once

#include <QString>

namespace hc::text {

// A Windows INI file in GBK, read and written one key at a time as the Windows private
// profile functions do it:
// - a section starts at a line "[name]" (blanks before "[" allowed; the name runs to the last
//   "]" of the line); a key line is "name=value" inside a section; lines starting with ";"
//   are comments; any other line is kept but means nothing;
// - section and key names match after trimming blanks (space and tab), ASCII letters in
//   either case; values are trimmed of blanks on reading, and a value enclosed in double or
//   single quotes reads without them (公司名称="禾川" reads 禾川);
// - only the first section of a name counts, and within it the first of duplicate keys:
//   it is the one read and the one a write replaces;
// - lines end in LF or CRLF; a byte that is not valid GBK spoils only the name or value it
//   stands in (it reads as U+FFFD, which matches no name), never the lines around it.

// The value of the key, or defaultValue when the file, the section or the key is missing or
// the file cannot be read.
QString readIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& defaultValue);

// Sets the key to the value, creating the file, the section (at the end of the file) or the
// key (after the last line of its section that is not blank) when missing. Every other line
// is kept byte for byte; a replaced key line keeps its name and spacing up to the value.
// New lines end as the file's lines do: LF in a file that has LF but no CRLF line ends, CRLF
// otherwise. The whole file is written to a temporary name beside it and renamed, so the old
// file stays whole when anything fails. The file is its owner's alone: made 0600, and an
// existing file keeps only its owner's permissions. Refused (false, file untouched): a section, key
// or value that GBK cannot hold, an empty or blank section or key name, a section name with "]", a
// key name with "=" or starting with ";" or "[", and any name or value holding a line break (it
// would write a line of its own). Also false when the file cannot be read or written.
bool writeIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value);

}  // namespace hc::text
