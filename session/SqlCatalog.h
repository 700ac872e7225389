#pragma once

#include "base/SqlDialect.h"

#include <QString>
#include <QStringList>

namespace r209 {

// Every layer that owns statements keeps them as resources in a statement
// folder (the session's in :/session/sql/, a report's beside the report),
// one file a statement. A statement both dialects run alike lies in the
// folder's common/ subfolder; one that must differ lies in the subfolder of
// each dialect (sqlite/, postgresql/) instead, so that the two can be read
// side by side. A dialect's file wins over the common one.
//
// Two kinds of names in double braces stand in a statement's text:
//   {{zovek.NAME}}  the ERP's routine NAME (or its table dual) as the server
//                   names it in schema zovek, put in as the dialect calls
//                   it (see routine): "{{zovek.permissao_empresa}}(:CODIGO_EMPRESA)"
//                   is zovek.permissao_empresa(...) on the server and
//                   zovek_permissao_empresa(...) on the embedded database;
//   {{part}}        a part shared by several statements, put in by
//                   assembled() (text() leaves it as it is).
// SqlLiterals::fill's {NAME} (single braces) are values a caller writes in
// afterwards.
class SqlCatalog
{
public:
    // The session's own statements.
    static inline const QString SessionFolder = QStringLiteral(":/session/sql");

    // The text of statement `name` in `dialect`, read from the statement
    // folder `folder`, its routines put in; throws r209::Error when absent.
    static QString text(const QString &folder, SqlDialect dialect, const QString &name);
    // The same text as its list of lines (the form in which forms append SQL).
    static QStringList lines(const QString &folder, SqlDialect dialect, const QString &name);
    // Statement `name` with its parts put in, so that statements sharing
    // rules write them once. Every {{part}} in a text stands for the
    // statement file `part` of the first of `folders` that has one, itself
    // assembled. Throws r209::Error when a statement or part is absent.
    static QString assembled(const QStringList &folders, SqlDialect dialect, const QString &name);

    // How `dialect` calls the ERP's routine `name` (its name in schema
    // zovek on the server, "permissao_empresa", "usuario", "to_char"): the
    // server's function zovek.<name>; on the embedded database the function
    // zovek_<name>, except the routines Oracle itself has, which keep their
    // Oracle name there (user, sysdate, to_number, to_char, and the table
    // dual).
    static QString routine(SqlDialect dialect, const QString &name);
};

} // namespace r209
