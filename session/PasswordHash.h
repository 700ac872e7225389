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
    static constexpr int DefaultIterations = 600000;

    static QString make(const QString &password, int iterations = DefaultIterations);
    static bool verify(const QString &password, const QString &stored);
};

} // namespace r209
