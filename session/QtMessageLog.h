#pragma once

#include <QString>

namespace r209 {

class NotificationLog;

// Qt's messages (the platform plug-in's, the database drivers', the runtime
// folder's) and the database server's notices, which come through them, are
// kept in the notification log: the host's stderr is not ours, and the
// tool's is read by other programs as one line of failure.
//
// A handler the host installed before us keeps receiving every message (the
// host chose where its messages go); only what Qt's default handler would
// print on stderr is logged instead, always after a time stamp. A fatal
// message is printed as well, as Qt ends the process after it. Host threads
// may log at any time, also while the library installs or restores: a
// route in use is never freed.
class QtMessageLog
{
public:
    // The log's file-name prefix. Plain text: the library logs while it
    // loads, before the static objects of other files are made.
    static constexpr char Prefix[] = "R209_";

    // From now on Qt's messages are appended to `log`. Installing again
    // while installed only changes the log.
    static void install(const NotificationLog &log);
    // Puts back the handler install() replaced; a handler someone installed
    // over ours since stays where it is.
    static void restore();
    static bool isInstalled();

    // The line a message becomes in the log: its kind, its category unless
    // it is the default one, and the text on one line.
    static QString lineFor(int type, const char *category, const QString &message);
};

} // namespace r209
