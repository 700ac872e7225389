#include "LookupTestSupport.h"

#include "session/ConnectionParams.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

LookupDatabase::LookupDatabase()
{
    fixture.exec(QStringLiteral("CREATE TABLE zovek_fin.item_teste(codigo INTEGER, descricao TEXT, grupo TEXT, ativo INTEGER)"));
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
    for (const QVariantList &row : rows)
        fixture.exec(QStringLiteral("INSERT INTO zovek_fin.item_teste VALUES (?, ?, ?, ?)"), row);
    r209::DatabaseConnection &c = library.DBXConnection();
    c.setParam(r209::ConnectionParams::Database, fixture.folder());
    c.setParam(r209::ConnectionParams::UserName, FixtureDatabase::User);
    c.setParam(r209::ConnectionParams::Password, FixtureDatabase::Password);
}

void whenShown(QDialog &dialog, std::function<void()> steps)
{
    auto *timer = new QTimer(&dialog);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, &dialog, [timer, &dialog, steps = std::move(steps)] {
        if (!dialog.isVisible() || QApplication::activeModalWidget() != &dialog)
            return;
        timer->stop();
        timer->deleteLater();
        steps();
        if (dialog.isVisible())
            dialog.reject();
    });
    timer->start();
}

MessageBoxCatcher::MessageBoxCatcher()
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            texts.append(box->text());
            box->done(QMessageBox::Ok);
        }
    });
    m_timer.start();
}

void savePicture(QWidget &widget, const QString &name)
{
    const QString folder = QStringLiteral(R209_LOOKUP_PICTURE_FOLDER);
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
