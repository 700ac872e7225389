#include "dataset/PostgresDataSetReader.h"

#include "erpdb/PostgresDatabase.h"
#include "base/SqlErrorText.h"
#include "dataset/InternedColumnValues.h"
#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "dataset/PostgresTypeOids.h"
#include "dataset/TypeMap.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace r209 {

namespace {

using namespace PostgresTypeOids;

// The length of libpq's varlena header, which numeric's type modifier counts.
constexpr int VarHeaderSize = 4;

PGconn *connectionOf(const QSqlDatabase &database)
{
    if (!database.isOpen() || !database.driver() || database.driver()->dbmsType() != QSqlDriver::PostgreSQL)
        return nullptr;
    return static_cast<PGconn *>(PostgresDatabase::nativeHandle(database));
}

struct ResultDeleter
{
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The error of a failed statement, worded as for a QSqlQuery that failed.
Error errorOf(PGconn *connection, const PGresult *result)
{
    const char *message = result ? PQresultErrorMessage(result) : nullptr;
    if (!message || !*message)
        message = PQerrorMessage(connection);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return Error(SqlErrorText::of(QSqlError(QString(), QString::fromUtf8(message).trimmed(), QSqlError::StatementError,
                                            state ? QString::fromLatin1(state) : QString())));
}

// ----- placeholders -----

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return isNamePart(c) || c == u'$';
}

// End (one past) of the quoted text that starts at `begin` with `quote`; a
// doubled quote stands for itself, and in E'' strings a backslash escapes
// the next character. An unterminated quote runs to the end.
qsizetype endOfQuoted(const QString &text, qsizetype begin, QChar quote, bool backslashEscapes)
{
    qsizetype i = begin + 1;
    while (i < text.size()) {
        const QChar c = text[i];
        if (backslashEscapes && c == u'\\') {
            i += 2;
        } else if (c == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote)
                i += 2;
            else
                return i + 1;
        } else {
            ++i;
        }
    }
    return text.size();
}

// End of the block comment at `begin`; block comments nest in PostgreSQL.
qsizetype endOfBlockComment(const QString &text, qsizetype begin)
{
    int depth = 0;
    qsizetype i = begin;
    while (i < text.size()) {
        if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            ++depth;
            i += 2;
        } else if (text[i] == u'*' && i + 1 < text.size() && text[i + 1] == u'/') {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return text.size();
}

// The dollar-quote tag ("$$", "$body$") that starts at `begin`, or empty.
QStringView dollarTag(const QString &text, qsizetype begin)
{
    qsizetype i = begin + 1;
    if (i < text.size() && isNameStart(text[i])) {
        while (i < text.size() && isNamePart(text[i]))
            ++i;
    }
    if (i < text.size() && text[i] == u'$')
        return QStringView(text).mid(begin, i - begin + 1);
    return {};
}

// ----- parameters -----

struct Parameter
{
    QByteArray data;
    bool null = true;
    bool binary = false;
};

// A bound value in the text form the server reads for the parameter's
// type, which the server infers from where the placeholder stands.
Parameter parameterOf(const StatementBinding &binding)
{
    Parameter parameter;
    if (binding.isNull())
        return parameter;
    const QVariant &value = binding.value;
    parameter.null = false;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // "1" and "0" read both as booleans and as numbers, as SQLite binds them.
        parameter.data = value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
        break;
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        parameter.data = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        parameter.data = QByteArray::number(value.toULongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isnan(number))
            parameter.data = QByteArrayLiteral("NaN");
        else if (std::isinf(number))
            parameter.data = number > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        else
            parameter.data = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case QMetaType::QDate:
        parameter.data = DateTimeValue::toDatabaseText(value.toDate()).toUtf8();
        break;
    case QMetaType::QDateTime:
        parameter.data = DateTimeValue::toDatabaseText(value.toDateTime()).toUtf8();
        break;
    case QMetaType::QByteArray:
        parameter.data = value.toByteArray();
        parameter.binary = true;
        break;
    default:
        parameter.data = value.toString().toUtf8();
        break;
    }
    return parameter;
}

// ----- values -----

