#pragma once

#include <QString>
#include <QStringList>

namespace r209 {

// The one check every writer makes before it creates or replaces a file or
// a folder of pages (PDF, PNG pages, workbook, CSV; the tool and the
// preview's Save alike): an output never lands on the embedded database it
// was read from. A database file is recognised whatever the path's
// spelling, symbolic links or hard links; a folder of pages is refused when
// it is the database folder, lies inside it or holds it, since the pages
// replace that folder whole.
class OutputGuard
{
public:
    // Guards the database folders given and those of every embedded
    // database this process has open.
    explicit OutputGuard(const QStringList &databaseFolders = {});

    // Empty when a file may be written at `path`; else the one-line reason,
    // naming the file `shownAs` when given.
    QString fileRefusal(const QString &path, const QString &shownAs = {}) const;
    // Empty when a folder of pages may replace `folder`; else the reason.
    QString folderRefusal(const QString &folder) const;

    // The same, throwing r209::Error with the reason.
    void checkFile(const QString &path, const QString &shownAs = {}) const;
    void checkFolder(const QString &folder) const;

    // The folders of the embedded databases open in this process, by the
    // files SQLite has attached.
    static QStringList openDatabaseFolders();

private:
    QStringList m_folders; // canonical, existing
};

} // namespace r209
