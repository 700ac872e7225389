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
    // folder's descriptor. When the bytes that are not UTF-8 are in the last
    // name and no folder has it (a file, or a name still to be made), the
    // path is a hidden stand-in name in the same folder (an existing file
    // linked there, so it reads the same), which finish() settles. Throws r209::Error when a folder cannot be opened, or for a
    // `secret` (a password) that is not UTF-8.
    static QString argument(const QByteArray &raw, bool secret = false);
    // After the command: what it made under a stand-in name gets the name
    // typed (rename in the same folder, so whole or not at all), or, when
    // it failed, is removed. Throws r209::Error when a rename fails.
    static void finish(bool succeeded);
    // `text` for the terminal: the paths argument() made written back as
    // the bytes typed, every control character escaped.
    static QString shown(const QString &text);
};
