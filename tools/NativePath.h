#pragma once

#include <QByteArray>
#include <QString>

// Command-line arguments as the tool's code uses them: paths keep the file
// system's bytes (see r209::FolderPath for folders whose names are not
// UTF-8), and what the tool shows of them is shown as typed.
class NativePath
{
public:
    // `raw` itself when it is UTF-8, else the same path through its
    // folder's descriptor. When the bytes that are not UTF-8 are in the last
    // name and no folder has it (a file, or a name still to be made), the
    // path is a hidden stand-in name in the same folder (an existing file
    // linked there, so it reads the same; in a folder that takes no link,
    // the file's own descriptor, enough to read it), which finish()
    // settles. Throws r209::Error when a folder cannot be opened, or for a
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
