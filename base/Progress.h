#pragma once

#include <QtGlobal>

#include <functional>

namespace r209 {

// How long work tells how far it has come, the same for every writer:
// called now and then with the work done and the work in all (0 while not
// known yet: pages still being laid out, say); returning false cancels.
using Progress = std::function<bool(qint64 done, qint64 total)>;

} // namespace r209
