/*
 * Checks ConfigServer, which keeps the server login, the listen address, colours and MainShowFlag
 * in an ini file. Each test gets a fresh temporary folder in which the file does not exist yet.
 * Values are written through ConfigServer and read back through it, or through the plain ini
 * routines to see what is really stored. Connection settings lie in a separate section for each
 * edition, while colours and the flag are shared.
 */
#include "foundation/session/ConfigServer.h"
#include "foundation/session/Session.h"
#include "foundation/routines/IniRoutines.h"
#include "platform/settings/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

class ConfigServerTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Only a path: the file appears with the first write, and the folder is removed together with
    // the fixture.
    QString file() const { return dir.filePath(QStringLiteral("ConfigServer.ini")); }
    void TearDown() override { session().reset(); }
};

TEST_F(ConfigServerTest, MissingFileReadsEmpty)
{
    for (Edition e : {Edition::Chinese, Edition::English}) {
        const ConfigServer cfg(file(), e);
        const ServerConnectionSettings s = cfg.readConnection();
        EXPECT_TRUE(s.serverName.isEmpty());
        EXPECT_TRUE(s.adminName.isEmpty());
        EXPECT_TRUE(s.adminPassword.isEmpty());
        EXPECT_TRUE(s.ip.isEmpty());
        EXPECT_TRUE(s.port.isEmpty());
        EXPECT_TRUE(cfg.tileColor(QStringLiteral("MainForm")).isEmpty());
        EXPECT_TRUE(cfg.mainShowFlag()); // the key's default is "True"
    }
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(ConfigServerTest, EachEditionUsesItsOwnSectionAndKeys)
{
    struct Case
    {
        Edition edition;
        const char *section;
        const char *server, *admin, *password;
    };
    const Case cases[] = {
        {Edition::Chinese, "服务器配置", "服务器名", "管理员名", "管理员密码"},
        {Edition::English, "SysSet", "servername", "adm", "admpsw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section);
        // Both rounds use one path. Without the removal the second would also find the first
        // edition's section, and the check for exactly one section would fail.
        QFile::remove(file());
        ConfigServer cfg(file(), c.edition);
        QString error;
        ASSERT_TRUE(cfg.writeServerLogin(QStringLiteral("db.example:5432"), QStringLiteral("tolvex"),
                                         QStringLiteral("S3cret!密"), &error))
            << error.toStdString();
        ASSERT_TRUE(cfg.writeListenAddress(QStringLiteral("192.168.1.5"), QStringLiteral("9100"), &error));

        const QString section = QString::fromUtf8(c.section);
        // Reads past ConfigServer to see the names in the file itself. IP and Port are called the
        // same in both editions, and the keys stand in the order they were written.
        const IniFile raw(file());
        EXPECT_EQ(raw.sections(), QStringList{section});
        EXPECT_EQ(raw.keys(section), (QStringList{QString::fromUtf8(c.server), QString::fromUtf8(c.admin),
                                                  QString::fromUtf8(c.password), QStringLiteral("IP"),
                                                  QStringLiteral("Port")}));
        const QString stored = raw.value(section, QString::fromUtf8(c.password));
        // The stored text differs from the password and equals what EncodeIniText makes of it;
        // readConnection decodes it again, the non-ASCII character included.
        EXPECT_NE(stored, QStringLiteral("S3cret!密"));
        EXPECT_EQ(stored, EncodeIniText(QStringLiteral("S3cret!密")));

        const ServerConnectionSettings s = cfg.readConnection();
        EXPECT_EQ(s.serverName, QStringLiteral("db.example:5432"));
        EXPECT_EQ(s.adminName, QStringLiteral("tolvex"));
        EXPECT_EQ(s.adminPassword, QStringLiteral("S3cret!密"));
        EXPECT_EQ(cfg.adminPassword(), QStringLiteral("S3cret!密"));
        EXPECT_EQ(s.ip, QStringLiteral("192.168.1.5"));
        EXPECT_EQ(s.port, QStringLiteral("9100"));

        // The other edition does not see this edition's connection.
        const Edition other = c.edition == Edition::Chinese ? Edition::English : Edition::Chinese;
        EXPECT_TRUE(ConfigServer(file(), other).serverName().isEmpty());
    }
}

TEST_F(ConfigServerTest, SingleKeysAndSharedSections)
{
    ConfigServer cfg(file(), Edition::Chinese);
    // Writing the password by its key encodes it just as writeServerLogin does.
    ASSERT_TRUE(cfg.setConnectionValue(ConfigServer::ConnectionKey::AdminPassword, QStringLiteral("pw")));
    EXPECT_EQ(ReadIniString(file(), QStringLiteral("服务器配置"), QStringLiteral("管理员密码")), EncodeIniText(QStringLiteral("pw")));
    EXPECT_EQ(cfg.connectionValue(ConfigServer::ConnectionKey::AdminPassword), QStringLiteral("pw"));

    ASSERT_TRUE(cfg.setTileColor(QStringLiteral("BtOne"), QStringLiteral("$00FFE4C4")));
    ASSERT_TRUE(cfg.setZcdhColor(QStringLiteral("TitleColor1"), QStringLiteral("clWhite")));
    // The colours were written under the Chinese edition and are read under the English one, so
    // they do not depend on the edition. A name never set reads as empty.
    const ConfigServer english(file(), Edition::English);
    EXPECT_EQ(english.tileColor(QStringLiteral("BtOne")), QStringLiteral("$00FFE4C4"));
    EXPECT_EQ(english.zcdhColor(QStringLiteral("TitleColor1")), QStringLiteral("clWhite"));
    EXPECT_TRUE(english.zcdhColor(QStringLiteral("TitleColor2")).isEmpty());
}

// Only the word True in this spelling switches the flag on, so true and 1 mean off. An empty value
// counts as missing and takes the default, and blanks around True do not matter.
TEST_F(ConfigServerTest, MainShowFlagIsOnForExactTrueOrNothing)
{
    struct Case { const char *stored; bool on; };
    const Case cases[] = {{"True", true}, {"true", false}, {"TRUE", false}, {"False", false},
                          {"1", false}, {"", true}, {" True ", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(WriteIniString(file(), QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"),
                                   QString::fromUtf8(c.stored)));
        EXPECT_EQ(ConfigServer(file(), Edition::Chinese).mainShowFlag(), c.on);
    }
    ConfigServer cfg(file(), Edition::English);
    // The setter has to write exactly the spelling the reader looks for.
    ASSERT_TRUE(cfg.setMainShowFlag(false));
    EXPECT_EQ(ReadIniString(file(), QStringLiteral("MainForm"), QStringLiteral("MainShowFlag")), QStringLiteral("False"));
    ASSERT_TRUE(cfg.setMainShowFlag(true));
    EXPECT_EQ(ReadIniString(file(), QStringLiteral("MainForm"), QStringLiteral("MainShowFlag")), QStringLiteral("True"));
}

TEST_F(ConfigServerTest, DefaultsComeFromTheSession)
{
    // Holds while the session names no file, so it has to come before the assignment below; from
    // then on the session's file replaces the default path.
    EXPECT_EQ(ConfigServer().file(), ConfigServer::defaultPath());
    EXPECT_TRUE(ConfigServer::defaultPath().endsWith(QStringLiteral("/ConfigServer.ini")));

    session().strConfigFile = file();
    setCurrentEdition(Edition::English);
    const ConfigServer cfg;
    EXPECT_EQ(cfg.file(), file());
    EXPECT_EQ(cfg.edition(), Edition::English);
}

TEST_F(ConfigServerTest, DamagedPasswordReadsAsSomethingElseNotAsAnError)
{
    // This text did not come from EncodeIniText, yet decoding it gives five other characters
    // rather than an empty text.
    ASSERT_TRUE(WriteIniString(file(), QStringLiteral("服务器配置"), QStringLiteral("管理员密码"), QStringLiteral("clear")));
    const QString read = ConfigServer(file(), Edition::Chinese).adminPassword();
    EXPECT_EQ(read.size(), 5);
    EXPECT_NE(read, QStringLiteral("clear"));
}

} // namespace
