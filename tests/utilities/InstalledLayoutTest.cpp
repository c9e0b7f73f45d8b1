// The installed suite: `cmake --install` into a fresh folder, then each
// language starter's two targets are started the way the starter starts them,
// each with a home folder of its own, and must reach their first window in
// their own edition. The programs report what they show through the logging
// rule "tolvex.windows.info=true".
#include "utilities/chooser/ui/TfrmChose.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tolvex::chooser {

namespace {

// One program started from the installed folder, with its own home.
struct StartedProgram
{
    QString label;
    QString path;
    QString firstWindow;   // the class of the window it must reach
    QString edition;       // "Chinese" or "English"; empty for a starter
    QString homeVariable;  // the environment variable naming its home
    std::unique_ptr<QProcess> process;
    QString log;

    bool reached() const { return log.contains(QStringLiteral("shown ") + firstWindow + QLatin1Char(' ')); }
};

void startProgram(StartedProgram &p, const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tolvex.windows.info=true"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    if (!p.homeVariable.isEmpty())
        env.insert(p.homeVariable, home);
    p.process = std::make_unique<QProcess>();
    p.process->setProcessEnvironment(env);
    // As the starter does: the program's own folder is its working folder.
    p.process->setWorkingDirectory(QFileInfo(p.path).absolutePath());
    p.process->start(p.path, {});
}

// The windows a program showed, in order: `<class> "<title>"` each.
QStringList shownWindows(const QString &log)
{
    QStringList shown;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(QStringLiteral("shown "));
        if (at >= 0)
            shown << line.mid(at + 6);
    }
    return shown;
}

} // namespace

TEST(InstalledLayout, EachStarterStartsBothEditionsOfItsProgramToTheirFirstWindow)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    {
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(TOLVEX_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(TOLVEX_BUILD_DIR), QStringLiteral("--prefix"),
                       prefix.path()});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }
    const QDir root(prefix.path());

    // What each edition ships beside it (a program starts without most of it).
    QStringList shipped{QStringLiteral("QTVelko/QT/SoftKeys"), QStringLiteral("QTVelko/QT/SysFile/Velko.db")};
    for (const QString &edition : {QStringLiteral("Tolvex/CH/"), QStringLiteral("Tolvex/EN/")})
        for (const char *file : {"Upgrade.dat", "account.mis", "account.pg.mis", "Data/Kalb.dat", "Data/yszt.dat",
                                 "help/start.html"})
            shipped << edition + QString::fromUtf8(file);
    for (const QString &file : std::as_const(shipped))
        EXPECT_TRUE(QFileInfo::exists(root.filePath(file))) << file.toStdString();

    struct Starter
    {
        const char *folder;
        ChooserTargets targets;
        const char *homeVariable;
        const char *firstWindow;
    };
    const Starter starters[] = {
        {"Tolvex", backOfficeTargets(), "TOLVEX_HOME", "tolvex::TfrmUseAccount"},
        {"QTVelko", tillTargets(), "QTVELKO_HOME", "tolvex::pos::TfrmLoginOptions"},
    };

    // Every program runs at once, each in a home of its own.
    QTemporaryDir homes;
    ASSERT_TRUE(homes.isValid());
    std::vector<StartedProgram> programs;
    for (const Starter &s : starters) {
        const QString starterFolder = root.filePath(QString::fromUtf8(s.folder));
        StartedProgram starter;
        starter.label = QString::fromUtf8(s.folder) + QStringLiteral("/LangChooser");
        starter.path = starterFolder + QStringLiteral("/LangChooser");
        starter.firstWindow = QStringLiteral("tolvex::chooser::TfrmChose");
        programs.push_back(std::move(starter));
        for (const bool english : {false, true}) {
            // The path the starter's button opens.
            QString target;
            TfrmChose window(s.targets, starterFolder, [&target](const QString &program) { target = program; });
            window.show();
            QTest::mouseClick(english ? window.btnEnglish : window.btnChinese, Qt::LeftButton);
            StartedProgram p;
            p.label = QDir(root).relativeFilePath(target);
            p.path = target;
            p.firstWindow = QString::fromUtf8(s.firstWindow);
            p.edition = english ? QStringLiteral("English") : QStringLiteral("Chinese");
            p.homeVariable = QString::fromUtf8(s.homeVariable);
            programs.push_back(std::move(p));
        }
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        StartedProgram &p = programs[i];
        const QString home = homes.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(home));
        // No waiting for the splash in the back office.
        QFile ini(home + QStringLiteral("/ConfigServer.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Startup]\nSplashMilliseconds=0\n");
        ini.close();
        startProgram(p, home);
    }

    QElapsedTimer clock;
    clock.start();
    auto pending = [&programs] {
        for (const StartedProgram &p : programs)
            if (!p.reached() && p.process->state() != QProcess::NotRunning)
                return true;
        return false;
    };
    while (pending() && clock.elapsed() < 60000) {
        for (StartedProgram &p : programs) {
            p.process->waitForReadyRead(20);
            p.log += QString::fromUtf8(p.process->readAllStandardError());
        }
    }
    for (StartedProgram &p : programs) {
        p.process->kill();
        p.process->waitForFinished(5000);
        p.log += QString::fromUtf8(p.process->readAllStandardError());
    }

    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (const StartedProgram &p : programs) {
        SCOPED_TRACE(p.label.toStdString());
        ASSERT_TRUE(QFileInfo(p.path).isExecutable()) << p.path.toStdString();
        ASSERT_TRUE(p.reached()) << p.log.toStdString();
        // Only the start-up screens (splash, progress) came before the first
        // window, no message box (a shipped file missing, an error).
        const QStringList shown = shownWindows(p.log);
        QString first;
        QStringList before;
        for (const QString &window : shown) {
            if (window.startsWith(p.firstWindow + QLatin1Char(' '))) {
                first = window;
                break;
            }
            if (!window.contains(QStringLiteral("::TfrmSplash ")) && !window.contains(QStringLiteral("::TfrmShowMessage ")))
                before << window;
        }
        EXPECT_TRUE(before.isEmpty()) << before.join(QLatin1Char('\n')).toStdString();
        if (p.edition.isEmpty())
            continue;
        EXPECT_TRUE(p.log.contains(QStringLiteral("edition ") + p.edition + QLatin1Char('\n'))) << p.log.toStdString();
        // The first window's title is in the edition's language.
        const QString title = first.mid(p.firstWindow.size() + 1); // in quotes
        EXPECT_GT(title.size(), 2) << first.toStdString();
        if (p.edition == QLatin1String("Chinese"))
            EXPECT_TRUE(title.contains(han)) << first.toStdString();
        else
            EXPECT_FALSE(title.contains(han)) << first.toStdString();
    }
    EXPECT_LT(clock.elapsed(), 60000);
}

} // namespace tolvex::chooser
