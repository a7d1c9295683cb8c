#pragma once

#include <QString>

namespace hc::data {

// The text stored under [用户信息] 密码 for a login password: an argon2id hash with libsodium's
// interactive limits, in its self-describing "$argon2id$..." form. Empty when hashing failed
// (out of memory); store nothing then, or the login would take an empty password.
QString hashLoginPassword(const QString& plain);

// Whether the typed password logs in against the stored text. A stored argon2id hash is
// verified; any other stored text is a password of an older settings file, kept as typed, and
// is compared exactly (case and every character); then *storedIsPlain becomes true, so the
// caller can replace it by its hash after this login. An empty stored text (nothing set yet)
// lets only an empty password in and is not reported as plain.
bool checkLoginPassword(const QString& typed, const QString& stored, bool* storedIsPlain = nullptr);

}  // namespace hc::data
