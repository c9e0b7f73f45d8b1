/*
 * Keeps one process-wide edition, Chinese until set, and appends "E" to metadata table names while
 * it is English.
 */
#include "foundation/Edition.h"

namespace tolvex {

namespace {
Edition g_edition = Edition::Chinese;
}

Edition currentEdition() { return g_edition; }
void setCurrentEdition(Edition edition) { g_edition = edition; }

QString metadataTable(const QString &baseName)
{
    return g_edition == Edition::English ? baseName + QLatin1Char('E') : baseName;
}

} // namespace tolvex
