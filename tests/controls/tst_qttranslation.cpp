// Qt's own texts in Portuguese: the texts our dialogs set themselves (a host's
// application keeps its own translators) and Qt's translation, installed on
// an application object our programs made.

#include "controls/PortugueseDialogTexts.h"
#include "controls/QtTranslation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

using namespace r209;

// Checks that message boxes and file dialogs show Portuguese texts in two ways: set on each dialog
// by PortugueseDialogTexts::apply, and looked up through what QtTranslation::install puts on the
// application object. QTest runs the slots in the order they are declared, and the installation is
// not undone afterwards. The test that installs therefore has to stay last, or the others would no
// longer show that apply works alone.
class QtTranslationTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before any translator is installed, as in a host's application.
    void messageBoxButtonsWithoutTranslator_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("OK");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("Cancelar");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("&Sim");
        QTest::newRow("No") << int(QMessageBox::No) << QStringLiteral("&Não");
    }
    void messageBoxButtonsWithoutTranslator()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        // The box holds all four buttons and each data row looks up its own. A new row needs its
        // button added here too, since button() returns null for one the box lacks.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Pergunta"), QStringLiteral("Texto"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        PortugueseDialogTexts::apply(box);
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
    }

    void fileDialogLabelsWithoutTranslator()
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        PortugueseDialogTexts::apply(dialog);
        QCOMPARE(dialog.labelText(QFileDialog::LookIn), QStringLiteral("Examinar:"));
        QCOMPARE(dialog.labelText(QFileDialog::FileName), QStringLiteral("Nome do arquivo:"));
        QCOMPARE(dialog.labelText(QFileDialog::FileType), QStringLiteral("Arquivos do tipo:"));
        QCOMPARE(dialog.labelText(QFileDialog::Accept), QStringLiteral("&Salvar"));
        QCOMPARE(dialog.labelText(QFileDialog::Reject), QStringLiteral("Cancelar"));
    }

    // Our own application object: Qt's standard buttons come translated.
    void standardButtonFromQtsTranslation()
    {
        QMessageBox before(QMessageBox::Question, QStringLiteral("Pergunta"), QStringLiteral("Texto"), QMessageBox::Cancel);
        // Still English at this point, so the Portuguese text below can only come from the
        // installation.
        QCOMPARE(before.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
        QVERIFY(QtTranslation::install(*qApp));
        QMessageBox after(QMessageBox::Question, QStringLiteral("Pergunta"), QStringLiteral("Texto"), QMessageBox::Cancel);
        // The mnemonic is dropped so that only the word counts: &Cancelar and Cancelar both pass.
        QCOMPARE(after.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    }
};

QTEST_MAIN(QtTranslationTest)
#include "tst_qttranslation.moc"
