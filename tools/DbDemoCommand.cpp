#include "erpdb/DemoDatabase.h"
#include "erpdb/PostgresInstaller.h"
#include "erpdb/PostgresConnectionText.h"
#include "tools/DemoLogons.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "tools/Commands.h"
#include "base/EscapedText.h"
#include "tools/Interruption.h"
#include "tools/ToolOptions.h"

#include <QTemporaryDir>
#include <cstdio>
#include <limits>

int runDbDemo(const QStringList &arguments)
{
    Interruption::install();
    const ToolOptions options(arguments, {QStringLiteral("orders"), QStringLiteral("seed")});
    if (options.positional().size() != 1)
        throw r209::Error(QStringLiteral("Informe uma pasta ou um servidor: r209 db demo DIR|URL [--orders N] [--seed S]."));
    r209::DemoDatabase::Options demo;
    demo.orders = int(options.integer(QStringLiteral("orders"), demo.orders, 1, r209::DemoDatabase::MaxOrders));
    // The seed is the whole state of the demo's random numbers: a negative
    // one would silently become a huge unsigned seed.
    demo.seed = quint64(options.integer(QStringLiteral("seed"), qint64(demo.seed), 0, std::numeric_limits<qint64>::max()));
    const QString target = options.positional().constFirst();
    demo.password = r209::LibrarySettings::randomText(
        20, QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789"));
    // Stopped between orders; the half-made database goes with the failure.
    demo.poll = Interruption::check;
    r209::DemoDatabase::Summary summary;
    QString shownTarget;
    if (r209::PostgresConnectionText::namesServer(target)) {
        // The same data as for a folder: made in a private temporary folder,
        // then copied to the server in bulk, in the installing transaction.
        // A text libpq cannot read is refused before the demo is made.
        r209::PostgresConnectionText::parse(target);
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw r209::Error(QStringLiteral("Não foi possível criar uma pasta temporária."));
        const QString folder = scratch.filePath(QStringLiteral("demo"));
        // The server makes its own role secret; the scratch folder's is never used.
        demo.rolePassword = r209::LibrarySettings::randomText(29, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
        summary = r209::DemoDatabase::create(folder, demo);
        Interruption::check();
        // The demo login belongs to the whole server and each demo gives it a
        // new password: the install and the saved logons change together,
        // so that two demos at once leave the password the server has.
        QString reached;
        r209::LibrarySettings::locked([&] {
            reached = r209::PostgresInstaller::createWithData(target, summary.user, demo.password, folder,
                                                              &r209::LibrarySettings::setRoleSecret);
            r209::DemoLogons::save(target, summary.user, demo.password);
        });
        shownTarget = QStringLiteral("no servidor PostgreSQL (%1)").arg(reached);
    } else {
        demo.rolePassword = r209::LibrarySettings::ensureRolePassword();
        summary = r209::DemoDatabase::create(target, demo);
        shownTarget = QStringLiteral("em ") + r209::EscapedText::of(target);
        // Kept for this database: a demo made later elsewhere leaves it usable.
        r209::DemoLogons::save(target, summary.user, demo.password);
    }
    std::printf("Banco de demonstração criado %s: %d pedidos, %d lotes expedidos, %d registros de quarteio.\n"
                "Usuário %s; a senha está em %s.\n",
                shownTarget.toUtf8().constData(), summary.orders, summary.lotEntries, summary.quarterings,
                summary.user.toUtf8().constData(), r209::LibrarySettings::filePath().toUtf8().constData());
    return 0;
}
