#include "foundation/session/Edition.h"

#include "foundation/session/Session.h"

namespace tolvex {

// The edition is part of the run-time state (Session::edition).
Edition currentEdition() { return session().edition; }
void setCurrentEdition(Edition edition) { session().edition = edition; }

QString metadataTable(const QString &baseName)
{
    return currentEdition() == Edition::English ? baseName + QLatin1Char('E') : baseName;
}

} // namespace tolvex
