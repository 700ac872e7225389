#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace r209 {

// A path as the file system's bytes, made usable through Qt, SQLite and the
// C library alike. Qt names files in UTF-8 only, so a path whose bytes are
// not UTF-8 (a folder named in Latin-1) would name another file. Such a path
// goes through an open descriptor of the folder that ends with its last
// name that is not UTF-8: /proc/self/fd/N is plain ASCII, and the kernel
// takes it to that folder. Descriptors are kept, one per folder, for the
// process's life.
class FolderPath
{
public:
    static bool isUtf8(const QByteArray &bytes);

    // `raw` itself when it is UTF-8, else the same path through its odd
    // folder's descriptor. Empty, with `*error` set to the errno, when that
    // folder cannot be opened (it does not exist, or is a file).
    static QString reachable(const QByteArray &raw, int *error = nullptr);
    // Where the last name that is not UTF-8 starts and ends in `raw`
    // (trailing slashes aside); both 0 when `raw` is UTF-8.
    static QPair<qsizetype, qsizetype> lastOddName(const QByteArray &raw);
    // The descriptor path of the folder `folder` (bytes, "" for the current
    // one), opened once; empty with `*error` on failure.
    static QString throughDescriptor(const QByteArray &folder, int *error = nullptr);

    // Every descriptor path made so far with the bytes it stands for.
    static QList<QPair<QString, QByteArray>> madePaths();
    // `text` with the descriptor paths made written back as the bytes they
    // stand for (decoded as UTF-8 where they are).
    static QString shown(const QString &text);
};

} // namespace r209
