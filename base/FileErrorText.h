#pragma once

#include <QString>

namespace r209 {

// What a failed file operation tells the user, in Portuguese, from the
// system's error number taken right where the call failed: a full disk or
// quota (ENOSPC, EDQUOT) and a file-size limit (EFBIG) say the disk is
// full, the usual others say what happened; anything else keeps `fallback`
// (Qt's text) or the system's text.
class FileErrorText
{
public:
    static QString reason(int errorNumber, const QString &fallback = {});
    // "Não foi possível gravar o arquivo FILE: reason".
    static QString writeFailed(const QString &fileName, int errorNumber, const QString &fallback = {});
    // The same sentence for a reason already worded (a writer's own).
    static QString writeFailed(const QString &fileName, const QString &reason);
    // True for the errors that mean no more bytes fit.
    static bool isFull(int errorNumber);
};

} // namespace r209
