#pragma once

#include "base/Error.h"

#include <QString>
#include <functional>

// The message of the r209::Error that `call` throws; empty when it throws none.
inline QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const r209::Error &error) {
        return error.message();
    }
    return {};
}
