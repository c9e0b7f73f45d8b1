/*
 * Keeps one static TillState; resetTill assigns over it, so references stay valid.
 */
#include "pos/TillState.h"

namespace tolvex::pos {

namespace {
TillState g_state;
}

TillState &till()
{
    return g_state;
}

void resetTill()
{
    g_state = TillState();
}

} // namespace tolvex::pos
