#include "shared/Edition.h"

namespace tolvex {

namespace {
Edition g_edition = Edition::Chinese;
} // namespace

// The edition is part of the run-time state of either program.
Edition currentEdition() { return g_edition; }
void setCurrentEdition(Edition edition) { g_edition = edition; }

QString metadataTable(const QString &baseName)
{
    return currentEdition() == Edition::English ? baseName + QLatin1Char('E') : baseName;
}

} // namespace tolvex
