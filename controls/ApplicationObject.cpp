#include "controls/ApplicationObject.h"

#include "controls/QtTranslation.h"
#include "controls/WindowPlatform.h"
#include "base/Error.h"

#include <QApplication>
#include <array>
#include <cstring>

namespace r209 {

namespace {

// argc and argv as Qt takes them: the program, then -platform and its entry.
// Plain arrays, so nothing here is destroyed at exit under an application
// object that may outlive static destruction.
struct Arguments
{
    std::array<char, 64> program{};
    std::array<char, 16> flag{};
    std::array<char, 512> platform{};
    std::array<char *, 4> argv{};
    int argc = 0;
};

Arguments &argumentsFor(const char *program, const QString &platform)
{
    static Arguments arguments;
    const QByteArray entry = platform.toLocal8Bit();
    if (std::size_t(entry.size()) >= arguments.platform.size())
        throw Error(QStringLiteral("Nome de plataforma gráfica longo demais: %1").arg(platform.left(80)));
    std::strncpy(arguments.program.data(), program, arguments.program.size() - 1);
    std::strncpy(arguments.flag.data(), "-platform", arguments.flag.size() - 1);
    std::copy(entry.begin(), entry.end(), arguments.platform.begin());
    arguments.platform[std::size_t(entry.size())] = '\0';
    arguments.argv = {arguments.program.data(), arguments.flag.data(), arguments.platform.data(), nullptr};
    arguments.argc = 3;
    return arguments;
}

} // namespace

QApplication *ApplicationObject::newForWindows(const char *program)
{
    Arguments &arguments = argumentsFor(program, WindowPlatform::choose());
    auto *application = new QApplication(arguments.argc, arguments.argv.data());
    // Without the translation files Qt's own texts stay in English; the
    // windows still open.
    QtTranslation::install(*application);
    return application;
}

QGuiApplication *ApplicationObject::newOffscreen(const char *program)
{
    Arguments &arguments = argumentsFor(program, QStringLiteral("offscreen"));
    return new QGuiApplication(arguments.argc, arguments.argv.data());
}

} // namespace r209
