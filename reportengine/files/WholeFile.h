#pragma once

#include <QString>

class QSaveFile;

namespace r209::engine {

// The end of a file written whole (QSaveFile): its buffer flushed and
// checked first, since QSaveFile::commit() renames even when its own flush
// fails, then the rename over the target. On failure the temporary file is
// gone, the target untouched and `error` says why (FileErrorText).
class WholeFile
{
public:
    static bool commit(QSaveFile &file, QString *error);
};

} // namespace r209::engine
