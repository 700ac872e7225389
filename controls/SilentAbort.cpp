/*
 * Unwinds the calling handler by throwing, so the call never returns.
 */
#include "controls/SilentAbort.h"

namespace r209 {

void abortSilently()
{
    throw SilentAbort();
}

} // namespace r209
