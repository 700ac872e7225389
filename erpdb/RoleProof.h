#pragma once

#include <QByteArray>
#include <QString>

namespace r209 {

// The client's side of the server's role step, a challenge and response
// (the server's side is zovek.desafio/zovek.provar in
// erpdb/sql/postgresql/routines.sql):
//   ClientKey = HMAC-SHA-256(secret, "Client Key")
//   StoredKey = SHA-256(ClientKey)                 (all the server keeps)
//   answer    = ClientKey XOR HMAC-SHA-256(StoredKey, challenge)
// The answer and the challenge may be seen (in the server's log): without
// the secret they answer no other challenge.
class RoleProof
{
public:
    // The answer to a 32-byte challenge.
    static QByteArray answer(const QString &secret, const QByteArray &challenge);
    // A new secret: 32 bytes of the system's random generator, in hex.
    static QString newSecret();
    // The verifier as the server stores it: "desafio-sha256$<StoredKey hex>".
    static QString verifier(const QString &secret);
};

} // namespace r209
