/*
 * Checks the base form's window settings, its handling of Enter, and its two static helpers that
 * rewrite field flags. The keyboard tests build a FieldsForm, make it the active window so that
 * focus counts, send a key and look at where the focus went. The flag tests start from a fresh
 * companyFields() table, call a helper and compare the whole table by position through flagsOf()
 * and requiredOf(), so a change to an untouched field fails too.
 */
#include "ControlsTestSupport.h"

#include "forms/TCF_Global_Form7.h"
#include "base/Error.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using namespace r209;
using namespace r209::test;

namespace {

// A descendant with the controls the key rule must handle, in tab order.
struct FieldsForm
{
    FieldsForm()
    {
        auto *layout = new QVBoxLayout(form.clientArea());
        // Qt's default tab order follows the order in which widgets are created, so these four
        // lines decide where Enter leads, not the addWidget() calls below.
        first = new QLineEdit(form.clientArea());
        notes = new QPlainTextEdit(form.clientArea());
        grid = new QTableView(form.clientArea());
        last = new QLineEdit(form.clientArea());
        model.setRowCount(3);
        model.setColumnCount(5);
        grid->setModel(&model);
        layout->addWidget(first);
        layout->addWidget(notes);
        layout->addWidget(grid);
        layout->addWidget(last);
    }

    TCF_Global_Form7 form;
    QLineEdit *first = nullptr;
    QPlainTextEdit *notes = nullptr;
    QTableView *grid = nullptr;
    QLineEdit *last = nullptr;
    // Declared after form, so it is destroyed first, while the grid still exists; a Qt view lets
    // go of a model that is destroyed.
    QStandardItemModel model;
};

// The order of the rows matters, because the expected lists are matched by position. The one
// lower-case name lets a test show that its upper-case spelling does not match.
FieldFlagsTable companyFields()
{
    using F = ProviderFlag;
    return FieldFlagsTable({
        {QStringLiteral("CODIGO_EMPRESA"), ProviderFlags(F::InUpdate) | F::InWhere, true},
        {QStringLiteral("RAZAO_SOCIAL"), ProviderFlags(F::InUpdate) | F::InWhere, true},
        {QStringLiteral("razao_social_abrev"), ProviderFlags(F::InUpdate) | F::InWhere, false},
        {QStringLiteral("LOGOTIPO"), ProviderFlags(F::InUpdate) | F::Hidden, false},
    });
}

QList<int> flagsOf(const FieldFlagsTable &table)
{
    QList<int> flags;
    for (const FieldFlags &f : table.fields())
        flags << int(f.providerFlags.toInt());
    return flags;
}

QList<bool> requiredOf(const FieldFlagsTable &table)
{
    QList<bool> required;
    for (const FieldFlags &f : table.fields())
        required << f.required;
    return required;
}

// Built from the enum itself, so the expected values stay right if the bits behind the flags
// change.
const int updateWhere = int((ProviderFlags(ProviderFlag::InUpdate) | ProviderFlag::InWhere).toInt());
const int keyFlags = int((ProviderFlags(ProviderFlag::InUpdate) | ProviderFlag::InWhere | ProviderFlag::InKey).toInt());
const int update = int(ProviderFlags(ProviderFlag::InUpdate).toInt());
const int updateHidden = int((ProviderFlags(ProviderFlag::InUpdate) | ProviderFlag::Hidden).toInt());

} // namespace

class GlobalFormTest : public QObject
{
    Q_OBJECT

private slots:
    void windowSettings();
    void enterMovesOnFromTextBoxes();
    void enterInGridMovesTheColumn_data();
    void enterInGridMovesTheColumn();
    void enterWithNothingFocusedMovesOn();
    void otherKeysAreLeftAlone();
    void setFlagKey_data();
    void setFlagKey();
    void setFlagField();
    void setFlagFieldStopsAtAnUnknownName();
    void picture();
};

void GlobalFormTest::windowSettings()
{
    TCF_Global_Form7 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
    QCOMPARE(form.minimumSize(), QSize(615, 335));
    QCOMPARE(form.maximumSize(), QSize(615, 335));
    // pixelSize() is -1 for a font sized in points, so this also proves that the size was set in
    // pixels.
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.Panel_ToolBar->minimumHeight(), 37);
    QCOMPARE(form.Panel_ToolBar->maximumHeight(), 37);
    QCOMPARE(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form.Panel_TopToolBar->maximumHeight(), 5);
    QCOMPARE(form.ToolBar1->actions().value(0), form.Template_Separator1);
    QCOMPARE(form.Panel_Separator_1->size(), QSize(1, 26));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Panel_ToolBar->height(), 37);
}

void GlobalFormTest::enterMovesOnFromTextBoxes()
{
    FieldsForm f;
    QVERIFY(showActive(&f.form));
    f.first->setFocus();
    // The counter filters the line edit's own events, so a count of 0 means the key press was
    // consumed before it was delivered there, not merely ignored by the box.
    EventCounter firstKeys(f.first, QEvent::KeyPress);
    QSignalSpy returnPressed(f.first, &QLineEdit::returnPressed);

    QTest::keyClick(f.first, Qt::Key_Return);
    QVERIFY(f.notes->hasFocus());
    QCOMPARE(firstKeys.count(), 0);
    QCOMPARE(returnPressed.count(), 0);

    // A multi-line box gets no new line either.
    QTest::keyClicks(f.notes, QStringLiteral("ab"));
    // The keypad sends Key_Enter where the main keyboard sends Key_Return; both must move the
    // focus.
    QTest::keyClick(f.notes, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(f.grid->hasFocus());
    QCOMPARE(f.notes->toPlainText(), QStringLiteral("ab"));
}

void GlobalFormTest::enterInGridMovesTheColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    QTest::newRow("third of five selects the fourth") << 2 << 3;
    QTest::newRow("first selects the second") << 0 << 1;
    QTest::newRow("fifth goes back to the first") << 4 << 0;
}

