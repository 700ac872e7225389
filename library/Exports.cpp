// The library's whole outside surface: six C functions. No exception ever
// crosses them; a failure returns non-zero and leaves its message for
// LibLastError.

#include "library/LoadedLibrary.h"
#include "base/Error.h"

#include <QByteArray>
#include <QString>
#include <cstdlib>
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
        lastError() = error.message().toUtf8();
    } catch (const std::exception &error) {
        lastError() = QByteArray(error.what());
    } catch (...) {
        lastError() = QByteArrayLiteral("Erro desconhecido.");
    }
    if (lastError().isEmpty())
        lastError() = QByteArrayLiteral("Erro desconhecido.");
    return 1;
}

// The finaliser below runs on dlclose and at the process's exit alike. At
// exit it comes after every exit handler, among them the destructors of Qt's
// static objects; on dlclose it comes before this library's own exit
// handlers. One of those handlers therefore tells the two apart.
bool processExiting = false;

void noteProcessExit()
{
    processExiting = true;
    // Qt's static objects made before the start are destroyed after this,
    // and may still log.
    r209::LoadedLibrary::leaveAtProcessExit();
}

// The library starts on the first call of an entry point, not inside
// dlopen: the dynamic loader runs this file's start-up code before the static
// objects of the library's other files are made. A start that failed (no
// display) is tried again by the next call. The exit handler is registered
// after the start, so that it runs before the destructors of the static
// objects Qt made while starting.
r209::LoadedLibrary &started()
{
    static bool watchingExit = false;
    r209::LoadedLibrary::load();
    if (!watchingExit) {
        watchingExit = true;
        std::atexit(noteProcessExit);
    }
    return r209::LoadedLibrary::instance();
}

__attribute__((destructor)) void libraryUnloaded()
{
    try {
        if (!processExiting)
            r209::LoadedLibrary::unload();
    } catch (...) {
    }
}

} // namespace

R209_EXPORT int DBSyncXE(const char *connectionText)
{
    return guardedCall([&] {
        started().connect(QByteArrayView(connectionText ? connectionText : ""));
    });
}

R209_EXPORT int SetEmpresa(double codigoEmpresa)
{
    return guardedCall([&] { started().setEmpresa(codigoEmpresa); });
}

R209_EXPORT int Ex_F_RRastreabilidadeExpedicao(int modal)
{
    // The modal flag is a byte: hosts pass whatever the rest of the register
    // holds, so only the low eight bits count (256 is modeless).
    return guardedCall([&] { started().launchReport((modal & 0xFF) != 0); });
}

R209_EXPORT int Ex_F_RRastreioLote(int modal)
{
    // The same contract as the R209 form's launch: the low byte is the flag.
    return guardedCall([&] { started().launchLotTrace((modal & 0xFF) != 0); });
}

R209_EXPORT void LibExit(void)
{
    guardedCall([] { r209::LoadedLibrary::libExit(); });
}

R209_EXPORT const char *LibLastError(void)
{
    return lastError().constData();
}
