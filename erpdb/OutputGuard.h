#pragma once

#include <QString>
#include <QStringList>

namespace r209 {

// The one check every writer makes before it creates or replaces a file or
// a folder of pages (PDF, PNG pages, workbook, CSV; the tool and the
// preview's Save alike): an output never lands on the embedded database it
// was read from, the session's. A database file is recognised whatever the
// path's spelling, symbolic links or hard links; a folder of pages is
// refused when it is the database folder, lies inside it or holds it.
class OutputGuard
{
public:
    // Guards the given database folders (those that exist; a server's
    // location guards nothing).
    explicit OutputGuard(const QStringList &databaseFolders = {});

    // Throw r209::Error with a one-line reason when a file may not be
    // written at `path` (named `shownAs` when given), or pages in `folder`.
    void checkFile(const QString &path, const QString &shownAs = {}) const;
    void checkFolder(const QString &folder) const;

private:
    QStringList m_folders; // canonical, existing
};

} // namespace r209
