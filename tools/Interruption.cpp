/*
 * Turns SIGINT, SIGTERM and SIGHUP into a C++ exception: the handler just stores the number, and
 * check(), called from ordinary code, throws it.
 */
#include "tools/Interruption.h"

#include <csignal>
#include <cstring>

namespace {

// Never goes back to 0, so each later check() throws again.
volatile std::sig_atomic_t receivedSignal = 0;

void noteSignal(int signal)
{
    // The default action is restored first; otherwise the raised signal would come back to this
    // handler.
    if (receivedSignal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    receivedSignal = signal;
}

} // namespace

Interruption::Interrupted::Interrupted(int signal)
    : r209::Error(QStringLiteral("Interrompido (SIG%1); o que estava sendo gravado foi descartado.")
                      .arg(QString::fromLatin1(sigabbrev_np(signal))))
    , m_signal(signal)
{
}

void Interruption::install()
{
    struct sigaction action{};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Calls in progress go on: the polls decide where the command stops.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int Interruption::received()
{
    return receivedSignal;
}

void Interruption::check()
{
    if (receivedSignal != 0)
        throw Interrupted(receivedSignal);
}
