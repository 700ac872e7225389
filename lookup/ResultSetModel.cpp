/*
 * Keeps a whole query result in one flat list, row after row, and serves it to a grid. open()
 * reads the data, fills names, types and values together and then lets takeDatesOf() turn text
 * dates into date-times; close() empties the same three lists. Grid columns are a separate layer,
 * which fieldOfColumn() translates to fields. The column binding, the check column and the
 * remembered date fields outlast close().
 */
#include "lookup/ResultSetModel.h"

#include "lookup/FieldText.h"
#include "base/DisplayFormat.h"
#include "session/DatabaseConnection.h"
#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "dataset/MemoryDataSet.h"
#include "session/SessionTransaction.h"

#include <QDateTime>

namespace r209 {

ResultSetModel::ResultSetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ResultSetModel::open(DatabaseConnection &connection, const QString &sql,
                          const QList<QPair<QString, QVariant>> &bindings)
{
    close();
    QList<StatementBinding> values;
    for (const auto &binding : bindings)
        values.append({QLatin1Char(':') + binding.first, binding.second});
    // Column types follow the type map on both backends: SQLite's declared
    // types, or the server's own column types.
    const MemoryDataSet data = SessionTransaction::read(connection, sql, values);
    // The reset begins only after the read has succeeded: if read() throws, no reset is left open
    // and the model stays closed.
    beginResetModel();
    for (const MemoryDataSet::Field &field : data.fields()) {
        m_fieldNames.append(field.name);
        m_fieldTypes.append(field.type);
    }
    m_values.reserve(data.rowCount() * m_fieldNames.size());
    for (qsizetype row = 0; row < data.rowCount(); ++row) {
        for (int field = 0; field < m_fieldNames.size(); ++field)
            m_values.append(data.value(row, field));
    }
    // Needs all rows in place, since one value that is no date rules the field out.
    for (int field = 0; field < m_fieldNames.size(); ++field)
        takeDatesOf(field);
    m_active = true;
    endResetModel();
    // Sent after the reset has ended, so a listener sees the new rows and columns.
    emit opened();
}

void ResultSetModel::close()
{
    if (!m_active && m_fieldNames.isEmpty())
        return;
    beginResetModel();
    m_fieldNames.clear();
    m_fieldTypes.clear();
    m_values.clear();
    m_active = false;
    endResetModel();
}

int ResultSetModel::fieldIndex(const QString &name) const
{
    // With duplicate names the first field wins; a later one of the same name can be reached only
    // by its position.
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Works in two passes, so that a field is converted whole or not at all: the first checks that
// every non-null value is a readable date, the second replaces the texts. m_knownDateFields
// carries the finding to later openings, for results with nothing to judge by.
void ResultSetModel::takeDatesOf(int field)
{
    const QString key = m_fieldNames[field].toUpper();
    if (m_fieldTypes[field].id() == QMetaType::QDateTime) {
        if (!m_knownDateFields.contains(key))
            m_knownDateFields.append(key);
        return;
    }
    if (m_fieldTypes[field].isValid() && m_fieldTypes[field].id() != QMetaType::QString)
        return;
    const qsizetype rows = recordCount();
    const qsizetype columns = m_fieldNames.size();
    bool anyValue = false;
    for (qsizetype row = 0; row < rows; ++row) {
        const QVariant &v = m_values[row * columns + field];
        if (v.isNull())
            continue;
        // One value that does not read as a date settles it; the name is forgotten too, so that a
        // later all-null result is not taken for dates.
        if (v.metaType().id() != QMetaType::QString || !DateTimeValue::fromDatabaseText(v.toString()).isValid()) {
            m_knownDateFields.removeAll(key);
            return;
        }
        anyValue = true;
    }
    // No rows, or nulls only: the field becomes a date field just if an earlier opening found it
    // to be one.
    if (!anyValue && !m_knownDateFields.contains(key))
        return;
    if (!m_knownDateFields.contains(key))
        m_knownDateFields.append(key);
    const QMetaType stampType = QMetaType::fromType<QDateTime>();
    m_fieldTypes[field] = stampType;
    for (qsizetype row = 0; row < rows; ++row) {
        QVariant &v = m_values[row * columns + field];
        // Nulls become typed nulls, so that the column holds one type throughout.
        v = v.isNull() ? QVariant(stampType) : QVariant(DateTimeValue::fromDatabaseText(v.toString()));
    }
}

bool ResultSetModel::isDateField(int field) const
{
    return field >= 0 && field < fieldCount() && m_fieldTypes[field].id() == QMetaType::QDateTime;
}

QStringList ResultSetModel::dateFieldNames() const
{
    QStringList names;
    for (int field = 0; field < fieldCount(); ++field) {
        if (isDateField(field))
            names.append(m_fieldNames[field]);
    }
    return names;
}

bool ResultSetModel::isNumberField(int field) const
{
    // data() passes -1 here for an unbound column.
    if (field < 0 || field >= fieldCount())
        return false;
    return DisplayFormat::isNumber(m_fieldTypes[field]);
}

QStringList ResultSetModel::numberFieldNames() const
{
    QStringList names;
    for (int field = 0; field < fieldCount(); ++field) {
        if (isNumberField(field))
            names.append(m_fieldNames[field]);
    }
    return names;
}

QVariant ResultSetModel::value(qsizetype row, int field) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return {};
    // With 3 fields, field 1 of row 2 sits at 2 * 3 + 1 = 7.
    return m_values[row * m_fieldNames.size() + field];
}

void ResultSetModel::setValue(qsizetype row, int field, const QVariant &value)
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        throw Error(QStringLiteral("Registro ou campo inexistente."));
    m_values[row * m_fieldNames.size() + field] = MemoryDataSet::convert(value, m_fieldTypes[field]);
    // Several grid columns may be bound to the same field, so a change is announced for each one
    // showing it.
    for (int column = 0; column < columnCount(); ++column) {
        if (fieldOfColumn(column) == field)
            emit dataChanged(index(int(row), column), index(int(row), column));
    }
}

