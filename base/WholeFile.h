#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace r209 {

// A file written whole or not at all: into a temporary file beside the
// target (QSaveFile), renamed over it only when complete, every write, the
// flush and the rename checked (QSaveFile::commit() renames even when its
// own flush fails, so the flush comes first). On a failure or a cancel the
// temporary file is gone and the target as it was.
class WholeFile
{
public:
    // `write` fills the device; it returns false to cancel and throws
    // r209::Error for a failure of its own. False when cancelled; throws
    // r209::Error in the user's words (FileErrorText) when the file cannot
    // be written.
    static bool write(const QString &fileName, const std::function<bool(QIODevice &)> &write);
    // For writers: `bytes` into `device`, all of them, or r209::Error with
    // the reason (a full disk says so), which write() words for the file.
    static void writeAll(QIODevice &device, const QByteArray &bytes);
};

} // namespace r209
