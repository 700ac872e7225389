#pragma once

#include <QString>

namespace r209::engine {

// A folder of page images replaced whole. The new pages are written into a
// fresh hidden folder beside it; only when every page is there does that
// folder take the old one's place, in one atomic exchange of the two
// names. A full disk or an interruption half way therefore leaves the
// earlier report's pages as they were. Files in the old folder that are
// not page images ("page-NNNN.png") are carried over (a second name for
// each, so nothing moves); the old pages go. A folder holding folders is
// refused.
// A staging folder that never took the place is removed with the object.
class PageFolder
{
public:
    explicit PageFolder(const QString &folder);
    ~PageFolder();
    PageFolder(const PageFolder &) = delete;
    PageFolder &operator=(const PageFolder &) = delete;

    // Makes the staging folder; false with `error` set when `folder`
    // exists and is no folder, or nothing can be made beside it.
    bool prepare(QString *error);
    // Where the pages are to be written.
    const QString &stagingPath() const { return m_staging; }
    // The staging folder takes the folder's place. False with `error` set
    // (the folder then is as it was).
    bool replace(QString *error);

    // A page image file's name, as this folder recognises its own.
    static bool isPageFileName(const QString &name);

private:
    bool carryOver(const QString &from, QString *error);

    QString m_given;   // as the caller wrote it, for messages
    QString m_folder;  // resolved when it exists
    QString m_staging; // empty once it took the folder's place
};

} // namespace r209::engine
