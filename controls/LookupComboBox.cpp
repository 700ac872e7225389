/*
 * Keeps the chosen key in m_key and makes the list's current index follow it, so a key survives
 * reloading the rows.
 */
#include "controls/LookupComboBox.h"

#include "controls/HandlerGuard.h"

namespace r209 {

LookupComboBox::LookupComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // Qt emits activated only for a user's choice, so index changes made by clear() and addItem()
    // leave m_key alone.
    connectGuarded(this, &QComboBox::activated, this, &LookupComboBox::choose);
}

void LookupComboBox::setRows(const MemoryDataSet &rows, const QString &keyField, const QString &listField)
{
    const QVariant key = m_key;
    const int keyColumn = rows.indexOf(keyField);
    const int listColumn = rows.indexOf(listField);
    clear();
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        addItem(rows.value(row, listColumn).toString(), rows.value(row, keyColumn));
    setKeyValue(key);
}

void LookupComboBox::setKeyValue(const QVariant &key)
{
    m_key = key;
    int index = -1;
    // An invalid key selects nothing; otherwise the first row whose key is equal as a 64-bit
    // integer wins.
    for (int i = 0; i < count() && key.isValid(); ++i) {
        if (itemData(i).toLongLong() == key.toLongLong()) {
            index = i;
            break;
        }
    }
    setCurrentIndex(index);
}

void LookupComboBox::choose(int index)
{
    m_key = index >= 0 ? itemData(index) : QVariant();
}

} // namespace r209
