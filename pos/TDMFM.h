#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace tolvex::pos {

// The till's data module: the server connection (the till's account set,
// online) and the local store (SysFile/Velko.db, always open after start-up).
class TDMFM
{
public:
    Connection conServer;
    Connection conClient;

    // The connection of the current mode: the server online, else the local store.
    Connection &current();
    // Target flag of the row helpers: 1 the server, anything else the local store.
    Connection &target(int flag);
};

TDMFM &dm();

} // namespace tolvex::pos
