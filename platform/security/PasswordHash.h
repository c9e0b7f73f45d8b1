#pragma once

#include <QString>

namespace tolvex {

// Passwords of operators, cashiers and cards are stored as salted PBKDF2
// hashes and checked in C++. The stored text carries the method, the
// iteration count, the salt and the hash:
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// so the iteration count can grow later without breaking stored passwords.
class PasswordHash
{
public:
    static constexpr int kDefaultIterations = 100000;

    // A new stored text for the clear password, with a fresh random salt.
    // An empty password is hashed like any other.
    static QString hash(const QString &plain, int iterations = kDefaultIterations);
    // True when the clear password matches the stored text. A malformed or
    // altered stored text never matches.
    static bool verify(const QString &plain, const QString &stored);
    // True when the text has the shape of a stored hash.
    static bool isHash(const QString &stored);
};

} // namespace tolvex
