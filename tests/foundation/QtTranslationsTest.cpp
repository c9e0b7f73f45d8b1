/*
 * Checks how texts change language on three levels: Qt's own texts, the application's catalogues,
 * and the Python scripts that gather and check those catalogues. The helpers turn pairs of texts
 * into a translation file, compile it with lrelease and return the path of the catalogue, which an
 * AppTranslator then loads. The script tests run outside programs on sources written into
 * temporary folders and judge them by exit status and output. A translator installed in the
 * application affects every later lookup, so the tests that install one directly take it out again
 * and then check that the source text is back.
 */
#include "shared/QtTranslations.h"
#include "foundation/mainwindow/ui/TfrmAbout.h"
#include "shared/CardRoutines.h"
#include "shared/PersonTexts.h"
#include "shared/ReceiptLayouts.h"
#include "tests/foundation/EnglishEdition.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace tolvex;

// Goes from the untranslated state to the Chinese one and back, so a translation left over from
// elsewhere cannot make the middle part pass. The last check repeats the first after the
// translator is gone.
TEST(QtTranslations, ChineseEditionShowsQtsOwnTextsInChinese)
{
    // A text of Qt's standard buttons and of its file dialog.
    const char *cancel = "Cancel";
    // With no translator that knows the text, translate() returns the source text itself. This is
    // the state the later checks are compared with.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", cancel), QStringLiteral("Cancel"));
    // Qt's source texts are English already, so the English edition gets no translator, and null
    // is the expected answer here rather than a failure.
    EXPECT_EQ(installQtTranslations(Edition::English), nullptr);
    QTranslator *installed = installQtTranslations(Edition::Chinese);
    ASSERT_NE(installed, nullptr) << "Qt's Chinese translations (qt6-translations-l10n) are needed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", cancel), QStringLiteral("取消"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    // The file dialog's list names a folder's kind in Chinese too.
    QTemporaryDir dir;
    // The kind is asked while the translator is still installed. The temporary directory serves as
    // a folder that exists on whatever machine runs the test.
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("文件夹"));
    // The caller owns the returned translator: it is taken out of the application first and then
    // deleted, after which lookups give the source text again.
    QCoreApplication::removeTranslator(installed);
    delete installed;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", cancel), QStringLiteral("Cancel"));
}

