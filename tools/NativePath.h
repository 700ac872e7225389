#pragma once

#include <QByteArray>
#include <QString>

// Command-line arguments as the tool's code uses them. Qt names files in
// UTF-8 only, so a path whose bytes are not UTF-8 (a folder named in
// Latin-1) would name another file. Such a path goes through an open
// descriptor of the folder that holds the odd bytes: /proc/self/fd/N is
// plain ASCII for Qt, SQLite and the C library alike, and the kernel takes
// it to that folder. The descriptor stays open for the process's life.
class NativePath
{
public:
    // `raw` itself when it is UTF-8, else the same path through its
    // folder's descriptor. Throws r209::Error when no folder holds the bytes
    // that are not UTF-8 (they are in a name still to be made, which Qt
    // cannot write) or that folder cannot be opened. `secret`: the value is
    // never shown.
    static QString argument(const QByteArray &raw, bool secret = false);
    // `text` for the terminal: the paths argument() made written back as
    // the bytes typed, every control character escaped.
    static QString shown(const QString &text);
};
