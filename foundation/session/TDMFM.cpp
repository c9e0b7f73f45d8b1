#include "foundation/session/TDMFM.h"

namespace tolvex {

TDMFM::TDMFM() : m_account(std::make_unique<Connection>()), m_catalogue(std::make_unique<Connection>()) {}

TDMFM &TDMFM::instance()
{
    // Never destroyed: connections are closed by closeAll() before the
    // application object goes away.
    static TDMFM *dm = new TDMFM;
    return *dm;
}

void TDMFM::adoptAccountConnection(std::unique_ptr<Connection> conn)
{
    m_account = conn ? std::move(conn) : std::make_unique<Connection>();
}

void TDMFM::adoptCatalogueConnection(std::unique_ptr<Connection> conn)
{
    m_catalogue = conn ? std::move(conn) : std::make_unique<Connection>();
}

void TDMFM::closeAll()
{
    m_account->close();
    m_catalogue->close();
}

} // namespace tolvex