// The type QPSQL gives a column of type `oid`.
QMetaType driverTypeOf(Oid oid)
{
    switch (oid) {
    case BoolOid:
        return QMetaType::fromType<bool>();
    case Int8Oid:
        return QMetaType::fromType<qlonglong>();
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case RegprocOid:
    case XidOid:
    case CidOid:
        return QMetaType::fromType<int>();
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
        return QMetaType::fromType<double>();
    case AbstimeOid:
    case ReltimeOid:
    case DateOid:
        return QMetaType::fromType<QDate>();
    case TimeOid:
    case TimeTzOid:
        return QMetaType::fromType<QTime>();
    case TimestampOid:
    case TimestampTzOid:
        return QMetaType::fromType<QDateTime>();
    case ByteaOid:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// A column as QPSQL describes it (type oid; numeric's precision as length
// and scale as precision), for the type map's server rules.
QSqlField fieldOf(const PGresult *result, int column)
{
    const Oid oid = PQftype(result, column);
    QSqlField field(QString::fromUtf8(PQfname(result, column)), driverTypeOf(oid));
    field.setSqlType(int(oid));
    const int modifier = PQfmod(result, column);
    if (oid == NumericOid && modifier >= VarHeaderSize) {
        field.setLength(modifier >> 16);
        field.setPrecision((modifier - VarHeaderSize) & 0xffff);
    } else {
        field.setLength(PQfsize(result, column));
        field.setPrecision(modifier);
    }
    return field;
}

// The whole text as a number of type T (double or qint64), or nothing.
template <typename T>
std::optional<T> numberOf(std::string_view text)
{
    T number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// A date-time text of the server (DateStyle ISO, which the driver sets):
// the database's text form as on the embedded database, else ISO 8601 with
// fractions of a second or a time zone, as the driver reads it.
QVariant dateTimeOf(std::string_view text)
{
    const QString string = QString::fromLatin1(text.data(), qsizetype(text.size()));
    QDateTime stamp = DateTimeValue::fromDatabaseText(string);
    if (!stamp.isValid())
        stamp = QDateTime::fromString(string, Qt::ISODate).toLocalTime();
    return stamp.isValid() ? QVariant(stamp) : QVariant(QMetaType::fromType<QDateTime>());
}

// A value in the type QPSQL gives its column (see driverTypeOf), from
// libpq's text form.
QVariant driverValue(Oid oid, std::string_view text)
{
    switch (driverTypeOf(oid).id()) {
    case QMetaType::Bool:
        return QVariant(!text.empty() && text.front() == 't');
    case QMetaType::LongLong:
        if (const auto number = numberOf<qint64>(text))
            return QVariant(qlonglong(*number));
        break;
    case QMetaType::Int:
        if (const auto number = numberOf<qint64>(text))
            return QVariant(int(*number));
        break;
    case QMetaType::Double:
        if (const auto number = numberOf<double>(text))
            return QVariant(*number);
        break;
    case QMetaType::QDate:
        return QVariant(QDate::fromString(QString::fromLatin1(text.data(), qsizetype(text.size())), Qt::ISODate));
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(text.data(), qsizetype(text.size())), Qt::ISODate));
    case QMetaType::QDateTime:
        return dateTimeOf(text);
    case QMetaType::QByteArray: {
        size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text.data()), &length);
        if (!bytes)
            throw Error(QStringLiteral("Memória insuficiente para ler o valor."));
        QByteArray value(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(value);
    }
    default:
        return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    // A number the column's type cannot hold as such: the text, which the
    // type map refuses or converts as it does any driver text.
    return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool isNumberOid(Oid oid)
{
    return oid == Int2Oid || oid == Int4Oid || oid == Int8Oid || oid == NumericOid || oid == Float4Oid
           || oid == Float8Oid;
}

bool isWholeNumberOid(Oid oid)
{
    return oid == Int2Oid || oid == Int4Oid || oid == Int8Oid || oid == NumericOid;
}

// A text column's value, or a date-time as the driver reads it, in the
// column's type.
QVariant textValue(std::string_view utf8, QMetaType type)
{
    return TypeMap::convert(dateTimeOf(utf8), type);
}

// Reads one column of every row. The common column kinds of a report take
// a short way from the text, texts and date-times through the column's text
// values; everything else goes the driver's way (the driver's value, then
// the type map's conversion).
class ColumnReader
{
public:
    ColumnReader(Oid oid, QMetaType type)
        : m_oid(oid)
        , m_type(type)
        , m_texts(type, textValue)
    {
        const int id = type.id();
        if (id == QMetaType::Double && isNumberOid(oid))
            m_kind = Kind::Number;
        else if (id == QMetaType::LongLong && isWholeNumberOid(oid))
            m_kind = Kind::WholeNumber;
        else if ((id == QMetaType::QString && driverTypeOf(oid).id() == QMetaType::QString)
                 || (id == QMetaType::QDateTime && (oid == TimestampOid || oid == DateOid)))
            m_kind = Kind::Text;
    }

    QVariant read(const PGresult *result, int row, int column)
    {
        if (PQgetisnull(result, row, column))
            return m_type.isValid() ? QVariant(m_type) : QVariant(driverTypeOf(m_oid));
        const std::string_view text(PQgetvalue(result, row, column), std::size_t(PQgetlength(result, row, column)));
        switch (m_kind) {
        case Kind::Number:
            if (const auto number = numberOf<double>(text))
                return QVariant(*number);
            break;
        case Kind::WholeNumber:
            if (const auto number = numberOf<qint64>(text))
                return QVariant(qlonglong(*number));
            break;
        case Kind::Text:
            return m_texts.value(text);
        case Kind::Other:
            break;
        }
        return TypeMap::convert(driverValue(m_oid, text), m_type);
    }

private:
    enum class Kind { Number, WholeNumber, Text, Other };

    Oid m_oid;
    QMetaType m_type;
    Kind m_kind = Kind::Other;
    InternedColumnValues m_texts;
};

// The statement sent and not yet read to its end. Leaving early (a value
// the data set's type refuses) cancels it on the server and reads what is
// left, so that the connection is idle for the next statement.
class RunningStatement
{
public:
    explicit RunningStatement(PGconn *connection)
        : m_connection(connection)
    {
    }
    ~RunningStatement()
    {
        if (m_finished)
            return;
        if (PGcancel *cancel = PQgetCancel(m_connection)) {
            char message[256];
            PQcancel(cancel, message, int(sizeof message));
            PQfreeCancel(cancel);
        }
        while (PGresult *rest = PQgetResult(m_connection))
            PQclear(rest);
    }
    RunningStatement(const RunningStatement &) = delete;
    RunningStatement &operator=(const RunningStatement &) = delete;

    // The next result, or null after the last one.
    Result next()
    {
        Result result(PQgetResult(m_connection));
        if (!result)
            m_finished = true;
        return result;
    }

private:
    PGconn *m_connection;
    bool m_finished = false;
};

} // namespace

bool PostgresDataSetReader::canRead(const QSqlDatabase &database)
{
    return connectionOf(database) != nullptr;
}

PostgresDataSetReader::NumberedStatement PostgresDataSetReader::numbered(const QString &statement)
{
    NumberedStatement numbered;
    QString &text = numbered.text;
    text.reserve(statement.size());
    const qsizetype size = statement.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = statement[i];
        const QChar next = i + 1 < size ? statement[i + 1] : QChar();
        qsizetype end = i + 1;
        if (c == u'\'') {
            // E'...' takes backslash escapes; the E must start a word.
            const bool escapes = i > 0 && (statement[i - 1] == u'E' || statement[i - 1] == u'e')
                                 && (i < 2 || !isIdentifierPart(statement[i - 2]));
            end = endOfQuoted(statement, i, c, escapes);
        } else if (c == u'"') {
            end = endOfQuoted(statement, i, c, false);
        } else if (c == u'-' && next == u'-') {
            end = statement.indexOf(u'\n', i);
            if (end < 0)
                end = size;
        } else if (c == u'/' && next == u'*') {
            end = endOfBlockComment(statement, i);
        } else if (c == u'$' && (i == 0 || !isIdentifierPart(statement[i - 1]))) {
            const QStringView tag = dollarTag(statement, i);
            if (!tag.isEmpty()) {
                const qsizetype close = statement.indexOf(tag, i + tag.size());
                end = close < 0 ? size : close + tag.size();
            }
        } else if (c == u':' && next == u':') {
            // A cast; a run of colons is never a placeholder.
            while (end < size && statement[end] == u':')
                ++end;
        } else if (c == u':' && isNameStart(next)) {
            end = i + 2;
            while (end < size && isNamePart(statement[end]))
                ++end;
            const QString name = statement.mid(i, end - i);
            qsizetype number = numbered.names.indexOf(name);
            if (number < 0) {
                numbered.names.append(name);
                number = numbered.names.size() - 1;
            }
            text += u'$' + QString::number(number + 1);
            i = end;
            continue;
        }
        text += QStringView(statement).mid(i, end - i);
        i = end;
    }
    return numbered;
}

