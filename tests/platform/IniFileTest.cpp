/*
 * Checks reading and writing of INI settings against real files, comparing exact bytes where
 * layout matters. The fixture gives each test its own temporary folder, and raw bytes are written
 * and read around IniFile so that its own decoding cannot mask a mistake. The static read and
 * write work on a path in one call, while an IniFile object keeps the loaded content and can be
 * asked about encoding, damaged lines and sections. The common rule is that changing one key
 * leaves the other lines as they were, apart from the conversion of a GBK file to UTF-8.
 */
#include "platform/settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tolvex::IniFile;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so the folder starts empty and is
    // removed with its files when the test ends.
    QTemporaryDir dir;
    QString path(const QString &name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    // Opening with WriteOnly truncates, so a second call replaces the earlier content. The ASSERT
    // leaves only this helper, not the test that called it.
    void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readBytes(const QString &file)
    {
        // EXPECT is used here because ASSERT works only in functions that return void.
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(IniFileTest, ChineseSectionAndKeyNamesRoundTripAsWritten)
{
    QString error;
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("服务器配置"), QStringLiteral("服务器名"),
                               QStringLiteral("db.example:5432"), &error)) << error.toStdString();
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("服务器配置"), QStringLiteral("管理员名"),
                               QStringLiteral("管理员"), &error));
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"),
                               QStringLiteral("True"), &error));

    // The exact text also fixes the layout of a new file: LF line ends, no blanks around the
    // equals sign and one empty line before a further section.
    EXPECT_EQ(QString::fromUtf8(readBytes(path())),
              QStringLiteral("[服务器配置]\n服务器名=db.example:5432\n管理员名=管理员\n\n[MainForm]\nMainShowFlag=True\n"));
    EXPECT_EQ(IniFile::read(path(), QStringLiteral("服务器配置"), QStringLiteral("服务器名")),
              QStringLiteral("db.example:5432"));
    EXPECT_EQ(IniFile::read(path(), QStringLiteral("服务器配置"), QStringLiteral("管理员名")), QStringLiteral("管理员"));
}

TEST_F(IniFileTest, LookUpIgnoresCaseAndRewritingKeepsTheWrittenCase)
{
    writeBytes(path(), "[SysSet]\nServerName=alpha\n");
    EXPECT_EQ(IniFile::read(path(), QStringLiteral("sysset"), QStringLiteral("SERVERNAME")), QStringLiteral("alpha"));

    // Neither spelling matches the file, yet the existing section and key must be found. A
    // case-sensitive search would append a second [SYSSET] section, and the byte comparison below
    // would fail.
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("SYSSET"), QStringLiteral("servername"), QStringLiteral("beta")));
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("sysSet"), QStringLiteral("NewKey"), QStringLiteral("x")));
    EXPECT_EQ(readBytes(path()), QByteArray("[SysSet]\nServerName=beta\nNewKey=x\n"));

    IniFile ini(path());
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("SysSet")});
    EXPECT_EQ(ini.keys(QStringLiteral("SYSSET")), (QStringList{QStringLiteral("ServerName"), QStringLiteral("NewKey")}));
}

