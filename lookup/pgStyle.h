#pragma once

#include <QtGlobal>

namespace r209 {

// How a search dialog offers itself to the user.
enum pgStyle : quint8 {
    pgSingle = 0,     // browse and pick; no search panel
    pgWordSearch = 1, // browse, search by word and pick
};

} // namespace r209
