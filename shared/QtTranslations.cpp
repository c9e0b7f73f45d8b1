#include "shared/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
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

} // namespace tolvex