TEST_F(IniFileTest, WritingOneKeyKeepsCommentsOrderAndLineEndings)
{
    // The layout is deliberately uneven: CRLF line ends, blanks around one equals sign, a comment
    // inside a section and another just before the next header. A file rebuilt from parsed keys
    // and values would lose these details.
    const QByteArray before = "; settings of the till\r\n"
                              "[A]\r\n"
                              "one = 1\r\n"
                              "# note inside A\r\n"
                              "two=2\r\n"
                              "\r\n"
                              "; comment before B\r\n"
                              "[B]\r\n"
                              "x=y\r\n";
    writeBytes(path(), before);

    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("A"), QStringLiteral("two"), QStringLiteral("22")));
    // The new key goes after the last key of A, not at the end of the section's text. Placed after
    // the empty line, it would separate the comment from the [B] it introduces.
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("A"), QStringLiteral("three"), QStringLiteral("3")));
    // Outer blanks are dropped on writing and inner ones are kept, so the line becomes x=spaced
    // value.
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("  spaced value  ")));

    EXPECT_EQ(readBytes(path()), QByteArray("; settings of the till\r\n"
                                            "[A]\r\n"
                                            "one = 1\r\n"
                                            "# note inside A\r\n"
                                            "two=22\r\n"
                                            "three=3\r\n"
                                            "\r\n"
                                            "; comment before B\r\n"
                                            "[B]\r\n"
                                            "x=spaced value\r\n"));
    EXPECT_EQ(IniFile::read(path(), QStringLiteral("A"), QStringLiteral("one")), QStringLiteral("1"));
}

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmptyAndWriteCreatesFileAndFolder)
{
    EXPECT_TRUE(IniFile::read(path(), QStringLiteral("S"), QStringLiteral("k")).isEmpty());
    // The default is returned when the key is missing, while the static read above has no default
    // and gives empty text.
    EXPECT_EQ(IniFile(path()).value(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_FALSE(QFile::exists(path())); // reading never creates the file

    // Neither sub nor sub/dir exists yet, so the write has to create both folders first.
    const QString nested = dir.filePath(QStringLiteral("sub/dir/new.ini"));
    QString error;
    ASSERT_TRUE(IniFile::write(nested, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), &error))
        << error.toStdString();
    EXPECT_EQ(IniFile::read(nested, QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_TRUE(IniFile::read(nested, QStringLiteral("S"), QStringLiteral("other")).isEmpty());
    EXPECT_TRUE(IniFile::read(nested, QStringLiteral("T"), QStringLiteral("k")).isEmpty());
}

TEST_F(IniFileTest, GbkFileIsReadAndRewrittenAsUtf8)
{
    QStringEncoder gbk("GBK");
    // Which legacy encodings QStringEncoder supports depends on how Qt was built, so the test
    // stops here if GBK is not available.
    ASSERT_TRUE(gbk.isValid());
    const QString text = QStringLiteral("; 旧版本写的文件\r\n[服务器配置]\r\n服务器名=总部服务器\r\n管理员名=sa\r\n");
    const QByteArray bytes = gbk.encode(text);
    ASSERT_NE(bytes, text.toUtf8()); // really a different encoding
    writeBytes(path(), bytes);

    IniFile ini(path());
    EXPECT_TRUE(ini.readAsGbk());
    EXPECT_EQ(ini.value(QStringLiteral("服务器配置"), QStringLiteral("服务器名")), QStringLiteral("总部服务器"));

    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("服务器配置"), QStringLiteral("管理员名"), QStringLiteral("管理员")));
    // Only one key was changed, but the whole file must change encoding, comment and header
    // included; a file with mixed encodings could not be decoded as either. The CRLF line ends
    // survive the conversion.
    EXPECT_EQ(QString::fromUtf8(readBytes(path())),
              QStringLiteral("; 旧版本写的文件\r\n[服务器配置]\r\n服务器名=总部服务器\r\n管理员名=管理员\r\n"));
    // Loading it again must now recognise UTF-8, or the next write would convert the text a second
    // time.
    EXPECT_FALSE(IniFile(path()).readAsGbk());
}

TEST_F(IniFileTest, OneDamagedLineSpoilsOnlyItselfAndIsWrittenBackAsItWas)
{
    // A UTF-8 file with one byte that is no UTF-8 (and, with the bytes after
    // it, not GBK either): the other lines keep their UTF-8 reading.
    const QByteArray bad = QByteArray("备注=坏\xff字节");
    const QByteArray bytes = QStringLiteral("[服务器配置]\n服务器名=总部\n管理员名=sa\n\n[MainForm]\n").toUtf8() + bad
        + QByteArray("\nMainShowFlag=True\n");
    writeBytes(path(), bytes);

    IniFile ini(path());
    EXPECT_FALSE(ini.readAsGbk());
    EXPECT_EQ(ini.damagedLines(), QList<int>{6});
    EXPECT_EQ(ini.value(QStringLiteral("服务器配置"), QStringLiteral("服务器名")), QStringLiteral("总部"));
    EXPECT_EQ(ini.value(QStringLiteral("MainForm"), QStringLiteral("MainShowFlag")), QStringLiteral("True"));
    EXPECT_TRUE(ini.sectionReadable(QStringLiteral("服务器配置")));
    QString reason;
    // The section is reported as unreadable although MainShowFlag in it was just read. The damaged
    // line might hold the very key a caller looks for, so a missing key there cannot be taken as
    // not set.
    EXPECT_FALSE(ini.sectionReadable(QStringLiteral("MainForm"), &reason));
    EXPECT_TRUE(reason.contains(QLatin1String("6"))) << reason.toStdString();

    // Writing another key keeps the damaged line byte for byte.
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("服务器配置"), QStringLiteral("管理员名"), QStringLiteral("admin")));
    const QByteArray after = readBytes(path());
    // The bytes are compared, not decoded text: decoding would replace the invalid byte with a
    // substitute character and lose the original.
    EXPECT_TRUE(after.contains(bad + "\n")) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("管理员名=admin").toUtf8()));
    EXPECT_TRUE(after.startsWith(QStringLiteral("[服务器配置]\n服务器名=总部\n").toUtf8()));
}