namespace {

// Runs a program to its end: exit status and what it wrote.
std::pair<int, QString> runToEnd(const QString &program, const QStringList &arguments)
{
    // Errors and normal output are merged into one channel, so a single readAll() returns
    // everything and a failing script's error text appears in the test's message.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The limit is 60 seconds. waitForFinished() also returns false when the program could not be
    // started, so both cases give -1, a status the tests never expect.
    if (!process.waitForFinished(60000))
        return {-1, QStringLiteral("did not finish")};
    // After a crash exitCode() means nothing, so -1 stands in for it and cannot be mistaken for a
    // script's own 0 or 1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

QString writeFile(const QString &path, const QString &text)
{
    // Returns the path, or an empty string if the file cannot be opened. The file object is
    // destroyed on return, which flushes and closes the file, so a program started next reads the
    // full text.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(text.toUtf8());
    return path;
}

// A translation file of one context from (source, translation) pairs; an
// empty translation is left unfinished.
QString tsText(const char *context, const std::vector<std::pair<QString, QString>> &messages)
{
    // The source language is Chinese and the target English, the reverse of Qt's own catalogues.
    // The context name goes in unescaped, so it must hold no XML special characters, while the
    // messages are escaped below.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                  "<TS version=\"2.1\" language=\"en\" sourcelanguage=\"zh_CN\">\n<context>\n<name>")
        + QString::fromUtf8(context) + QStringLiteral("</name>\n");
    for (const auto &[source, translation] : messages) {
        // Escaping keeps characters such as & and < from breaking the XML. Placeholders such as %1
        // pass through unchanged.
        text += QStringLiteral("<message><source>") + source.toHtmlEscaped() + QStringLiteral("</source>");
        text += translation.isEmpty() ? QStringLiteral("<translation type=\"unfinished\"></translation>")
                                      : QStringLiteral("<translation>") + translation.toHtmlEscaped()
                    + QStringLiteral("</translation>");
        text += QStringLiteral("</message>\n");
    }
    return text + QStringLiteral("</context>\n</TS>\n");
}

// lrelease's catalogue of a translation file written into dir.
QString compiledCatalogue(const QTemporaryDir &dir, const QString &name, const QString &ts)
{
    // Both files lie in dir and disappear with it, so the caller keeps dir alive while it needs
    // them.
    const QString tsFile = writeFile(dir.filePath(name + QStringLiteral(".ts")), ts);
    const QString qmFile = dir.filePath(name + QStringLiteral(".qm"));
    const auto [rc, output] = runToEnd(QStringLiteral(TOLVEX_LRELEASE), {tsFile, QStringLiteral("-qm"), qmFile});
    // A fatal assertion is not allowed in a function that returns a value, so a failed run is only
    // recorded here and the path is returned all the same. The caller's assertion on loading then
    // ends the test.
    EXPECT_EQ(rc, 0) << output.toStdString();
    return qmFile;
}

} // namespace

// One source text gets three translations: one in each of two contexts and one in the fallback.
// The answer therefore shows which catalogue was used.
TEST(AppTranslations, AnswerByContextThenBySourceTextAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppTranslator translator;
    EXPECT_TRUE(translator.isEmpty());
    ASSERT_TRUE(translator.addCatalogue(compiledCatalogue(
        dir, QStringLiteral("a"), tsText("Bills", {{QStringLiteral("保存"), QStringLiteral("Save the Bill")}}))));
    ASSERT_TRUE(translator.addCatalogue(compiledCatalogue(
        dir, QStringLiteral("b"), tsText("Goods", {{QStringLiteral("保存"), QStringLiteral("Save the Goods")}}))));
    ASSERT_TRUE(translator.setFallback(compiledCatalogue(
        dir, QStringLiteral("any"),
        tsText(AppTranslator::kFallbackContext,
               {{QStringLiteral("保存"), QStringLiteral("Save")}, {QStringLiteral("第%1行"), QStringLiteral("Line %1")}}))));
    // A catalogue that cannot be loaded is reported by false, and the ones added before stay in
    // use, as the next check and the cases show.
    EXPECT_FALSE(translator.addCatalogue(dir.filePath(QStringLiteral("missing.qm"))));
    EXPECT_FALSE(translator.isEmpty());

    // The cases follow the order of lookup. 保存 under Bills gives the text of Bills, while under
    // SomeWrapper or no context it gives the fallback's Save. 第%1行 under Bills shows that a known
    // context lacking the text also falls back. 未翻译 is in no catalogue and gives an empty string.
    const struct
    {
        const char *context;
        const char *source;
        const char *expected; // empty: no translation, the source stays
    } cases[] = {
        {"Bills", "保存", "Save the Bill"},
        {"Goods", "保存", "Save the Goods"},
        {"SomeWrapper", "保存", "Save"},
        {nullptr, "保存", "Save"},
        {"Bills", "第%1行", "Line %1"},
        {"Bills", "未翻译", ""},
    };
    for (const auto &c : cases) {
        // A std::string must not be built from a null pointer, so the case without a context gets
        // a printable name.
        SCOPED_TRACE(std::string(c.context ? c.context : "(none)") + " " + c.source);
        EXPECT_EQ(translator.translate(c.context, c.source), QString::fromUtf8(c.expected));
    }
}

// The same window is built once without and once with the English translator, and the same lookup
// is made before and after, to show that the translator alone makes the difference.
TEST(AppTranslations, ChineseEditionLeavesTextsAloneAndEnglishEditionShowsEnglishWindows)
{
    const char *about = "关于";
    // The application's source texts are Chinese, so here it is the Chinese edition that needs no
    // translator and gets null.
    EXPECT_EQ(installAppTranslations(Edition::Chinese), nullptr);
    EXPECT_EQ(QCoreApplication::translate("tolvex::TfrmAbout", about), QString::fromUtf8(about));
    {
        TfrmAbout window(QStringLiteral("零售版"), QStringLiteral("1.0"));
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(about));
    }

