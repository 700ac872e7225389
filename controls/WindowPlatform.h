#pragma once

#include <QString>
#include <QStringList>

namespace r209 {

// Which of Qt's platforms can open windows here. Qt aborts the whole process
// when the platform it tries cannot start (no X server behind DISPLAY, a
// platform that is not installed), so the choice is made and checked before
// any application object exists: the same list Qt would try (QT_QPA_PLATFORM,
// else the session's platform), each entry checked the way its plug-in would
// connect.
class WindowPlatform
{
public:
    // The first entry of the list that can open windows, as Qt takes it with
    // -platform (arguments after ':' kept). Throws r209::Error with one
    // Portuguese line that names why none can.
    static QString choose();

    // The entries Qt would try, in its order.
    static QStringList candidates();

    // Why `entry` cannot open windows here; empty when it can.
    static QString whyNot(const QString &entry);
};

} // namespace r209
