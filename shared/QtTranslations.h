#pragma once

#include "shared/Edition.h"

class QTranslator;

namespace tolvex {

// Qt's own texts (context menus, file and print dialogs, standard buttons) in
// the edition's language: the Chinese edition loads Qt's Chinese catalogue
// from the system's Qt translations (Debian: qt6-translations-l10n). Returns
// the installed translator (owned by the application), or nullptr when the
// edition needs none or the catalogue is not installed.
QTranslator *installQtTranslations(Edition edition);

} // namespace tolvex
