#pragma once

#include <QByteArray>
#include <QString>

namespace r209 {

// Salted PBKDF2-HMAC-SHA256 password hashes, stored as
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". The iteration count
// travels with the hash, so fixtures may use a cheaper count without weakening
// the check of real databases.
class PasswordHash
{
public:
    // For passwords people choose.
    static constexpr int DefaultIterations = 600000;
    // For machine-made secrets of 29 random characters (~150 bits), where the
    // cost of each guess adds nothing and every logon pays the count.
    static constexpr int RandomSecretIterations = 10000;

    static QString make(const QString &password, int iterations = DefaultIterations);
    static bool verify(const QString &password, const QString &stored);
};

} // namespace r209
