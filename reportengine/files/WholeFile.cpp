/*
 * Finishes a QSaveFile in two separately checked steps, flush and then rename, and turns a failure
 * of either into one message.
 */
#include "reportengine/files/WholeFile.h"

#include "reportengine/files/FileErrorText.h"

#include <QSaveFile>

#include <cerrno>

namespace r209::engine {

bool WholeFile::commit(QSaveFile &file, QString *error)
{
    errno = 0;
    bool ok = file.flush();
    if (ok) {
        errno = 0;
        ok = file.commit();
    }
    if (ok)
        return true;
    // Copied at once, before a later call can overwrite errno.
    const int errorNumber = errno;
    if (error)
        *error = FileErrorText::writeFailed(file.fileName(), errorNumber, file.errorString());
    if (file.isOpen()) {
        file.cancelWriting();
        file.commit(); // only removes the temporary file
    }
    return false;
}

} // namespace r209::engine
