/*
 * Loads Qt's own Chinese texts for the Chinese edition and installs them in the application, which
 * must exist by then; null means that nothing was installed.
 */
#include "foundation/session/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tolvex {

QTranslator *installQtTranslations(Edition edition)
{
    if (edition != Edition::Chinese || !QCoreApplication::instance())
        return nullptr;
    // The application is the parent and deletes the translator at its end, so callers must not.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // "qt" is the catalogue that gathers Qt's modules (qtbase, qtmultimedia, ...).
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace tolvex