void ResultSetModel::bindColumns(const QStringList &names)
{
    beginResetModel();
    m_columnNames = names;
    endResetModel();
}

int ResultSetModel::fieldOfColumn(int column) const
{
    if (m_columnNames.isEmpty())
        return column < fieldCount() ? column : -1;
    if (column < 0 || column >= m_columnNames.size() || m_columnNames[column].isEmpty())
        return -1;
    return fieldIndex(m_columnNames[column]);
}

void ResultSetModel::setCheckColumn(int column)
{
    beginResetModel();
    m_checkColumn = column;
    endResetModel();
}

int ResultSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(recordCount());
}

int ResultSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_columnNames.isEmpty() ? fieldCount() : int(m_columnNames.size());
}

QVariant ResultSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int field = fieldOfColumn(index.column());
    // An unbound column gives field -1, for which value() returns null: a blank cell, or an
    // unchecked box.
    const QVariant v = value(index.row(), field);
    if (index.column() == m_checkColumn) {
        if (role == Qt::CheckStateRole)
            return v.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        // The box has no text beside it, but GridFilterModel sorts by this role and can so order
        // rows by their marks.
        if (role == Qt::EditRole)
            return v;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return FieldText::of(v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return int((isNumberField(field) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool ResultSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Ticking the box is the only edit a view can make; other values change through setValue().
    if (!index.isValid() || index.column() != m_checkColumn || role != Qt::CheckStateRole)
        return false;
    const int field = fieldOfColumn(index.column());
    if (field < 0)
        return false;
    // Qt::Checked is 2 while the field stores 1, hence the translation; a partly checked state
    // counts as unchecked.
    const bool checked = value.toInt() == Qt::Checked;
    setValue(index.row(), field, checked ? 1 : 0);
    return true;
}

QVariant ResultSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row header is only the current-row indicator: no numbers.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == m_checkColumn)
        return QString();
    if (!m_columnNames.isEmpty())
        return section < m_columnNames.size() ? m_columnNames[section] : QString();
    return section < fieldCount() ? m_fieldNames[section] : QString();
}

Qt::ItemFlags ResultSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A check column without a field has nowhere to store the mark, so it cannot be ticked.
    if (index.column() == m_checkColumn && fieldOfColumn(index.column()) >= 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace r209
