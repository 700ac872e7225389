#include "tools/ToolOptions.h"

#include "session/Error.h"
#include "session/LibrarySettings.h"

#include <QFile>
#include <termios.h>
#include <unistd.h>
#include <cstdio>

using r209::Error;

ToolOptions::ToolOptions(const QStringList &arguments, const QSet<QString> &valueOptions, const QSet<QString> &flags)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(QStringLiteral("--"))) {
            m_positional.append(argument);
            continue;
        }
        const QString name = argument.mid(2);
        // Every command that logs on takes the demo logon of the settings file.
        if (flags.contains(name) || name == QStringLiteral("saved-logon")) {
            m_flags.insert(name);
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= arguments.size())
                throw Error(QStringLiteral("A opção --%1 precisa de um valor.").arg(name));
            m_values.insert(name, arguments[++i]);
        } else {
            throw Error(QStringLiteral("Opção desconhecida: %1").arg(argument));
        }
    }
}

QString ToolOptions::required(const QString &name) const
{
    if (!m_values.contains(name))
        throw Error(QStringLiteral("Falta a opção --%1.").arg(name));
    return m_values.value(name);
}

qint64 ToolOptions::integer(const QString &name, qint64 fallback) const
{
    if (!m_values.contains(name))
        return fallback;
    bool ok = false;
    const qint64 number = m_values.value(name).toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("A opção --%1 precisa de um número inteiro: \"%2\".").arg(name, m_values.value(name)));
    return number;
}

QString ToolOptions::user() const
{
    if (flag(QStringLiteral("saved-logon")))
        return r209::LibrarySettings::required(r209::LibrarySettings::DemoUserKey);
    return required(QStringLiteral("user"));
}

QString ToolOptions::password() const
{
    if (flag(QStringLiteral("saved-logon")))
        return r209::LibrarySettings::required(r209::LibrarySettings::DemoPasswordKey);
    if (m_values.contains(QStringLiteral("password")))
        return m_values.value(QStringLiteral("password"));
    const QByteArray fromEnvironment = qgetenv("R209_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    FILE *tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        throw Error(QStringLiteral("Senha não informada: use --password, R209_PASSWORD ou um terminal."));
    std::fputs("Senha: ", tty);
    std::fflush(tty);
    termios saved{};
    const int fd = fileno(tty);
    const bool canHide = tcgetattr(fd, &saved) == 0;
    if (canHide) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    char buffer[1024] = {};
    const bool read = std::fgets(buffer, sizeof buffer, tty) != nullptr;
    if (canHide)
        tcsetattr(fd, TCSAFLUSH, &saved);
    std::fputs("\n", tty);
    std::fclose(tty);
    if (!read)
        throw Error(QStringLiteral("Senha não informada."));
    QString password = QString::fromUtf8(buffer);
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
        password.chop(1);
    return password;
}
