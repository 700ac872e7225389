#include "base/WholeFile.h"

#include "base/Error.h"
#include "base/FileErrorText.h"

#include <QSaveFile>

#include <cerrno>

namespace r209 {

bool WholeFile::write(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw Error(FileErrorText::writeFailed(fileName, errno, file.errorString()));
    // A failure or a cancel drops the temporary file with `file`; a failed
    // write of the device's is worded for this file.
    try {
        if (!write(file))
            return false;
    } catch (const Error &error) {
        if (file.error() == QFileDevice::NoError)
            throw;
        throw Error(FileErrorText::writeFailed(fileName, error.message()));
    }
    errno = 0;
    bool ok = file.flush();
    if (ok) {
        errno = 0;
        ok = file.commit();
    }
    if (!ok) {
        const int errorNumber = errno;
        throw Error(FileErrorText::writeFailed(fileName, errorNumber, file.errorString()));
    }
    return true;
}

} // namespace r209

namespace r209 {

void WholeFile::writeAll(QIODevice &device, const QByteArray &bytes)
{
    errno = 0;
    if (device.write(bytes) != bytes.size())
        throw Error(FileErrorText::reason(errno, device.errorString()));
}

} // namespace r209
