#pragma once

#include <QString>

namespace tolvex {

// Placeholder until the run-time state lands.
struct Session
{
    QString strOrgDptNo;
};

Session &session();

} // namespace tolvex
