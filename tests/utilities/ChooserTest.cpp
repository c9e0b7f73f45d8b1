/*
 * Checks the small window that starts a program in English or Chinese, by clicking its buttons as
 * a user would. The first test gives the window a launcher that only records the path, so the
 * choice of target is checked without starting anything. The second uses the real detached
 * launcher on a shell script in a temporary folder and learns from a marker file that the script
 * ran.
 */
#include "utilities/chooser/ui/TfrmChose.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace tolvex::chooser {

TEST(LangChooser, EachButtonStartsItsEditionBesideTheStarterAndCloses)
{
    struct Case
    {
        const char *build;
        ChooserTargets targets;
        QString english;
        QString chinese;
    };
    const QList<Case> cases{
        {"back office", backOfficeTargets(), QStringLiteral("/opt/suite/EN/Tolvex"),
         QStringLiteral("/opt/suite/CH/Tolvex")},
        {"till", tillTargets(), QStringLiteral("/opt/suite/QT/QTVelkoEng"), QStringLiteral("/opt/suite/QT/QTVelko")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.build);
        // A click closes the window, so each button gets a window and a list of its own; comparing
        // the whole list also catches a second start.
        for (const bool english : {true, false}) {
            QStringList started;
            TfrmChose window(c.targets, QStringLiteral("/opt/suite"),
                             [&started](const QString &program) { started << program; });
            window.show();
            QTest::mouseClick(english ? window.btnEnglish : window.btnChinese, Qt::LeftButton);
            EXPECT_EQ(started, QStringList{english ? c.english : c.chinese});
            EXPECT_FALSE(window.isVisible());
        }
    }
    EXPECT_EQ(backOfficeTargets().clientSize, QSize(302, 213));
    EXPECT_EQ(tillTargets().clientSize, QSize(265, 213));
}

TEST(LangChooser, StartsTheProgramWithoutArgumentsAndAMissingOneStartsNothing)
{
    QTemporaryDir folder;
    // Only the Chinese folder is made, so the English target is missing when its button is
    // clicked.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("CH")));
    const QString marker = folder.filePath(QStringLiteral("started.txt"));
    const QString program = folder.filePath(QStringLiteral("CH/Tolvex"));
    {
        // The inner block closes the file before the click: the text must be on disk, and a script
        // still open for writing may be refused by the system.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its argument count under a temporary name and then renames it, so the
        // marker never exists half written. Without arguments it holds 0.
        script.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(marker).toUtf8());
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    // No EN folder: "English" closes the starter and nothing else happens.
    {
        TfrmChose window(backOfficeTargets(), folder.path(), detachedLauncher());
        window.show();
        QTest::mouseClick(window.btnEnglish, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    }
    TfrmChose window(backOfficeTargets(), folder.path(), detachedLauncher());
    window.show();
    QTest::mouseClick(window.btnChinese, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // The starter did not wait: the program reports in its own time.
    QElapsedTimer t;
    t.start();
    // Polls every 20 ms for up to 10 seconds; if the marker never comes, the open below fails the
    // test.
    while (!QFile::exists(marker) && t.elapsed() < 10000)
        QThread::msleep(20);
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), QByteArray("0"));
}

} // namespace tolvex::chooser
