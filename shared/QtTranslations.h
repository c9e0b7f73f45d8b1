#pragma once

#include "shared/Edition.h"

#include <QStringList>
#include <QTranslator>

#include <memory>
#include <span>
#include <vector>

namespace tolvex {

// The English edition's texts. The sources are Chinese; each library carries
// its English catalogue as ":/i18n/<top>_en.qm", and ":/i18n/fallback.qm"
// holds every translation under the one context kFallbackContext. A text is
// answered by the catalogues under its own context first, then by its
// source text alone (a wrapper of a file may pass a context of its own).
class AppTranslator : public QTranslator
{
public:
    static constexpr const char *kFallbackContext = "AnyContext";

    explicit AppTranslator(QObject *parent = nullptr);
    ~AppTranslator() override;

    // A library's catalogue; false when the file cannot be read.
    bool addCatalogue(const QString &qmFile);
    // The context-free catalogue; false when the file cannot be read.
    bool setFallback(const QString &qmFile);
    // Every catalogue compiled into the program (":/i18n/"); false when
    // there is none.
    bool loadCompiledCatalogues();

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    std::vector<std::unique_ptr<QTranslator>> m_catalogues;
    std::unique_ptr<QTranslator> m_fallback;
};

// The program's own texts in the edition's language: the English edition
// installs one AppTranslator with the compiled catalogues; the Chinese
// edition needs none (the sources are Chinese). Returns the installed
// translator (owned by the application), or nullptr.
QTranslator *installAppTranslations(Edition edition);

// Qt's own texts (context menus, file and print dialogs, standard buttons) in
// the edition's language: the Chinese edition loads Qt's Chinese catalogue
// from the system's Qt translations (Debian: qt6-translations-l10n). Returns
// the installed translator (owned by the application), or nullptr when the
// edition needs none or the catalogue is not installed.
QTranslator *installQtTranslations(Edition edition);

// How a stored text is shown: the data keep the same (Chinese) texts in both
// editions, and each window shows them in its edition's language. `texts` are
// the stored texts, marked with QT_TRANSLATE_NOOP under `context`; a stored
// text among them comes back translated, any other text as it is.
QString storedTextLabel(const char *context, std::span<const char *const> texts, const QString &stored);

// One list of stored texts that windows show by their labels. Each list is
// declared once, at namespace scope, and known to storedTextListsHold(), so
// that a check can tell a stored text shown as it is stored.
class StoredTextList
{
public:
    StoredTextList(const char *context, std::span<const char *const> texts);
    StoredTextList(const StoredTextList &) = delete;
    StoredTextList &operator=(const StoredTextList &) = delete;

    // The label of a stored text of the list; any other text as it is.
    QString label(const QString &stored) const { return storedTextLabel(m_context, m_texts, stored); }
    // The stored texts, in the list's order.
    QStringList texts() const;

private:
    const char *m_context;
    std::span<const char *const> m_texts;
};

// Whether `text` is a stored text of a declared StoredTextList: a window
// showing it as it is shows a stored text without its label.
bool storedTextListsHold(const QString &text);

} // namespace tolvex
