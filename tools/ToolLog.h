#pragma once

#include "session/NotificationLog.h"

// Where the r209 tool keeps Qt's messages: a notification log in its
// configuration folder, since the program's own folder (where a host's log
// goes) is not its user's to write in.
class ToolLog
{
public:
    static r209::NotificationLog notificationLog();
};
