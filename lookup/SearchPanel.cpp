/*
 * Builds a search line of column, operator, word and letter-case choice, and turns its current
 * state into one SQL comparison. The controls are public, so the dialogs fill the column list,
 * preselect entries and focus the word box themselves. The panel keeps no copy of that state: it
 * reads the widgets anew on each request and leaves composing the comparison to WordSearch.
 */
#include "lookup/SearchPanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace r209 {

SearchPanel::SearchPanel(QWidget *parent)
    : QFrame(parent)
    , ComboBox1(new QComboBox(this))
    , ComboBox2(new QComboBox(this))
    , Word_Search(new QLineEdit(this))
    , RadioMaiuscula(new QRadioButton(QStringLiteral("&Maiúsculas")))
    , RadioMinuscula(new QRadioButton(QStringLiteral("Mi&núsculas")))
    , RadioIdentico(new QRadioButton(QStringLiteral("&Idêntico")))
{
    setObjectName(QStringLiteral("Panel1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setMinimumWidth(120);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));

    ComboBox1->setEditable(false);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2->setEditable(false);
    ComboBox2->addItems(WordSearch::operators());
    RadioMaiuscula->setChecked(true);

    auto *caseGroup = new QButtonGroup(this);
    auto *casePanel = new QFrame(this);
    casePanel->setObjectName(QStringLiteral("PanelCase"));
    auto *caseLayout = new QHBoxLayout(casePanel);
    caseLayout->setContentsMargins(0, 0, 0, 0);
    // The radio buttons were created without a parent; adding them to the layout of casePanel
    // makes that frame their owner. The button group makes the three exclusive, so checking one
    // unchecks the others.
    for (QRadioButton *radio : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) {
        caseGroup->addButton(radio);
        caseLayout->addWidget(radio);
    }

    // Two lines, so that the dialogs keep their width: the search itself,
    // then the case options at the right end.
    auto *searchLine = new QHBoxLayout;
    searchLine->addWidget(ComboBox1);
    searchLine->addWidget(ComboBox2);
    searchLine->addWidget(Word_Search, 1);
    auto *caseLine = new QHBoxLayout;
    caseLine->addStretch(1);
    caseLine->addWidget(casePanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(searchLine);
    layout->addLayout(caseLine);
}

// The group leaves one button checked, so Identico is the answer once the other two are ruled out.
CaseOption SearchPanel::caseOption() const
{
    if (RadioMaiuscula->isChecked())
        return CaseOption::Maiusculas;
    if (RadioMinuscula->isChecked())
        return CaseOption::Minusculas;
    return CaseOption::Identico;
}

// The field name is looked up in both lists without regard to case. A name found in neither is
// passed on as neither date nor number, which with the default empty lists holds for any field.
SqlComparison SearchPanel::condition(const QStringList &dateFields, const QStringList &numberFields,
                                     SqlDialect dialect) const
{
    const QString field = ComboBox1->currentText();
    return WordSearch::condition(field, caseOption(), ComboBox2->currentText(), Word_Search->text(),
                                 dateFields.contains(field, Qt::CaseInsensitive),
                                 numberFields.contains(field, Qt::CaseInsensitive), dialect);
}

// Callers subtract one from a number counted from 1, so a default of 0 arrives as -1 and clears
// the selection; 10 arrives as 9 and does the same in a list of nine.
void SearchPanel::selectEntry(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace r209