MemoryDataSet PostgresDataSetReader::read(const QSqlDatabase &database, const QString &statementText,
                                          const QList<StatementBinding> &bindings, const QList<QMetaType> &declaredTypes)
{
    PGconn *connection = connectionOf(database);
    if (!connection)
        throw Error(QStringLiteral("Driver PostgreSQL sem acesso ao banco."));
    const NumberedStatement statement = numbered(statementText);

    std::vector<Parameter> parameters;
    parameters.reserve(std::size_t(statement.names.size()));
    for (const QString &name : statement.names) {
        Parameter parameter;
        for (const StatementBinding &binding : bindings) {
            if (binding.name == name) {
                parameter = parameterOf(binding);
                break;
            }
        }
        parameters.push_back(std::move(parameter));
    }
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Parameter &parameter : parameters) {
        values.push_back(parameter.null ? nullptr : parameter.data.constData());
        lengths.push_back(int(parameter.data.size()));
        formats.push_back(parameter.binary ? 1 : 0);
    }

    // The driver's forward-only queries leave the connection busy until their
    // last result is read, which an open or finished query need not have
    // done. As PQexec and the driver's own next statement do, what is left
    // unread is discarded first (an error among it, such as the end of a
    // killed backend, then shows in the send below).
    if (PQtransactionStatus(connection) == PQTRANS_ACTIVE) {
        while (PGresult *rest = PQgetResult(connection))
            PQclear(rest);
    }
    const QByteArray text = statement.text.toUtf8();
    if (!PQsendQueryParams(connection, text.constData(), int(parameters.size()), nullptr, values.data(), lengths.data(),
                           formats.data(), 0)) {
        // Nothing was sent (the connection is gone, or busy with another
        // statement, whose results are not ours to read).
        throw errorOf(connection, nullptr);
    }
    RunningStatement running(connection);
    // One row per result: the client holds one row of libpq's at a time.
    PQsetSingleRowMode(connection);

    MemoryDataSet set;
    std::vector<ColumnReader> readers;
    bool described = false;
    auto describe = [&](const PGresult *result) {
        const int columns = PQnfields(result);
        readers.reserve(std::size_t(columns));
        for (int i = 0; i < columns; ++i) {
            const QSqlField field = fieldOf(result, i);
            const QMetaType type = i < declaredTypes.size() && declaredTypes[i].isValid() ? declaredTypes[i]
                                                                                         : TypeMap::serverTypeOf(field);
            set.m_fields.append({field.name(), type});
            readers.emplace_back(PQftype(result, i), type);
        }
        described = true;
    };

    std::optional<Error> failure;
    while (Result result = running.next()) {
        switch (PQresultStatus(result.get())) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK: {
            if (failure)
                break;
            if (!described)
                describe(result.get());
            const int rows = PQntuples(result.get());
            const int columns = int(readers.size());
            for (int row = 0; row < rows; ++row) {
                for (int i = 0; i < columns; ++i)
                    set.m_values.append(readers[std::size_t(i)].read(result.get(), row, i));
            }
            break;
        }
        case PGRES_COMMAND_OK:
            break;
        default:
            // The first error is the statement's; the rest is read away.
            if (!failure)
                failure = errorOf(connection, result.get());
            break;
        }
    }
    if (failure)
        throw *failure;
    set.m_active = true;
    return set;
}

} // namespace r209
