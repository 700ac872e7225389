#pragma once

#include "base/SqlDialect.h"

#include <QString>
#include <QStringList>

namespace r209 {

// Every layer that owns statements keeps them as resources in a folder per
// dialect (the session's in :/session/sql/<dialect>/, a report's beside the
// report), one file a statement, so that the same statement of two dialects
// can be read side by side.
class SqlCatalog
{
public:
    // The session's own statements.
    static inline const QString SessionFolder = QStringLiteral(":/session/sql");

    // The text of statement `name` in `dialect`, read from the resource
    // folder `folder` (which holds one subfolder per dialect); throws
    // r209::Error when absent.
    static QString text(const QString &folder, SqlDialect dialect, const QString &name);
    // The same text as its list of lines (the form in which forms append SQL).
    static QStringList lines(const QString &folder, SqlDialect dialect, const QString &name);
    // Statement `name` with its parts put in, so that statements sharing
    // rules write them once. Every {{part}} in a text stands for the
    // statement file `part` of the first of `folders` that has one, itself
    // assembled. Throws r209::Error when a statement or part is absent.
    static QString assembled(const QStringList &folders, SqlDialect dialect, const QString &name);
};

} // namespace r209
