/*
 * Puts the program's texts and Qt's own into the language of the edition. Two install functions
 * each serve one edition: the English one gets an AppTranslator that searches several catalogues,
 * the Chinese one gets Qt's catalogue with a few additions. Both need the application object to
 * exist first and make it the translator's parent. Separately, stored texts are matched and
 * translated when shown, and each StoredTextList enters its texts in one shared set that
 * storedTextListsHold() asks.
 */
#include "shared/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QSet>
#include <QTranslator>

#include <cstring>

namespace tolvex {

namespace {

// Qt's Chinese catalogue, plus the few texts of the file dialog that Qt 6
// asks for under a context the catalogue does not have yet (the kind column
// of the file list showed "Folder").
class QtChineseTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override
    {
        const QString own = QTranslator::translate(context, sourceText, disambiguation, n);
        // The catalogue's own answer wins, so an entry below stops mattering once Qt translates
        // it. Null pointers must not reach strcmp.
        if (!own.isEmpty() || !context || !sourceText)
            return own;
        struct Text { const char *context, *source, *chinese; };
        static const Text missing[] = {
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "File Folder", "文件夹"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
            {"QAbstractFileIconProvider", "File", "文件"},
            {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
            {"QAbstractFileIconProvider", "Alias", "别名"},
            {"QAbstractFileIconProvider", "Unknown", "未知"},
        };
        for (const Text &t : missing)
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
                return QString::fromUtf8(t.chinese);
        return own;
    }
};

} // namespace

AppTranslator::AppTranslator(QObject *parent)
    : QTranslator(parent)
{
}

AppTranslator::~AppTranslator() = default;

bool AppTranslator::addCatalogue(const QString &qmFile)
{
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(qmFile))
        return false;
    m_catalogues.push_back(std::move(catalogue));
    return true;
}

bool AppTranslator::setFallback(const QString &qmFile)
{
    // Loaded into a new object first, so a failed load keeps the earlier fallback.
    auto fallback = std::make_unique<QTranslator>();
    if (!fallback->load(qmFile))
        return false;
    m_fallback = std::move(fallback);
    return true;
}

bool AppTranslator::loadCompiledCatalogues()
{
    const QDir folder(QStringLiteral(":/i18n"));
    bool any = false;
    // The call stands left of || so that each catalogue is loaded even after one has succeeded.
    // The pattern leaves out fallback.qm, which is searched under a context of its own.
    for (const QString &name : folder.entryList({QStringLiteral("*_en.qm")}, QDir::Files, QDir::Name))
        any = addCatalogue(folder.filePath(name)) || any;
    any = setFallback(folder.filePath(QStringLiteral("fallback.qm"))) || any;
    return any;
}

QString AppTranslator::translate(const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    if (!sourceText)
        return {};
    // The first catalogue with an answer wins, in the order they were added.
    for (const auto &catalogue : m_catalogues) {
        const QString text = catalogue->translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty())
            return text;
    }
    // The caller's context is replaced here, so a text asked for under an unknown context is still
    // found by its source.
    if (m_fallback)
        return m_fallback->translate(kFallbackContext, sourceText, disambiguation, n);
    return {};
}

// The base class has nothing loaded itself and would report this translator as empty.
bool AppTranslator::isEmpty() const
{
    return m_catalogues.empty() && !m_fallback;
}

QTranslator *installAppTranslations(Edition edition)
{
    if (edition != Edition::English || !QCoreApplication::instance())
        return nullptr;
    auto *translator = new AppTranslator(QCoreApplication::instance());
    if (!translator->loadCompiledCatalogues()) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

QTranslator *installQtTranslations(Edition edition)
{
    if (edition != Edition::Chinese || !QCoreApplication::instance())
        return nullptr;
    auto *translator = new QtChineseTranslator(QCoreApplication::instance());
    // "qt" is the catalogue that gathers Qt's modules (qtbase, qtmultimedia, ...).
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

// A text of the list without a translation also comes back as stored, since
// QCoreApplication::translate returns the source text when no translator answers.
QString storedTextLabel(const char *context, std::span<const char *const> texts, const QString &stored)
{
    for (const char *text : texts)
        if (stored == QString::fromUtf8(text))
            return QCoreApplication::translate(context, text);
    return stored;
}

namespace {

// A function-local static, because StoredTextList objects at namespace scope in several source
// files fill it during start-up, in no fixed order between files.
QSet<QString> &declaredStoredTexts()
{
    static QSet<QString> texts;
    return texts;
}

} // namespace

// Keeps the context pointer and the span without copying, so the array and its literals must
// outlive the list.
StoredTextList::StoredTextList(const char *context, std::span<const char *const> texts)
    : m_context(context)
    , m_texts(texts)
{
    for (const char *text : texts)
        declaredStoredTexts().insert(QString::fromUtf8(text));
}

QStringList StoredTextList::texts() const
{
    QStringList out;
    for (const char *text : m_texts)
        out << QString::fromUtf8(text);
    return out;
}

bool storedTextListsHold(const QString &text) { return declaredStoredTexts().contains(text); }

} // namespace tolvex
