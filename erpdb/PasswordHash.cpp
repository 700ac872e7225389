/*
 * Makes and checks salted password hashes kept as one line of text. Both directions run the same
 * derivation: making one draws a new salt, while verifying takes the salt and iteration count back
 * out of the stored text, so hashes of different cost can stand side by side. Failures come back
 * as an empty string or false, never as an exception.
 */
#include "erpdb/PasswordHash.h"

#include <QList>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace r209 {

namespace {

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
const QString Scheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray out(HashBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), HashBytes,
                                     reinterpret_cast<unsigned char *>(out.data()));
    // An empty array marks a failed derivation; both callers test for it before using the bytes.
    return ok == 1 ? out : QByteArray();
}

} // namespace

QString PasswordHash::make(const QString &password, int iterations)
{
    // A new salt for each call makes two hashes of the same password differ.
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltBytes) != 1)
        return {};
    const QByteArray hash = derive(password, salt, iterations);
    if (hash.isEmpty())
        return {};
    // Base64 has no '$', so the separator cannot occur inside a field and verify gets exactly four
    // parts back.
    return QStringList{Scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool PasswordHash::verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(password, salt, iterations);
    // The sizes must agree first because CRYPTO_memcmp reads that many bytes from both sides. It
    // takes the same time wherever the bytes differ.
    return !actual.isEmpty() && actual.size() == expected.size()
        && CRYPTO_memcmp(actual.constData(), expected.constData(), size_t(actual.size())) == 0;
}

} // namespace r209