    std::unique_ptr<QTranslator> english(installAppTranslations(Edition::English));
    ASSERT_NE(english, nullptr) << "the libraries' catalogues are compiled into the program";
    // Matches a single Han character anywhere in a text, so a half-translated text fails as well.
    // Full-width punctuation is not in this class and would pass.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    {
        // A new window is built after the translator is installed, because the first one took its
        // title without it.
        TfrmAbout window(QStringLiteral("Retail"), QStringLiteral("1.0"));
        window.show();
        // An empty title holds no Han character either and would pass the next check, so it is
        // ruled out first.
        EXPECT_FALSE(window.windowTitle().isEmpty());
        EXPECT_FALSE(window.windowTitle().contains(han)) << window.windowTitle().toStdString();
        EXPECT_FALSE(window.productText().contains(han)) << window.productText().toStdString();
    }
    // A text asked under another context than its own still finds its
    // translation, by its source text alone.
    const QString aboutElsewhere = QCoreApplication::translate("NoSuchContext", about);
    EXPECT_FALSE(aboutElsewhere.contains(han)) << aboutElsewhere.toStdString();
    // Deleting a QTranslator also removes it from the application, so no separate removal is
    // needed before the source text is expected back.
    english.reset();
    EXPECT_EQ(QCoreApplication::translate("tolvex::TfrmAbout", about), QString::fromUtf8(about));
}

// Runs the check script on a small source folder with one translation file per case. Every case
// but the first departs from a full translation in one point, so the exit status can be traced to
// that point.
TEST(TranslationCheck, FailsOnMissingUnfinishedChineseOrPlaceholderMismatchedTexts)
{
    const QString save = QStringLiteral("保存");
    const QString line = QStringLiteral("第%1行，共%2行");
    const QString table = QStringLiteral("未审核");
    // The fixture folder's sources: a tr() text, one with placeholders split
    // over two literals, and a text of a table outside tr().
    const QString source = QStringLiteral("#include <QObject>\n"
                                          "// \"注释\" is no text\n"
                                          "QString a() { return QObject::tr(\"保存\"); }\n"
                                          "QString b() { return QObject::tr(\"第%1行，\" \"共%2行\"); }\n"
                                          "static const char *const kinds[] = {\"\\u672a审核\"};\n");
    // Placeholders must match exactly. Line %1 lost %2, and Line %1 of %L2 fails too although %L2
    // takes the same argument, because L asks for the number in the locale's format.
    const struct
    {
        const char *name;
        std::vector<std::pair<QString, QString>> messages;
        int rc;
        QString listed; // a text the failure lists
    } cases[] = {
        {"all translated", {{save, QStringLiteral("Save")}, {line, QStringLiteral("Line %1 of %2")}, {table, QStringLiteral("Not Audited")}}, 0, {}},
        {"text missing", {{save, QStringLiteral("Save")}, {line, QStringLiteral("Line %1 of %2")}}, 1, table},
        {"unfinished", {{save, QString()}, {line, QStringLiteral("Line %1 of %2")}, {table, QStringLiteral("Not Audited")}}, 1, save},
        {"Chinese in the translation", {{save, QStringLiteral("Save 保存")}, {line, QStringLiteral("Line %1 of %2")}, {table, QStringLiteral("Not Audited")}}, 1, save},
        {"placeholder lost", {{save, QStringLiteral("Save")}, {line, QStringLiteral("Line %1")}, {table, QStringLiteral("Not Audited")}}, 1, line},
        {"placeholder changed", {{save, QStringLiteral("Save")}, {line, QStringLiteral("Line %1 of %L2")}, {table, QStringLiteral("Not Audited")}}, 1, line},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Creates src and src/tests in one call, as writeFile() does not create folders.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("src/tests")));
        writeFile(dir.filePath(QStringLiteral("src/Texts.cpp")), source);
        // Test sources are not the folder's texts.
        writeFile(dir.filePath(QStringLiteral("src/tests/T.cpp")), QStringLiteral("const char *t = \"测试\";\n"));
        // The translation file lies beside the source folder, not in it, and is handed to the
        // script by its own option.
        const QString ts = writeFile(dir.filePath(QStringLiteral("src_en.ts")), tsText("Texts", c.messages));
        const auto [rc, output] = runToEnd(QStringLiteral(TOLVEX_PYTHON),
                                           {QStringLiteral(TOLVEX_SOURCE_DIR "/scripts/i18n/check.py"),
                                            QStringLiteral("--folder"), dir.filePath(QStringLiteral("src")),
                                            QStringLiteral("--ts"), ts});
        EXPECT_EQ(rc, c.rc) << output.toStdString();
        // The passing case lists no text, so there is nothing to look for in its output.
        if (!c.listed.isEmpty()) {
            EXPECT_TRUE(output.contains(c.listed)) << output.toStdString();
        }
        // Neither 测试 nor 注释 has a translation in any case, so a script that gathered them would
        // list them here and would also fail the first case.
        EXPECT_FALSE(output.contains(QStringLiteral("测试"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("注释"))) << output.toStdString();
    }
}

