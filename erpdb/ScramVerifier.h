#pragma once

#include <QString>

namespace r209 {

// The SCRAM-SHA-256 verifier PostgreSQL stores for a password
// ("SCRAM-SHA-256$4096:salt$StoredKey:ServerKey"), made on the client so that
// the password itself never travels to the server or into its logs.
class ScramVerifier
{
public:
    static QString make(const QString &password, int iterations = 4096);
};

} // namespace r209
