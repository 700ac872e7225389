/*
 * Collects a statement's lines and named values, then prepares and executes them on the connection
 * through Qt's SQL module. Nothing reaches the database until execute(), select() or open(), which
 * all go through run(). Text and bindings stay in the object, which lets run() repeat the whole
 * statement on a new session and lets a caller run it again with other values.
 */
#include "session/SqlStatement.h"

#include "base/SqlErrorText.h"
#include "session/DatabaseConnection.h"
#include "base/Error.h"

#include <QSqlError>
#include <QSqlRecord>

namespace r209 {

SqlStatement::SqlStatement(DatabaseConnection &connection)
    : m_connection(connection)
{
}

void SqlStatement::setText(const QString &text)
{
    m_lines = text.split(QLatin1Char('\n'));
}

void SqlStatement::setLines(const QStringList &lines)
{
    m_lines = lines;
}

void SqlStatement::addLine(const QString &line)
{
    m_lines.append(line);
}

void SqlStatement::bind(const QString &name, const QVariant &value)
{
    // Binding a name again replaces its value, so a name is held once. Names are compared with
    // case, and setText() leaves earlier bindings in place.
    for (auto &binding : m_bindings) {
        if (binding.first == name) {
            binding.second = value;
            return;
        }
    }
    m_bindings.append({name, value});
}

void SqlStatement::run()
{
    // A server session that is gone (server restarted, backend terminated)
    // is replaced once: the connection reconnects and sets the session up
    // again, then the statement runs on the new session.
    for (bool retried = false;; retried = true) {
        m_query = QSqlQuery(m_connection.database());
        // Has to be set before the query executes; rows can then only be stepped forward, and the
        // driver need not cache them.
        m_query.setForwardOnly(true);
        bool ok = m_query.prepare(m_lines.join(QLatin1Char('\n')));
        if (ok) {
            for (const auto &binding : m_bindings)
                m_query.bindValue(QLatin1Char(':') + binding.first, binding.second);
            ok = m_query.exec();
        }
        if (ok)
            return;
        // The error is copied out first because the next line discards the query that holds it.
        // The query in turn is released before closeIfLost() may close its connection.
        const QSqlError error = m_query.lastError();
        m_query = QSqlQuery();
        if (!retried && m_connection.closeIfLost())
            continue;
        throw Error(SqlErrorText::of(error));
    }
}

void SqlStatement::execute()
{
    run();
    // Functions called through SELECT report their failure on the first step.
    if (m_query.isSelect())
        next();
}

QSqlQuery &SqlStatement::select()
{
    run();
    return m_query;
}

bool SqlStatement::open()
{
    run();
    return next();
}

bool SqlStatement::next()
{
    if (m_query.next())
        return true;
    // QSqlQuery::next() returns false both at the end of the rows and on a failure; only the error
    // tells them apart. A failure here is thrown without the retry that run() makes.
    if (m_query.lastError().isValid())
        throw Error(SqlErrorText::of(m_query.lastError()));
    return false;
}

QVariant SqlStatement::value(const QString &field) const
{
    const int index = m_query.record().indexOf(field);
    if (index < 0)
        throw Error(QStringLiteral("Campo \"%1\" não encontrado.").arg(field));
    return m_query.value(index);
}

} // namespace r209
