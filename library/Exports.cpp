// The library's whole outside surface: five C functions. No exception ever
// crosses them; a failure returns non-zero and leaves its message for
// LibLastError.

#include "library/LoadedLibrary.h"
#include "session/Error.h"
#include "session/FolderPath.h"

#include <QByteArray>
#include <QString>
#include <exception>

#define R209_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QByteArray &lastError()
{
    static QByteArray message;
    return message;
}

template<typename Call>
int guardedCall(Call call)
{
    try {
        call();
        lastError().clear();
        return 0;
    } catch (const r209::Error &error) {
        lastError() = r209::FolderPath::shown(error.message()).toUtf8();
    } catch (const std::exception &error) {
        lastError() = QByteArray(error.what());
    } catch (...) {
        lastError() = QByteArrayLiteral("Erro desconhecido.");
    }
    if (lastError().isEmpty())
        lastError() = QByteArrayLiteral("Erro desconhecido.");
    return 1;
}

__attribute__((constructor)) void libraryLoaded()
{
    r209::LoadedLibrary::load();
}

__attribute__((destructor)) void libraryUnloaded()
{
    try {
        r209::LoadedLibrary::unload();
    } catch (...) {
    }
}

} // namespace

R209_EXPORT int DBSyncXE(const char *connectionText)
{
    return guardedCall([&] {
        r209::LoadedLibrary::instance().connect(QByteArrayView(connectionText ? connectionText : ""));
    });
}

R209_EXPORT int SetEmpresa(double codigoEmpresa)
{
    return guardedCall([&] { r209::LoadedLibrary::instance().setEmpresa(codigoEmpresa); });
}

R209_EXPORT int Ex_F_RRastreabilidadeExpedicao(int modal)
{
    // The modal flag is a byte: hosts pass whatever the rest of the register
    // holds, so only the low eight bits count (256 is modeless).
    return guardedCall([&] { r209::LoadedLibrary::instance().launchReport((modal & 0xFF) != 0); });
}

R209_EXPORT void LibExit(void)
{
    guardedCall([] {
        if (auto *library = r209::LoadedLibrary::loaded())
            library->exit();
    });
}

R209_EXPORT const char *LibLastError(void)
{
    return lastError().constData();
}