// Runs the update script three times on the same folder, with the check script after each run:
// without a dictionary the check fails, with one it passes, and after a further run without it the
// check still passes. The resulting file is then compiled and queried the way the application does
// it.
TEST(TranslationUpdate, GathersEveryChineseTextKeepsTranslationsAndImportsDictionaries)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("src")));
    // One text lupdate finds, one of a table it cannot see, one only a
    // wrapper with its own context shows.
    writeFile(root.filePath(QStringLiteral("src/Texts.cpp")),
              QStringLiteral("#include <QCoreApplication>\n"
                             "static QString ownTr(const char *t) { return QCoreApplication::translate(\"Own\", t); }\n"
                             "QString a() { return QCoreApplication::translate(\"Texts\", \"保存\"); }\n"
                             "static const char *const kinds[] = {\"未审核\"};\n"
                             "QString b() { return ownTr(\"第%1行\"); }\n"));
    // Each line of the dictionary is a source text, a tab and its translation, with no context
    // given. One line is there for each of the three texts in the source.
    const QString dictionary = writeFile(root.filePath(QStringLiteral("d.tsv")),
                                         QStringLiteral("保存\tSave\n未审核\tNot Audited\n第%1行\tLine %1\n"));
    const QString python = QStringLiteral(TOLVEX_PYTHON);
    const QString update = QStringLiteral(TOLVEX_SOURCE_DIR "/scripts/i18n/update.py");
    const QString check = QStringLiteral(TOLVEX_SOURCE_DIR "/scripts/i18n/check.py");
    const QStringList common{QStringLiteral("--root"), root.path(), QStringLiteral("--lupdate"),
                             QStringLiteral(TOLVEX_LUPDATE)};
    const QStringList checkArgs{check, QStringLiteral("--root"), root.path(), QStringLiteral("src")};

    // These two names are not const because every later run assigns its status and output to them
    // through std::tie.
    auto [rc, output] = runToEnd(python, QStringList{update} + common + QStringList{QStringLiteral("src")});
    ASSERT_EQ(rc, 0) << output.toStdString();
    std::tie(rc, output) = runToEnd(python, checkArgs);
    // Shows that the check can fail on this folder, so its later success is due to the dictionary.
    EXPECT_EQ(rc, 1) << "nothing is translated yet: " << output.toStdString();

    std::tie(rc, output) = runToEnd(python, QStringList{update} + common
                                                + QStringList{QStringLiteral("src"), QStringLiteral("--dict"), dictionary});
    ASSERT_EQ(rc, 0) << output.toStdString();
    std::tie(rc, output) = runToEnd(python, checkArgs);
    EXPECT_EQ(rc, 0) << output.toStdString();

    // Again without the dictionary: nothing is lost or marked vanished.
    std::tie(rc, output) = runToEnd(python, QStringList{update} + common + QStringList{QStringLiteral("src")});
    ASSERT_EQ(rc, 0) << output.toStdString();
    std::tie(rc, output) = runToEnd(python, checkArgs);
    EXPECT_EQ(rc, 0) << output.toStdString();
    QFile ts(root.filePath(QStringLiteral("src/i18n/src_en.ts")));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ts.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<name>Texts</name>"))) << text.toStdString();
    // The wrapper's text under the wrapper's context, the table's under one of its own.
    EXPECT_TRUE(text.contains(QStringLiteral("<name>Own</name>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<name>SourceLiterals</name>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<translation>Not Audited</translation>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<translation>Line %1</translation>"))) << text.toStdString();
    // lupdate gives these marks to messages it no longer finds in the sources. The table's text,
    // which it cannot see, would be the first to get one on a repeated run.
    EXPECT_FALSE(text.contains(QStringLiteral("vanished"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("obsolete"))) << text.toStdString();

    // The folder's catalogue and the context-free one made of it answer
    // the wrapper's text under the wrapper's own context too.
    QTemporaryDir out;
    AppTranslator translator;
    // Compiles the text read back from the updated file, so the answers below come from what the
    // script wrote.
    ASSERT_TRUE(translator.addCatalogue(compiledCatalogue(out, QStringLiteral("src"), text)));
    const QString fallbackTs = out.filePath(QStringLiteral("fallback.ts"));
    // The output file comes first and the translation files to merge follow it.
    std::tie(rc, output) = runToEnd(python, {QStringLiteral(TOLVEX_SOURCE_DIR "/scripts/i18n/fallback.py"), fallbackTs,
                                             ts.fileName()});
    ASSERT_EQ(rc, 0) << output.toStdString();
    QFile fallback(fallbackTs);
    ASSERT_TRUE(fallback.open(QIODevice::ReadOnly));
    ASSERT_TRUE(translator.setFallback(compiledCatalogue(out, QStringLiteral("any"), QString::fromUtf8(fallback.readAll()))));
    EXPECT_EQ(translator.translate("Texts", "保存"), QStringLiteral("Save"));
    EXPECT_EQ(translator.translate("Own", "第%1行"), QStringLiteral("Line %1"));
    // 未审核 is stored under SourceLiterals, not under Own, so this answer can only come from the
    // fallback. The line before is answered by the context itself.
    EXPECT_EQ(translator.translate("Own", "未审核"), QStringLiteral("Not Audited"));
}