TEST_F(IniFileTest, ASectionWhoseLinesCannotBeDecodedIsNotReadable)
{
    const QByteArray good = QStringLiteral("[MainForm]\nMainShowFlag=True\n").toUtf8();
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool readable;
    };
    // A section that is simply absent counts as readable, but not when a header is damaged, since
    // that header might be the section being looked for. Damage inside a different section does
    // not matter, and a GBK file is not damaged at all.
    const Case cases[] = {
        {"damaged header", good + QByteArray("[\xe6\x9c\x8d\xff\xe5\x8a\xa1\xe5\x99\xa8\xe9\x85\x8d\xe7\xbd\xae]\nServer=.\n"), false},
        {"damaged key inside", QStringLiteral("[服务器配置]\n").toUtf8() + QByteArray("\xe6\x9c\x8d\xff=x\n") + good, false},
        {"damaged line elsewhere", QStringLiteral("[服务器配置]\n服务器名=.\n").toUtf8() + good + QByteArray("x=\xff\n"), true},
        {"no section, nothing damaged", good, true},
        {"earlier version's GBK file", QStringEncoder("GBK").encode(QStringLiteral("[服务器配置]\n服务器名=总部\n")), true},
    };
    for (const Case &c : cases) {
        writeBytes(path(), c.bytes);
        QString reason;
        EXPECT_EQ(IniFile(path()).sectionReadable(QStringLiteral("服务器配置"), &reason), c.readable)
            << c.what << ": " << reason.toStdString();
        // The reason is filled exactly when the answer is no, so a caller can show it without a
        // further check.
        EXPECT_EQ(reason.isEmpty(), c.readable) << c.what;
    }
}

TEST_F(IniFileTest, Utf8ByteOrderMarkIsSkipped)
{
    // If the mark were kept, the first line would start with it instead of the bracket, and the
    // header would not be recognised.
    writeBytes(path(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("[设置]\n键=值\n").toUtf8());
    IniFile ini(path());
    EXPECT_FALSE(ini.readAsGbk());
    EXPECT_EQ(ini.value(QStringLiteral("设置"), QStringLiteral("键")), QStringLiteral("值"));
}

TEST_F(IniFileTest, MalformedContentIsReadAsFarAsPossible)
{
    QByteArray junk("\x00\x01\xff\xfe\x80garbage\x00\n", 16);
    junk += "line without equals sign\n"
            "[unclosed section\n"
            "=value without key\n"
            "[Dup]\n"
            "k=first\n"
            "k=second in same section\n"
            "[Other]\n"
            "k=other\n"
            "[dup]\n"
            "k=duplicate section\n"
            "only=in second copy\n"
            "key with spaces = v w \n"
            "[]\n"
            "empty=section\n"
            "\xc3\x28 broken utf8=yes\n"
            "[NoNewlineAtEnd]\n"
            "last=1";
    writeBytes(path(), junk);

    IniFile ini(path());
    // When a key is repeated in a section, the first one counts.
    EXPECT_EQ(ini.value(QStringLiteral("Dup"), QStringLiteral("k")), QStringLiteral("first"));
    // A repeated section adds to the first one, and [dup] matches [Dup] because case is ignored.
    // The key found only in the second copy is therefore visible, while its k stays hidden behind
    // the first.
    EXPECT_EQ(ini.value(QStringLiteral("Dup"), QStringLiteral("only")), QStringLiteral("in second copy"));
    EXPECT_EQ(ini.value(QStringLiteral("Dup"), QStringLiteral("key with spaces")), QStringLiteral("v w"));
    EXPECT_EQ(ini.value(QStringLiteral("Other"), QStringLiteral("k")), QStringLiteral("other"));
    EXPECT_EQ(ini.value(QString(), QStringLiteral("empty")), QStringLiteral("section"));
    // The last line counts even without a line end.
    EXPECT_EQ(ini.value(QStringLiteral("NoNewlineAtEnd"), QStringLiteral("last")), QStringLiteral("1"));
    EXPECT_EQ(ini.sections().count(QStringLiteral("Dup")), 1);

    // Writing changes the first occurrence only and keeps the rest of the file.
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("DUP"), QStringLiteral("k"), QStringLiteral("changed")));
    // A new object reads the file from disk, so these checks see what was saved and not what an
    // earlier object still holds.
    IniFile again(path());
    EXPECT_EQ(again.value(QStringLiteral("Dup"), QStringLiteral("k")), QStringLiteral("changed"));
    EXPECT_EQ(again.value(QStringLiteral("Dup"), QStringLiteral("only")), QStringLiteral("in second copy"));
    EXPECT_EQ(again.value(QStringLiteral("NoNewlineAtEnd"), QStringLiteral("last")), QStringLiteral("1"));
    const QByteArray after = readBytes(path());
    EXPECT_TRUE(after.contains("line without equals sign\n"));
    // The later duplicates stay in the file although they are never the value returned; removing
    // them would alter lines the caller did not touch.
    EXPECT_TRUE(after.contains("k=second in same section\n"));
    EXPECT_TRUE(after.contains("k=duplicate section\n"));
}

