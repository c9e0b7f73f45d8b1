// The home folder, the files the build ships into it, and the privacy of the
// books: data folder 0700, database and backup files 0600.
#include "platform/AppPaths.h"
#include "platform/db/BackupFile.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

constexpr QFileDevice::Permissions kGroupOrOther =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A missing file has to fail, because with no permission bits to report it could pass for a
// private one.
bool ownerOnly(const QString &path)
{
    return QFileInfo::exists(path) && !(QFile(path).permissions() & kGroupOrOther);
}

void writeFile(const QString &path, const QByteArray &content, const QDateTime &modified = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT in a helper leaves the helper and not the test, which goes on with the file
    // missing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    // The buffer is written out before the time is set; a later write on closing would move the
    // modification time to now.
    f.flush();
    if (modified.isValid())
        f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A file that can't be opened reads as empty, so compare the result with content that isn't.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the test run's home folder around a test that moves it.
struct HomeKeeper
{
    // Read when the object is made and put back by the destructor, which also runs when a failed
    // ASSERT leaves the test early.
    QString saved = AppPaths::home();
    ~HomeKeeper()
    {
        AppPaths::setHome(saved);
        qunsetenv("TOLVEX_TEST_HOME");
    }
};

} // namespace

TEST(AppPaths, HomeIsTheNamedFolderOrTheUsersDataFolderAndPrivate)
{
    HomeKeeper keep;
    QTemporaryDir root;
    // Neither level of this path exists yet, so the check below also shows that initialise creates
    // the folders.
    const QString named = root.filePath(QStringLiteral("books/home"));
    qputenv("TOLVEX_TEST_HOME", named.toLocal8Bit());
    // Takes the name of the environment variable, not the path.
    AppPaths::initialise(QStringLiteral("TOLVEX_TEST_HOME"));
    EXPECT_EQ(AppPaths::home(), named);
    EXPECT_TRUE(ownerOnly(named));
    EXPECT_EQ(AppPaths::dataFolder(), named + QStringLiteral("/Data"));
    // A name with backslashes comes out with forward slashes, below the home folder.
    EXPECT_EQ(AppPaths::file(QStringLiteral("Temp\\dtsMain.tmp")), named + QStringLiteral("/Temp/dtsMain.tmp"));

    // Without the variable: the user's data folder, not the program's folder.
    qunsetenv("TOLVEX_TEST_HOME");
    // Points the user's data folder into the temporary one, so the test doesn't write into the
    // real folder of whoever runs it.
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("xdg")).toLocal8Bit());
    AppPaths::initialise(QStringLiteral("TOLVEX_TEST_HOME"));
    qunsetenv("XDG_DATA_HOME");
    // Only the start is compared, since the folder may lie some levels deeper.
    EXPECT_TRUE(AppPaths::home().startsWith(root.filePath(QStringLiteral("xdg")))) << AppPaths::home().toStdString();
    EXPECT_NE(AppPaths::home(), QCoreApplication::applicationDirPath());
}

TEST(AppPaths, ShippedFilesAreCopiedWhenMissingOrOlder)
{
    HomeKeeper keep;
    QTemporaryDir program, home;
    AppPaths::setHome(home.path());
    // An hour in the past leaves room for a page that is newer than the build without a time in
    // the future.
    const QDateTime build = QDateTime::currentDateTime().addSecs(-3600);
    writeFile(program.filePath(QStringLiteral("Data/Kalb.dat")), "empty books v2", build);
    writeFile(program.filePath(QStringLiteral("Data/yszt.dat")), "demo books v2", build);
    writeFile(program.filePath(QStringLiteral("account.mis")), "catalogue v2", build);
    writeFile(program.filePath(QStringLiteral("Upgrade.dat")), "package v2", build);
    writeFile(program.filePath(QStringLiteral("help/Velko说明书.html")), "contents v2", build);
    writeFile(program.filePath(QStringLiteral("help/style.css")), "css v2", build);
    // Lies next to the two shipped data files, to show that the Data folder is not copied as a
    // whole.
    writeFile(program.filePath(QStringLiteral("Data/notes.txt")), "not shipped", build);
    // The home folder already holds an older template and a newer page.
    writeFile(home.filePath(QStringLiteral("Data/Kalb.dat")), "empty books v1", build.addDays(-10));
    // A minute newer than the shipped one, which is enough to count as edited here.
    writeFile(home.filePath(QStringLiteral("help/style.css")), "css edited here", build.addSecs(60));

    // Empty although files are copied, so the result is not a list of the copies.
    EXPECT_TRUE(AppPaths::installShippedFiles(program.path()).isEmpty());
    struct Expect { const char *file; const char *content; };
    const Expect expected[] = {
        {"Data/Kalb.dat", "empty books v2"},    // older: replaced
        {"Data/yszt.dat", "demo books v2"},     // missing: copied
        {"account.mis", "catalogue v2"},
        {"Upgrade.dat", "package v2"},
        {"help/Velko说明书.html", "contents v2"},
        {"help/style.css", "css edited here"},  // newer: kept
    };
    for (const Expect &e : expected)
        EXPECT_EQ(readFile(home.filePath(QString::fromUtf8(e.file))), QByteArray(e.content)) << e.file;
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Data/notes.txt"))));
    // The folder was made by the test with ordinary permissions, so installing has to narrow one
    // that already exists.
    EXPECT_TRUE(ownerOnly(home.filePath(QStringLiteral("Data"))));

    // A second start copies nothing again (the copies keep the shipped time).
    writeFile(home.filePath(QStringLiteral("Data/yszt.dat")), "demo books in use",
              QFileInfo(program.filePath(QStringLiteral("Data/yszt.dat"))).lastModified());
    // The file now has the shipped time but other content. An equal time doesn't count as older,
    // so books in use are not overwritten by the empty or demo ones at the next start.
    EXPECT_TRUE(AppPaths::installShippedFiles(program.path()).isEmpty());
    EXPECT_EQ(readFile(home.filePath(QStringLiteral("Data/yszt.dat"))), QByteArray("demo books in use"));
}

TEST(AppPaths, BooksAndBackupsAreTheirOwnersOnly)
{
    QTemporaryDir root;
    // A wide folder of an earlier run is narrowed too.
    const QString data = root.filePath(QStringLiteral("Data"));
    QDir().mkpath(data);
    // Opens the folder to others on purpose, so that open() has something to narrow.
    QFile(data).setPermissions(QFile(data).permissions() | QFileDevice::ReadOther | QFileDevice::ExeOther);
    ConnectParams p;
    p.dataFolder = data;
    p.database = QStringLiteral("Books");
    p.createIfMissing = true;
    {
        Connection c;
        ASSERT_TRUE(c.open(p)) << c.lastError().toStdString();
        // The write makes SQLite create the -wal file. It is checked while the connection is open,
        // because SQLite normally removes it when the last connection closes.
        c.execBatch(QStringLiteral("CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1)"));
        const QString file = Connection::embeddedFile(data, QStringLiteral("Books"));
        EXPECT_TRUE(ownerOnly(data));
        EXPECT_TRUE(ownerOnly(file));
        EXPECT_TRUE(ownerOnly(file + QStringLiteral("-wal")));

        // Placed outside the private data folder, so the file's own permissions are what protects
        // it.
        const QString backup = root.filePath(QStringLiteral("books.dat"));
        BackupFile::write(c, backup, QStringLiteral("test"));
        EXPECT_TRUE(ownerOnly(backup));
    }
}