// The stored texts the windows show by their labels are known as such (the
// walks judge a cell that shows one as it is), and each comes back as its
// English label in the English edition; other texts are neither.
TEST(LastEnglishStoredTexts, DeclaredListsKnowTheirTextsAndLabelThemInEnglish)
{
    struct Case
    {
        QString stored;
        // A pointer to the label function lets card, sex, schooling and receipt texts share one
        // table and one loop.
        QString (*labelOf)(const QString &);
        // Null where only a difference from the stored text is checked and no exact label.
        const char *english;
    };
    const Case cases[] = {
        {cardtext::StoredValueCard, cardTextLabel, "Saving Card"},
        {cardtext::FixedDiscount, cardTextLabel, "User-define discount"},
        {QStringLiteral("女"), sexLabel, "Female"},
        {QStringLiteral("本科"), schoolingLabel, "Bachelor"},
        {receiptContents().first(), receiptContentLabel, nullptr},
    };
    // Runs before the English edition is set up, when each label function must return the stored
    // text unchanged.
    for (const Case &c : cases) {
        EXPECT_TRUE(storedTextListsHold(c.stored)) << c.stored.toStdString();
        EXPECT_EQ(c.labelOf(c.stored), c.stored) << "the Chinese edition shows the stored text";
    }
    // A text outside the lists and a null string must both be unknown. Otherwise the walks would
    // accept untranslated cells.
    EXPECT_FALSE(storedTextListsHold(QStringLiteral("王经理")));
    EXPECT_FALSE(storedTextListsHold(QString()));

    // Everything from here to the end of the test runs in the English edition. The table was
    // filled before, so c.stored keeps what the lists gave in the Chinese one.
    EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    for (const Case &c : cases) {
        const QString label = c.labelOf(c.stored);
        EXPECT_NE(label, c.stored);
        if (c.english)
            EXPECT_EQ(label, QString::fromUtf8(c.english));
    }
    // A text the label function does not know comes back as it is, even in English, so free text
    // in such a field is not lost.
    EXPECT_EQ(sexLabel(QStringLiteral("王经理")), QStringLiteral("王经理"));
}
