#include "shared/QtTranslations.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tolvex;

TEST(QtTranslations, ChineseEditionShowsQtsOwnTextsInChinese)
{
    // A text of Qt's standard buttons and of its file dialog.
    const char *cancel = "Cancel";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", cancel), QStringLiteral("Cancel"));
    EXPECT_EQ(installQtTranslations(Edition::English), nullptr);
    QTranslator *installed = installQtTranslations(Edition::Chinese);
    ASSERT_NE(installed, nullptr) << "Qt's Chinese translations (qt6-translations-l10n) are needed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", cancel), QStringLiteral("取消"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    // The file dialog's list names a folder's kind in Chinese too.
    QTemporaryDir dir;
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("文件夹"));
    QCoreApplication::removeTranslator(installed);
    delete installed;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", cancel), QStringLiteral("Cancel"));
}
