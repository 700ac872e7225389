#pragma once

#include <exception>

namespace r209 {

// Ends an event handler without a message: the handler guard swallows it.
// Used after the handler has already told the user what is wrong (and put the
// focus in the offending field), or when a click must simply have no effect.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "silent abort"; }
};

// Throws SilentAbort; reads better at the call site than a bare throw.
[[noreturn]] void abortSilently();

} // namespace r209