void GlobalFormTest::enterInGridMovesTheColumn()
{
    QFETCH(int, column);
    QFETCH(int, expected);

    FieldsForm f;
    QVERIFY(showActive(&f.form));
    f.grid->setFocus();
    // Row 1 is the middle one of three, so a step up or down would show in the row check below.
    f.grid->setCurrentIndex(f.model.index(1, column));
    EventCounter gridKeys(f.grid, QEvent::KeyPress);

    QTest::keyClick(f.grid, Qt::Key_Return);
    QVERIFY(f.grid->hasFocus());
    // The column advances by one and wraps: with five columns, 2 gives 3 and 4 gives 0. The focus
    // stays in the grid, unlike in the text boxes.
    QCOMPARE(f.grid->currentIndex().column(), expected);
    QCOMPARE(f.grid->currentIndex().row(), 1);
    QCOMPARE(gridKeys.count(), 1);
}

void GlobalFormTest::enterWithNothingFocusedMovesOn()
{
    FieldsForm f;
    QVERIFY(showActive(&f.form));
    f.first->setFocus();
    f.first->clearFocus();
    QCOMPARE(QApplication::focusWidget(), nullptr);
    // The key goes to the form itself, as no child has the focus. The checks accept any widget of
    // this window as the new focus, not a particular one.
    QTest::keyClick(&f.form, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->window(), &f.form);
}

void GlobalFormTest::otherKeysAreLeftAlone()
{
    FieldsForm f;
    QVERIFY(showActive(&f.form));
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("abc"));
    QTest::keyClick(f.first, Qt::Key_Backspace);
    QCOMPARE(f.first->text(), QStringLiteral("ab"));
    QTest::keyClick(f.first, Qt::Key_Escape);
    QVERIFY(f.form.isVisible());
    QVERIFY(f.first->hasFocus());
    // Enter with Ctrl held is not a plain Enter, so the focus must stay where it is.
    QTest::keyClick(f.first, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(f.first->hasFocus());
}

void GlobalFormTest::setFlagKey_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("flags");

    // An empty key list leaves InWhere alone. As soon as one key is given, InWhere stays only on
    // fields that match, which also gain InKey; the third field drops from updateWhere to update.
    // In the last row no name matches by case, so each field that had InWhere loses it and none
    // gains InKey.
    QTest::newRow("no keys change nothing")
        << QStringList() << QList<int>{updateWhere, updateWhere, updateWhere, updateHidden};
    QTest::newRow("two keys, in field order")
        << QStringList{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL")}
        << QList<int>{keyFlags, keyFlags, update, updateHidden};
    QTest::newRow("two keys, in reverse order")
        << QStringList{QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA")}
        << QList<int>{keyFlags, keyFlags, update, updateHidden};
    QTest::newRow("letter case must match")
        << QStringList{QStringLiteral("codigo_empresa"), QStringLiteral("RAZAO_SOCIAL_ABREV")}
        << QList<int>{update, update, update, updateHidden};
}

void GlobalFormTest::setFlagKey()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, flags);

    FieldFlagsTable table = companyFields();
    TCF_Global_Form7::SetFlagKey(table, keys);
    QCOMPARE(flagsOf(table), flags);
    QCOMPARE(requiredOf(table), (QList<bool>{true, true, false, false}));
}

void GlobalFormTest::setFlagField()
{
    FieldFlagsTable table = companyFields();
    // The given flags replace the old ones instead of being added: LOGOTIPO loses both InUpdate
    // and Hidden. The required mark is cleared as well, so RAZAO_SOCIAL goes from true to false.
    TCF_Global_Form7::SetFlagField(table, {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("LOGOTIPO")},
                                   ProviderFlags(ProviderFlag::InKey));
    const int inKey = int(ProviderFlags(ProviderFlag::InKey).toInt());
    QCOMPARE(flagsOf(table), (QList<int>{updateWhere, inKey, updateWhere, inKey}));
    QCOMPARE(requiredOf(table), (QList<bool>{true, false, false, false}));
}

void GlobalFormTest::setFlagFieldStopsAtAnUnknownName()
{
    FieldFlagsTable table = companyFields();
    QVERIFY_THROWS_EXCEPTION(Error,
        TCF_Global_Form7::SetFlagField(table,
            {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("NAO_EXISTE"), QStringLiteral("LOGOTIPO")},
            ProviderFlags()));
    // Names are handled in list order and nothing is rolled back: the first field is already
    // cleared when the unknown name throws, and LOGOTIPO, which comes after it, keeps its flags.
    QCOMPARE(flagsOf(table), (QList<int>{0, updateWhere, updateWhere, updateHidden}));
    QCOMPARE(requiredOf(table), (QList<bool>{false, true, false, false}));
}

void GlobalFormTest::picture()
{
    FieldsForm f;
    QVERIFY(showActive(&f.form));
    QVERIFY(savePicture(&f.form, QStringLiteral("form-base")));
}

QTEST_MAIN(GlobalFormTest)
#include "tst_globalform.moc"
