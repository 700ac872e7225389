#include "session/Error.h"
#include "session/LibrarySettings.h"
#include "tools/Commands.h"
#include "erpdb/DemoDatabase.h"
#include "tools/ToolOptions.h"

#include <QFileInfo>
#include <cstdio>

int runDbDemo(const QStringList &arguments)
{
    const ToolOptions options(arguments, {QStringLiteral("orders"), QStringLiteral("seed")});
    if (options.positional().size() != 1)
        throw r209::Error(QStringLiteral("Informe uma pasta: r209 db demo DIR [--orders N] [--seed S]."));
    r209::DemoDatabase::Options demo;
    const qint64 orders = options.integer(QStringLiteral("orders"), demo.orders);
    if (orders < 1 || orders > r209::DemoDatabase::MaxOrders)
        throw r209::Error(QStringLiteral("A opção --orders aceita de 1 a %1 pedidos: \"%2\".")
                              .arg(r209::DemoDatabase::MaxOrders)
                              .arg(orders));
    demo.orders = int(orders);
    demo.seed = quint64(options.integer(QStringLiteral("seed"), qint64(demo.seed)));
    const QString folder = options.positional().constFirst();
    demo.password = r209::LibrarySettings::randomText(
        20, QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789"));
    demo.rolePassword = r209::LibrarySettings::ensureRolePassword();
    const r209::DemoDatabase::Summary summary = r209::DemoDatabase::create(folder, demo);
    r209::LibrarySettings::setValue(r209::LibrarySettings::DemoUserKey, summary.user);
    r209::LibrarySettings::setValue(r209::LibrarySettings::DemoPasswordKey, demo.password);
    r209::LibrarySettings::setValue(r209::LibrarySettings::DemoDatabaseKey, QFileInfo(folder).absoluteFilePath());
    std::printf("Banco de demonstração criado em %s: %d pedidos, %d lotes expedidos, %d registros de quarteio.\n"
                "Usuário %s; a senha está em %s.\n",
                folder.toUtf8().constData(), summary.orders, summary.lotEntries, summary.quarterings,
                summary.user.toUtf8().constData(), r209::LibrarySettings::filePath().toUtf8().constData());
    return 0;
}
