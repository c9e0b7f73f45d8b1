/*
 * Holds the till's single data module, built on first use, and picks between its two connections.
 */
#include "pos/TDMFM.h"

#include "pos/TillState.h"

namespace tolvex::pos {

TDMFM &dm()
{
    static TDMFM module;
    return module;
}

Connection &TDMFM::current()
{
    return till().blnOnLine ? conServer : conClient;
}

Connection &TDMFM::target(int flag)
{
    return flag == 1 ? conServer : conClient;
}

} // namespace tolvex::pos
