// A host program without any Qt application object of its own.
//   plain_host expect-open        the plug-in makes its own application and opens
//   plain_host expect-no-display  every entry point fails with a clear message
// Prints "OK" on success, the failure otherwise.

#include "FixtureDatabase.h"
#include "PluginHost.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool expectOpen = argc > 1 && std::strcmp(argv[1], "expect-open") == 0;
    FixtureDatabase db;
    const QByteArray text = db.connectionText(QStringLiteral("3"));
    int result = 0;
    QString error;
    {
        PluginHost host;
        if (!host.isLoaded()) {
            std::printf("FAIL load: %s\n", qPrintable(host.loadError()));
            return 1;
        }
        result = host.DBSyncXE(text.constData());
        error = host.lastError();
        if (result == 0)
            result = host.Ex_F_RRastreabilidadeExpedicao(0);
        if (result != 0)
            error = host.lastError();
        host.LibExit();
    }
    if (expectOpen && result == 0) {
        std::printf("OK\n");
        return 0;
    }
    if (!expectOpen && result != 0 && error.contains(QStringLiteral("Nenhuma tela disponível"))) {
        std::printf("OK\n");
        return 0;
    }
    std::printf("FAIL result %d: %s\n", result, qPrintable(error));
    return 1;
}
