#pragma once

#include <QByteArray>

// The catalogue server's copy of the tool catalogue decides which programs the program runs,
// with which command lines, and which runtime packages it installs. Such rows are taken from
// a downloaded copy only when the copy carries a detached Ed25519 signature made with the
// release key; an unsigned copy may change descriptive data only.
namespace catalogsignature {

enum class Trust {
    // Descriptive fields only: programs, command lines, install commands, program locations
    // and downloads keep the built-in values, and rows that would add such things are left out.
    DataOnly,
    // Every field, as the copy gives it.
    Full,
};

// Whether `signature` (64 raw bytes, or their base64 text) signs `body` under the built-in
// public key (or the one set for tests).
bool verify(const QByteArray &body, const QByteArray &signature);
// Full for an override that `signature` signs, else DataOnly.
Trust trustOf(const QByteArray &body, const QByteArray &signature);
// The signature bytes of a ".sig" file (raw or base64), or empty when it is neither.
QByteArray decode(const QByteArray &signature);

// Replaces the built-in public key (32 bytes) in this process; an empty key restores it.
// Tests sign with a key pair of their own.
void setPublicKeyForTests(const QByteArray &publicKey);

} // namespace catalogsignature
