/*
 * Turns a password into the verifier text in one pass: normalise, salt, stretch with PBKDF2, then
 * derive the two keys that are stored. An OpenSSL failure in the key derivation or an HMAC throws,
 * so no half-made verifier is returned.
 */
#include "erpdb/ScramVerifier.h"

#include "base/Error.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

namespace r209 {

namespace {

QByteArray hmacSha256(const QByteArray &key, const QByteArray &message)
{
    QByteArray out(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(message.constData()),
              size_t(message.size()), reinterpret_cast<unsigned char *>(out.data()), &length))
        throw Error(QStringLiteral("Falha ao calcular a senha SCRAM."));
    return out;
}

} // namespace

QString ScramVerifier::make(const QString &password, int iterations)
{
    // SASLprep of a password is mostly NFKC normalisation; PostgreSQL uses
    // the raw bytes where SASLprep does not apply, which is the same for the
    // passwords people type.
    const QByteArray secret = password.normalized(QString::NormalizationForm_KC).toUtf8();
    // A new salt on each call, so the same password gives a different verifier every time. The 16
    // bytes are filled as four 32-bit words.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    QByteArray salted(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    if (!PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                           int(salt.size()), iterations, EVP_sha256(), int(salted.size()),
                           reinterpret_cast<unsigned char *>(salted.data())))
        throw Error(QStringLiteral("Falha ao calcular a senha SCRAM."));
    // The client key itself is not put in the result, only its SHA-256: the server can check a
    // client's proof with that hash but cannot make one from it.
    const QByteArray clientKey = hmacSha256(salted, QByteArrayLiteral("Client Key"));
    QByteArray storedKey(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    SHA256(reinterpret_cast<const unsigned char *>(clientKey.constData()), size_t(clientKey.size()),
           reinterpret_cast<unsigned char *>(storedKey.data()));
    const QByteArray serverKey = hmacSha256(salted, QByteArrayLiteral("Server Key"));
    // The iteration count and salt are part of the text because a login has to repeat the same
    // derivation. Base64 contains neither $ nor :, so the parts stay separable; the 16-byte salt
    // takes 24 characters and each 32-byte key 44.
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

} // namespace r209
