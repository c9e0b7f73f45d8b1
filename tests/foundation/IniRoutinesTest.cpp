/*
 * Checks the scrambling of ini values, the reading and writing of ini entries, and some small
 * routines for paths, edition names, the system name and message boxes. The scrambling tests need
 * only strings and run EncodeIniText and DecodeIniText against each other in both directions. The
 * file test works in a temporary folder, and the message box test records requests through a
 * handler that it has to replace again at the end.
 */
#include "foundation/routines/IniRoutines.h"
#include "foundation/routines/Messages.h"
#include "platform/AppPaths.h"
#include "platform/ui/Messages.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// The characters 0x20 to 0x7E, 95 in all; the delete character 0x7F is left out.
QString printableAscii()
{
    QString all;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        all += QChar(c);
    return all;
}

TEST(IniTextScramblingTest, EveryPrintableCharacterRoundTripsAndChangesAlone)
{
    const QString plain = printableAscii();
    const QString scrambled = EncodeIniText(plain);
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_EQ(DecodeIniText(scrambled), plain);

    // A one-to-one mapping of the visible characters; the blank stays a blank
    // (ini values are trimmed, so a scrambled value must not gain one).
    QSet<QChar> seen;
    int unchanged = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar in = plain.at(i), out = scrambled.at(i);
        SCOPED_TRACE(in.toLatin1());
        // A character encoded alone gives the same result as inside the long text, so neither its
        // position nor its neighbours play a part.
        EXPECT_EQ(EncodeIniText(QString(in)), QString(out));
        EXPECT_EQ(DecodeIniText(QString(out)), QString(in));
        EXPECT_TRUE(out.unicode() >= 0x20 && out.unicode() < 0x7F);
        EXPECT_EQ(out == QLatin1Char(' '), in == QLatin1Char(' '));
        seen.insert(out);
        unchanged += in == out;
    }
    // As many different results as inputs means that no two characters share one, which decoding
    // relies on.
    EXPECT_EQ(seen.size(), plain.size());
    EXPECT_EQ(unchanged, 1); // only the blank

    // Decoding arbitrary text and encoding it again gives it back too.
    EXPECT_EQ(EncodeIniText(DecodeIniText(plain)), plain);
}

TEST(IniTextScramblingTest, TextsKeepLengthAndLeaveOtherCharactersAlone)
{
    const QString cases[] = {
        QString(),
        QStringLiteral("sa"),
        QStringLiteral("P@ss w0rd;=#[]\\\"'"),
        QStringLiteral("密码abc中文123"),
        QStringLiteral("tab\there\nnewline"),
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QString s = EncodeIniText(text);
        EXPECT_EQ(s.size(), text.size());
        EXPECT_EQ(DecodeIniText(s), text);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Blanks, control characters and anything above 0x7E pass through as they are, so
            // Chinese text and line breaks keep their place.
            if (text.at(i).unicode() > 0x7E || text.at(i).unicode() <= 0x20) {
                EXPECT_EQ(s.at(i), text.at(i));
            }
        }
    }
    EXPECT_NE(EncodeIniText(QStringLiteral("secret")), QStringLiteral("secret"));
}

TEST(IniRoutinesTest, ReadAndWriteThroughTheRoutines)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ConfigServer.ini"));
    // The file does not exist yet: a missing file reads as an empty value, not as an error.
    EXPECT_TRUE(ReadIniString(file, QStringLiteral("服务器配置"), QStringLiteral("服务器名")).isEmpty());

    QString error;
    ASSERT_TRUE(WriteIniString(file, QStringLiteral("服务器配置"), QStringLiteral("服务器名"), QStringLiteral("."), &error))
        << error.toStdString();
    EXPECT_EQ(ReadIniString(file, QStringLiteral("服务器配置"), QStringLiteral("服务器名")), QStringLiteral("."));

    // ConfigServer.ini is a file, so it cannot serve as a folder and the write has to fail.
    EXPECT_FALSE(WriteIniString(dir.filePath(QStringLiteral("ConfigServer.ini/x.ini")), QStringLiteral("a"),
                                QStringLiteral("b"), QStringLiteral("c"), &error));
    EXPECT_FALSE(error.isEmpty());

    // Names that could not be read back are refused with a reason, and the
    // file stays as it was.
    QFile f(file);
    // The bytes are kept so that the comparison at the end also catches a rewrite that changes
    // nothing but the layout.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // In an ini file "a=b" would be split at the equals sign, "[x" would look like a section, ";"
    // and "#" start notes, and "a]b" would end the section name early.
    const struct { const char *section; const char *key; } refused[] = {
        {"服务器配置", ""}, {"服务器配置", "a=b"}, {"服务器配置", "[x"}, {"服务器配置", "; note"},
        {"服务器配置", "#x"}, {"", "k"}, {"a]b", "k"},
    };
    for (const auto &r : refused) {
        // Cleared each time, so that a reason found afterwards belongs to this name and not to the
        // one before.
        error.clear();
        EXPECT_FALSE(WriteIniString(file, QString::fromUtf8(r.section), QString::fromUtf8(r.key), QStringLiteral("v"), &error))
            << r.section << " / " << r.key;
        EXPECT_FALSE(error.isEmpty()) << r.section << " / " << r.key;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(IniRoutinesTest, DataPathEditionNamesAndSystemName)
{
    EXPECT_EQ(GetSQLDataPath(), AppPaths::dataFolder() + QLatin1Char('/'));

    QSet<QString> names;
    // A number from 1 to 8 must replace the text, and the set proves that the eight names differ.
    for (int n = 1; n <= 8; ++n) {
        QString name = QStringLiteral("unchanged");
        GetEditionName(n, name);
        EXPECT_NE(name, QStringLiteral("unchanged")) << n;
        EXPECT_FALSE(name.isEmpty());
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 8);
    // 0 and 9 lie just outside the range; there the caller's text stays untouched.
    for (int n : {0, 9, -1, 100}) {
        QString name = QStringLiteral("unchanged");
        GetEditionName(n, name);
        EXPECT_EQ(name, QStringLiteral("unchanged")) << n;
    }

    EXPECT_FALSE(GetWindowsVersion().isEmpty());
    EXPECT_FALSE(IsWindowsXp(GetWindowsVersion()));
    EXPECT_TRUE(IsWindowsXp(QStringLiteral("Windows Xp")));
    // The comparison is exact, so the spelling with a capital P does not count.
    EXPECT_FALSE(IsWindowsXp(QStringLiteral("Windows XP")));
}

TEST(MessageBoxesTest, TitlesIconAndButton)
{
    std::vector<MessageRequest> shown;
    const MessageHandler previous = setMessageHandler([&](const MessageRequest &r) {
        shown.push_back(r);
        return MessageResult::Ok;
    });
    ShowErrorMsg(QStringLiteral("存取数据库错误！"));
    ShowHintMsg(QStringLiteral("没有可导出的数据"));
    ShowWarnMsg(QStringLiteral("注意"));
    // The handler refers to the local list, so it must be gone before this test returns.
    setMessageHandler(previous);

    ASSERT_EQ(shown.size(), 3u);
    const char *titles[] = {"错误！", "提示！", "警告！"};
    const char *texts[] = {"存取数据库错误！", "没有可导出的数据", "注意"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].title.toStdString(), titles[i]);
        EXPECT_EQ(shown[i].text.toStdString(), texts[i]);
        // The three kinds differ in their title alone; even the error box carries the information
        // icon.
        EXPECT_EQ(shown[i].icon, MessageIcon::Information);
        EXPECT_EQ(shown[i].buttons, MessageButtons::Ok);
    }
}

} // namespace
