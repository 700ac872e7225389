#include "session/SqlStatement.h"

#include "session/DatabaseConnection.h"
#include "session/Error.h"

#include <QSqlError>
#include <QSqlRecord>

namespace r209 {

namespace {

QString messageOf(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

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
    m_query = QSqlQuery(m_connection.database());
    m_query.setForwardOnly(true);
    if (!m_query.prepare(m_lines.join(QLatin1Char('\n'))))
        throw Error(messageOf(m_query.lastError()));
    for (const auto &binding : m_bindings)
        m_query.bindValue(QLatin1Char(':') + binding.first, binding.second);
    if (!m_query.exec())
        throw Error(messageOf(m_query.lastError()));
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
    if (m_query.lastError().isValid())
        throw Error(messageOf(m_query.lastError()));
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
