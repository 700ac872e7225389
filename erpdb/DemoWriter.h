#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace r209 {

// Bulk inserts into the schema files of a database folder: one connection
// and one transaction per file, each statement prepared once. Nothing is
// visible until commit(); destroying the writer without it rolls back.
class DemoWriter
{
public:
    explicit DemoWriter(const QString &folder);
    ~DemoWriter();
    DemoWriter(const DemoWriter &) = delete;
    DemoWriter &operator=(const DemoWriter &) = delete;

    // Runs `sql` (an INSERT with ? placeholders) on `schema`'s file.
    // Values: null, integers, doubles, byte arrays (blobs), else text.
    // Throws r209::Error with SQLite's message.
    void insert(const QString &schema, const char *sql, const QVariantList &values);
    void commit();

private:
    struct File
    {
        sqlite3 *handle = nullptr;
        QHash<const char *, sqlite3_stmt *> statements;
    };

    File &fileOf(const QString &schema);
    void closeAll(bool commit);

    QHash<QString, File> m_files;
};

} // namespace r209
