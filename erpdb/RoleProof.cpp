/*
 * Derives everything from the secret's text and keeps no state: verifier() gives what the server
 * stores at install, answer() what the client sends for each challenge. Both go through
 * clientKey(), so they match only for the same secret.
 */
#include "erpdb/RoleProof.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace r209 {

namespace {

QByteArray clientKey(const QString &secret)
{
    return QMessageAuthenticationCode::hash(QByteArrayLiteral("Client Key"), secret.toUtf8(), QCryptographicHash::Sha256);
}

QByteArray storedKey(const QString &secret)
{
    return QCryptographicHash::hash(clientKey(secret), QCryptographicHash::Sha256);
}

} // namespace

QByteArray RoleProof::answer(const QString &secret, const QByteArray &challenge)
{
    const QByteArray key = clientKey(secret);
    // The message comes first and the key second in Qt's call, so StoredKey is the key here.
    // Whoever holds StoredKey can rebuild this mask, XOR it away and check the SHA-256 of what
    // remains.
    const QByteArray mask = QMessageAuthenticationCode::hash(challenge, storedKey(secret), QCryptographicHash::Sha256);
    QByteArray result(key.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < key.size(); ++i)
        result[i] = char(key.at(i) ^ mask.at(i));
    return result;
}

QString RoleProof::newSecret()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // fillRange counts 32-bit words: 32 bytes are 8 of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

QString RoleProof::verifier(const QString &secret)
{
    return QStringLiteral("desafio-sha256$") + QString::fromLatin1(storedKey(secret).toHex());
}

} // namespace r209
