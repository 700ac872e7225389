#pragma once

#include "dataset/MemoryDataSet.h"

#include <QComboBox>
#include <QVariant>

namespace r209 {

// A list bound to a data set: it shows the list field of each row and holds
// the key field of the chosen one. A key that no row has is kept all the
// same, and the list then shows no text.
class LookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupComboBox(QWidget *parent = nullptr);

    // `keyField` and `listField` are field names of `rows`.
    void setRows(const MemoryDataSet &rows, const QString &keyField, const QString &listField);

    QVariant keyValue() const { return m_key; }
    void setKeyValue(const QVariant &key);

private:
    void choose(int index);

    QVariant m_key;
};

} // namespace r209
