#pragma once

#include "platform/db/Connection.h"

namespace tolvex {

// The back office's data module: the connection of the open account set
// (`PADOConnetion1`) and the catalogue connection. Both live for the whole run;
// the account-set connection is replaced only when a new choice is complete.
class TDMFM
{
public:
    static TDMFM &instance();

    Connection &PADOConnetion1() { return *m_account; }
    Connection &catalogue() { return *m_catalogue; }

    // Makes `conn` the open account set's connection (after a completed choice).
    void adoptAccountConnection(std::unique_ptr<Connection> conn);
    void adoptCatalogueConnection(std::unique_ptr<Connection> conn);
    // Closes both connections (program end, tests).
    void closeAll();

private:
    TDMFM();
    std::unique_ptr<Connection> m_account;
    std::unique_ptr<Connection> m_catalogue;
};

// Shorthand for the open account set's connection.
inline Connection &mainConnection() { return TDMFM::instance().PADOConnetion1(); }

} // namespace tolvex
