/*
 * Builds the database the search dialog tests work on and drives those dialogs while they run
 * modally. LookupDatabase creates and fills one table through the fixture, then logs the data
 * module on to it. SearchControls finds a dialog's controls by object name, and whenShown runs a
 * test's steps from inside the dialog's modal loop. The two line helpers at the end choose the SQL
 * that the current backend expects.
 */
#include "LookupTestSupport.h"

#include "session/ConnectionParams.h"
#include "base/Error.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

LookupDatabase::LookupDatabase()
{
    if (fixture.isServer()) {
        // An embedded table numbers its rows itself (rowid, 1 to 9 in the
        // order of the inserts below); a server table gets the same numbers
        // from a column of that name. Tables made after the install are
        // readable to the logins only when granted to the reading role.
        // The server prepares no schema statement: these run as they are.
        QSqlQuery ddl(fixture.admin());
        // The order matters: the grant names the table, so the table must exist first.
        for (const QString &sql : {QStringLiteral("CREATE TABLE zovek_fin.item_teste(codigo INTEGER, descricao TEXT, "
                                                  "grupo TEXT, ativo INTEGER, rowid BIGINT GENERATED ALWAYS AS IDENTITY)"),
                                   QStringLiteral("GRANT SELECT ON zovek_fin.item_teste TO %1").arg(fixture.readerRole())}) {
            if (!ddl.exec(sql))
                throw r209::Error(ddl.lastError().text() + QStringLiteral(" in ") + sql);
        }
    } else {
        fixture.exec(QStringLiteral("CREATE TABLE zovek_fin.item_teste(codigo INTEGER, descricao TEXT, grupo TEXT, ativo INTEGER)"));
    }
    const QList<QVariantList> rows{
        {1, QStringLiteral("Alcatra"), QStringLiteral("Bovino"), 1},
        {2, QStringLiteral("Picanha"), QStringLiteral("Bovino"), 1},
        {3, QStringLiteral("Cupim"), QStringLiteral("Bovino"), 0},
        {4, QStringLiteral("Lombo"), QStringLiteral("Suíno"), 1},
        {5, QStringLiteral("Pernil"), QStringLiteral("Suíno"), 0},
        {6, QStringLiteral("caça"), QStringLiteral("Outros"), 1},
        {7, QStringLiteral("Olho d'água"), QStringLiteral("Bovino"), 1},
        {8, QStringLiteral("ALCATRA ESPECIAL"), QStringLiteral("Bovino"), 1},
        {9, QVariant(QMetaType(QMetaType::QString)), QStringLiteral("Outros"), 0},
    };
    // The four values fill the first four columns, and the server numbers the fifth itself. Rows
    // go in one by one in list order, which keeps rowid equal to codigo; a reordered list would
    // break that.
    for (const QVariantList &row : rows)
        fixture.exec(QStringLiteral("INSERT INTO zovek_fin.item_teste VALUES (?, ?, ?, ?)"), row);
    fixture.logOn(library);
}

// The dialog keeps ownership, so the pointers are good only while it lives. A name that is not
// found leaves a null pointer.
SearchControls::SearchControls(QDialog &dialog, const QString &gridName)
    : fields(dialog.findChild<QComboBox *>(QStringLiteral("ComboBox1")))
    , operators(dialog.findChild<QComboBox *>(QStringLiteral("ComboBox2")))
    , word(dialog.findChild<QLineEdit *>(QStringLiteral("Word_Search")))
    , upper(dialog.findChild<QRadioButton *>(QStringLiteral("RadioMaiuscula")))
    , lower(dialog.findChild<QRadioButton *>(QStringLiteral("RadioMinuscula")))
    , identical(dialog.findChild<QRadioButton *>(QStringLiteral("RadioIdentico")))
    , grid(dialog.findChild<QTableView *>(gridName))
    , localiza(dialog.findChild<QToolButton *>(QStringLiteral("B_Localiza")))
    , ok(dialog.findChild<QToolButton *>(QStringLiteral("B_OK")))
    , cancel(dialog.findChild<QToolButton *>(QStringLiteral("B_Cancela")))
    , panel(dialog.findChild<QWidget *>(QStringLiteral("Panel1")))
{
}

// Call it before the dialog's exec(), which blocks the caller; the timer then fires inside that
// loop.
void whenShown(QDialog &dialog, std::function<void()> steps)
{
    auto *timer = new QTimer(&dialog);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, &dialog, [timer, &dialog, steps = std::move(steps)] {
        // The timer keeps firing until the dialog is visible and is itself the active modal
        // widget.
        if (!dialog.isVisible() || QApplication::activeModalWidget() != &dialog)
            return;
        // Stopped before the steps run: they may open a message box with its own event loop, where
        // a running timer could start them a second time.
        timer->stop();
        timer->deleteLater();
        steps();
        // A dialog the steps have already closed, for example with OK, keeps its result.
        if (dialog.isVisible())
            dialog.reject();
    });
    timer->start();
}

QString inlineViewEnd()
{
    return FixtureDatabase::currentBackend() == FixtureDatabase::Backend::Server ? QStringLiteral(") pesquisa")
                                                                                : QStringLiteral(")");
}

// On the server, NULLIF turns an empty text into null, so '' and null both give true for IS NULL
// and sort after "Lombo", which gives false. The cast lets number columns be compared with ''. The
// field name must hold no double quote, as none is doubled here.
QString orderingLine(const QString &field)
{
    const QString quoted = QLatin1Char('"') + field + QLatin1Char('"');
    if (FixtureDatabase::currentBackend() == FixtureDatabase::Backend::Server)
        return QStringLiteral("ORDER BY NULLIF(CAST(") + quoted + QStringLiteral(" AS TEXT), '') IS NULL, ") + quoted;
    return QStringLiteral("ORDER BY ") + quoted + QStringLiteral(" NULLS LAST");
}
