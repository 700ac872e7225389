#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QStringList>
#include <QVariant>

namespace r209 {

class DatabaseConnection;

// A search dialog's result set: every row of the query held in memory, the
// fields named and ordered as the statement gives them. Values can be changed
// in memory (the selection marks); nothing is ever written back.
//
// As a model it offers grid columns. By default there is one per field; a
// dialog with a fixed set of columns binds each to a field by name instead.
class ResultSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ResultSetModel(QObject *parent = nullptr);

    // Closes, runs `sql` on `connection` with the named `bindings` and reads
    // every row. Throws r209::Error with the database's message; the result
    // set is then closed.
    void open(DatabaseConnection &connection, const QString &sql,
              const QList<QPair<QString, QVariant>> &bindings = {});
    void close();
    bool isActive() const { return m_active; }

    int fieldCount() const { return int(m_fieldNames.size()); }
    const QStringList &fieldNames() const { return m_fieldNames; }
    // Position of the field, letter case ignored; -1 when there is none.
    int fieldIndex(const QString &name) const;
    qsizetype recordCount() const { return m_fieldNames.isEmpty() ? 0 : m_values.size() / m_fieldNames.size(); }
    // Whether a field holds dates. A database that keeps dates as text
    // ('YYYY-MM-DD HH:MM:SS', the embedded one) gives them as strings; a text
    // field whose every value reads as such a date is taken as a date field
    // and holds date-times, so that the grid shows dd/MM/yyyy. A field that
    // is null in every row keeps what the previous opening found for its name.
    bool isDateField(int field) const;
    QStringList dateFieldNames() const;
    bool isNumberField(int field) const;
    QStringList numberFieldNames() const;
    // Null when the row or the field does not exist.
    QVariant value(qsizetype row, int field) const;
    void setValue(qsizetype row, int field, const QVariant &value);

    // Binds grid column i to the field named names[i] (an empty name leaves it
    // unbound); an empty list goes back to one column per field.
    void bindColumns(const QStringList &names);
    // The field a grid column shows, -1 when unbound.
    int fieldOfColumn(int column) const;
    // The grid column shown as a check box that writes 1 or 0; -1 for none.
    void setCheckColumn(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // After every successful opening.
    void opened();

private:
    // Turns a text field of database dates into a date field (see isDateField).
    void takeDatesOf(int field);

    QStringList m_fieldNames;
    QList<QMetaType> m_fieldTypes;
    QList<QVariant> m_values;
    QStringList m_columnNames;
    QStringList m_knownDateFields; // upper-cased names, kept across openings
    int m_checkColumn = -1;
    bool m_active = false;
};

} // namespace r209
