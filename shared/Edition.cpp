/*
 * Holds the process-wide edition, Chinese until setCurrentEdition() is called, and maps editions
 * to names, locales and metadata tables.
 */
#include "shared/Edition.h"

namespace tolvex {

namespace {
Edition g_edition = Edition::Chinese;
} // namespace

Edition currentEdition() { return g_edition; }
void setCurrentEdition(Edition edition) { g_edition = edition; }

const char *editionName(Edition edition) { return edition == Edition::English ? "English" : "Chinese"; }

QLocale editionLocale(Edition edition)
{
    return edition == Edition::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                       : QLocale(QLocale::Chinese, QLocale::China);
}

// Reads the edition at each call, so a name built before the edition is set lacks the E.
QString metadataTable(const QString &baseName)
{
    return currentEdition() == Edition::English ? baseName + QLatin1Char('E') : baseName;
}

} // namespace tolvex
