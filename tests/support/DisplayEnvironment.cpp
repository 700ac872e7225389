/*
 * Copies the test's own environment and applies the changes in order, so of two changes to one
 * name the later wins.
 */
#include "DisplayEnvironment.h"

QProcessEnvironment environmentWith(const QStringList &changes)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &change : changes) {
        const QString name = change.section(QLatin1Char('='), 0, 0);
        // Taken up to the end of the text, so a value may contain the sign itself: A=b=c sets A to
        // b=c.
        const QString value = change.section(QLatin1Char('='), 1);
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    return env;
}

const QStringList NoDisplayAtAll{QStringLiteral("QT_QPA_PLATFORM="), QStringLiteral("DISPLAY="),
                                 QStringLiteral("WAYLAND_DISPLAY="), QStringLiteral("XDG_SESSION_TYPE=")};
