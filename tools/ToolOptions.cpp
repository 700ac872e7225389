/*
 * Splits the command line into values, flags and positional words, then answers typed questions
 * about them. Parsing throws on an unknown name or a missing value, while the form of a number or
 * date is checked when a command asks for it, so a bad one is reported only then. user() and
 * password() choose among the saved logon, the typed options and the server URI in --db;
 * password() goes on to the environment and the terminal.
 */
#include "tools/ToolOptions.h"

#include "base/Error.h"
#include "erpdb/PostgresConnectionText.h"
#include "tools/DemoLogons.h"

#include <QFile>
#include <QRegularExpression>
#include <termios.h>
#include <unistd.h>
#include <cstdio>
#include <limits>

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
            // The next word is taken whatever it looks like, so a value may itself begin with
            // dashes. The increment also makes the next line read the same word. With --lot A
            // --lot B, value() gives B and values() gives A, B.
            m_values.insert(name, arguments[++i]);
            m_repeated[name].append(arguments[i]);
        } else {
            throw Error(QStringLiteral("Opção desconhecida: %1").arg(argument));
        }
    }
    // The saved logon is a whole logon: mixing it with a typed one would
    // silently drop one of the two.
    if (m_flags.contains(QStringLiteral("saved-logon"))
        && (m_values.contains(QStringLiteral("user")) || m_values.contains(QStringLiteral("password"))))
        throw Error(QStringLiteral("Use --saved-logon ou --user/--password, não os dois."));
}

QString ToolOptions::required(const QString &name) const
{
    if (!m_values.contains(name))
        throw Error(QStringLiteral("Falta a opção --%1.").arg(name));
    return m_values.value(name);
}

qint64 ToolOptions::integer(const QString &name, qint64 fallback, qint64 low, qint64 high) const
{
    if (!m_values.contains(name))
        return fallback;
    const QString text = m_values.value(name);
    // Digits with an optional minus sign only: toLongLong would also take
    // "+5", blanks around the number and a leading "0x" never written here.
    static const QRegularExpression shape(QStringLiteral("^-?[0-9]{1,19}$"));
    // Nineteen digits can still overflow: 9999999999999999999 fits the pattern, but toLongLong
    // clears ok, since the largest qint64 is 9223372036854775807.
    bool ok = shape.match(text).hasMatch();
    const qint64 number = ok ? text.toLongLong(&ok) : 0;
    if (!ok || number < low || number > high)
        throw Error(QStringLiteral("A opção --%1 precisa de um número inteiro de %2 a %3: \"%4\".")
                        .arg(name)
                        .arg(low)
                        .arg(high)
                        .arg(text));
    return number;
}

qint64 ToolOptions::code(const QString &name, qint64 fallback) const
{
    if (!m_values.contains(name))
        return fallback;
    const QString text = m_values.value(name);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    // Ten digits always fit a qint64, so the conversion cannot overflow; 2147483648 is then
    // refused by the range test, and -1 stands for text of the wrong form.
    const qint64 number = digits.match(text).hasMatch() ? text.toLongLong() : -1;
    if (number < 0 || number > std::numeric_limits<qint32>::max())
        throw Error(QStringLiteral("A opção --%1 precisa de um número inteiro de 0 a %2: \"%3\".")
                        .arg(name)
                        .arg(std::numeric_limits<qint32>::max())
                        .arg(text));
    return number;
}

QDate ToolOptions::date(const QString &name) const
{
    const QString text = required(name);
    // Exactly two, two and four digits: QDate would also take a signed year.
    static const QRegularExpression shape(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    // 31/02/2024 has the right form but is no calendar day, so fromString returns an invalid date
    // and the option is refused.
    const QDate day = shape.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("dd/MM/yyyy")) : QDate();
    if (!day.isValid() || day.year() < 1)
        throw Error(QStringLiteral("A opção --%1 precisa de uma data DD/MM/AAAA: \"%2\".").arg(name, text));
    return day;
}

bool ToolOptions::logonFromUri() const
{
    const QString db = value(QStringLiteral("db"));
    // parse() runs only once db is known to name a server and no other logon was given.
    return r209::PostgresConnectionText::namesServer(db) && !has(QStringLiteral("user")) && !flag(QStringLiteral("saved-logon"))
        && !r209::PostgresConnectionText::parse(db).user().isEmpty();
}

QString ToolOptions::user() const
{
    if (flag(QStringLiteral("saved-logon")))
        return r209::DemoLogons::find(value(QStringLiteral("db"))).user;
    if (logonFromUri())
        return r209::PostgresConnectionText::parse(value(QStringLiteral("db"))).user();
    return required(QStringLiteral("user"));
}

QString ToolOptions::password() const
{
    if (flag(QStringLiteral("saved-logon")))
        return r209::DemoLogons::find(value(QStringLiteral("db"))).password;
    // Presence decides, not content: --password with an empty value is returned as it is and
    // nothing is asked.
    if (m_values.contains(QStringLiteral("password")))
        return m_values.value(QStringLiteral("password"));
    if (logonFromUri()) {
        const QString inUri = r209::PostgresConnectionText::parse(value(QStringLiteral("db"))).password();
        if (!inUri.isEmpty())
            return inUri;
    }
    const QByteArray fromEnvironment = qgetenv("R209_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    // /dev/tty is the controlling terminal, so the question can be asked even with stdin and
    // stdout redirected.
    FILE *tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        throw Error(QStringLiteral("Senha não informada: use --password, R209_PASSWORD ou um terminal."));
    std::fputs("Senha: ", tty);
    // The prompt has no line end to push it out, and a stream open both ways needs a flush between
    // writing and reading.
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
    // The terminal gets its echo back before the check below can throw.
    if (canHide)
        tcsetattr(fd, TCSAFLUSH, &saved);
    std::fputs("\n", tty);
    std::fclose(tty);
    if (!read)
        throw Error(QStringLiteral("Senha não informada."));
    // fgets keeps the line end, which is no part of the password; blanks stay. An empty line gives
    // an empty password, while end of input has thrown above.
    QString password = QString::fromUtf8(buffer);
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
        password.chop(1);
    return password;
}