TEST_F(IniFileTest, ValueWithLineBreaksCannotAddKeys)
{
    // Written as it is, this value would spread over four lines and add the key injected to S.
    // Each line break becomes one space, with CR LF counted as a single break, so the value stays
    // on its own line.
    ASSERT_TRUE(IniFile::write(path(), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\n[S]\ninjected=1\r\nb")));
    IniFile ini(path());
    EXPECT_EQ(ini.value(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("a [S] injected=1 b"));
    EXPECT_FALSE(ini.contains(QStringLiteral("S"), QStringLiteral("injected")));
}

TEST_F(IniFileTest, WrittenFileIsPrivateToItsOwner)
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The owner's execute right is listed too, so the file must end up with read and write for its
    // owner and nothing else.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                        | QFileDevice::WriteOther | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                        | QFileDevice::ExeOther;

    ASSERT_TRUE(IniFile::write(path(QStringLiteral("new.ini")), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    const auto fresh = QFile::permissions(path(QStringLiteral("new.ini")));
    EXPECT_TRUE(fresh.testFlags(ownerOnly));
    // The AND leaves a bit for each right that should be absent, so a single one is enough to
    // fail.
    EXPECT_FALSE(fresh & others);

    writeBytes(path(QStringLiteral("open.ini")), "[S]\nk=v\n");
    // The rights are widened explicitly so that the start does not depend on the umask. The
    // rewrite must narrow them again, not carry them over from the old file.
    QFile::setPermissions(path(QStringLiteral("open.ini")),
                          ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(IniFile::write(path(QStringLiteral("open.ini")), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));
    const auto rewritten = QFile::permissions(path(QStringLiteral("open.ini")));
    EXPECT_TRUE(rewritten.testFlags(ownerOnly));
    EXPECT_FALSE(rewritten & others);
}

TEST_F(IniFileTest, WriteFailureIsReportedAndLeavesNothingBehind)
{
    writeBytes(path(QStringLiteral("plainfile")), "not a folder");
    // A regular file stands where a folder is needed, so the folder cannot be created and the
    // write must fail, whatever rights the user running the test has.
    const QString impossible = dir.filePath(QStringLiteral("plainfile/settings.ini"));
    QString error;
    EXPECT_FALSE(IniFile::write(impossible, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path(QStringLiteral("plainfile"))), QByteArray("not a folder"));

    error.clear();
    // An object that was never given a path has nowhere to save to, and must say so instead of
    // reporting success.
    IniFile none;
    EXPECT_FALSE(none.save(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(IniFileTest, EmptyOrInvalidKeyNamesAreNotWritten)
{
    IniFile ini;
    // The file does not exist yet, and loading it still succeeds: a missing file counts as empty
    // settings.
    ASSERT_TRUE(ini.load(path()));
    ini.setValue(QStringLiteral("S"), QString(), QStringLiteral("v"));
    // Written out, this would be the line a=b=v, which reads back as key a with value b=v, so such
    // a name cannot survive a round trip.
    ini.setValue(QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("v"));
    ASSERT_TRUE(ini.save());
    // Both calls are dropped without an error, and the save still creates the file: readBytes
    // would report a failure if it could not be opened.
    EXPECT_TRUE(readBytes(path()).isEmpty());
}

} // namespace
