#pragma once

// Passwords kept as Argon2id hash strings (libsodium's crypto_pwhash_str): the service stores
// and serves only these, and the device's offline login verifies a typed password against one.

#include <QString>

namespace platform::password {

// A self-describing "$argon2id$..." string with a fresh salt; empty when it cannot be computed
// (the memory it needs could not be had).
QString hash(const QString &password);

// The value is a hash string that verify() understands, not a password itself.
bool isHashString(const QString &value);

// The password matches the hash string. False for anything that is not such a string.
bool verify(const QString &hashString, const QString &password);

} // namespace platform::password
