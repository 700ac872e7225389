#pragma once

#include "base/Error.h"

// SIGINT, SIGTERM and SIGHUP while a command runs. The handler only notes
// the signal; the long steps (rows written, pages laid out, demo orders
// made) poll it and unwind by throwing Interrupted, so what the command
// was making (temporary files and folders) is removed by the cleanup that
// also serves a failure. A second signal ends the process at once.
class Interruption
{
public:
    // The exception the polls throw; main() exits with 128 + signal.
    class Interrupted : public r209::Error
    {
    public:
        explicit Interrupted(int signal);
        int signal() const { return m_signal; }

    private:
        int m_signal;
    };

    // By the commands that poll; the others (windows) keep the default end.
    static void install();
    // The signal received, 0 while none.
    static int received();
    // Throws Interrupted when a signal was received.
    static void check();
};
