#pragma once

#include <QString>
#include <QStringList>

namespace r209 {

// The embedded ERP database: a folder with one SQLite file per schema, named
// after the schema in lower case. This layout is a contract with other tools.
class EmbeddedSchema
{
public:
    // zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, zovek_pec.
    static const QStringList &schemaNames();
    static QString fileOf(const QString &folder, const QString &schema);
    // The CREATE statements of one schema's file (tables and indexes).
    static QStringList ddl(const QString &schema);

    static inline const QString RoleName = QStringLiteral("ZOVEK_USER");
};

} // namespace r209
