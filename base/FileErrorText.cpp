/*
 * Words a failed file operation for the user from its errno value. reason() picks a fixed sentence
 * for the errors it knows, then the caller's fallback, then the system's text; both writeFailed()
 * forms end in the one that puts the file name in front.
 */
#include "base/FileErrorText.h"

#include <QDir>

#include <cerrno>
#include <cstring>

namespace r209 {

bool FileErrorText::isFull(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
}

QString FileErrorText::reason(int errorNumber, const QString &fallback)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("o disco está cheio");
    case EFBIG:
        return QStringLiteral("o disco está cheio ou o arquivo passou do tamanho máximo permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case EROFS:
        return QStringLiteral("o disco é somente leitura");
    case ENOENT:
        return QStringLiteral("a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("o caminho passa por algo que não é uma pasta");
    case EISDIR:
        return QStringLiteral("o caminho é uma pasta");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    default:
        break;
    }
    // Qt's "Unknown error" tells the user nothing, so it counts as no fallback and the error
    // number gets its chance.
    if (!fallback.isEmpty() && fallback != QLatin1String("Unknown error"))
        return fallback;
    // Zero means no error was recorded, and strerror(0) would describe a success.
    if (errorNumber != 0)
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    return QStringLiteral("erro desconhecido");
}

QString FileErrorText::writeFailed(const QString &fileName, int errorNumber, const QString &fallback)
{
    return writeFailed(fileName, reason(errorNumber, fallback));
}

QString FileErrorText::writeFailed(const QString &fileName, const QString &reason)
{
    // Both values go into one arg() call, so a "%2" inside a file name is not replaced by the
    // reason.
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace r209
