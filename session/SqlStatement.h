#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace r209 {

class DatabaseConnection;

// A temporary query on a connection: text set or appended line by line,
// named parameters, execute or open. Every failure throws r209::Error with the
// database's message. The query is released with the object, on every way out.
class SqlStatement
{
public:
    explicit SqlStatement(DatabaseConnection &connection);

    void setText(const QString &text);
    void setLines(const QStringList &lines);
    void addLine(const QString &line);

    // `name` without the colon.
    void bind(const QString &name, const QVariant &value);

    void execute();
    // Runs the query and leaves it before its first row, for readers that
    // fetch every row themselves (MemoryDataSet::read).
    QSqlQuery &select();
    // Executes and positions on the first row; false when there is none.
    bool open();
    bool next();
    QVariant value(const QString &field) const;

private:
    void run();

    DatabaseConnection &m_connection;
    QSqlQuery m_query;
    QStringList m_lines;
    QList<QPair<QString, QVariant>> m_bindings;
};

} // namespace r209
