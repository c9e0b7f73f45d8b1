/*
 * Checks the static table behind the main menu: its names, parents and opening modes, the rules
 * that show or hide items, and its agreement with the module seed file. The tests read the table
 * through mainMenuTable() and findMainMenuItem(), and VersionPrc turns the two account set flags
 * into a map of item name to visibility. The last test goes from the window classes of the menu to
 * the form names expected in the seed, so a new window in the table needs a row there too.
 */
#include "foundation/mainwindow/MainMenuTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using namespace tolvex;

TEST(MainMenuTable, NamesAreUniqueWithoutRegardToCaseAndParentsComeFirst)
{
    // Lower-case names of the items passed so far. One walk through the table thus checks both
    // uniqueness and order.
    QSet<QString> seen;
    for (const MainMenuItem &item : mainMenuTable()) {
        const QString key = item.itemName().toLower();
        EXPECT_FALSE(seen.contains(key)) << "duplicate item " << item.name;
        // An empty parent marks an item of the top level, which has nothing to wait for.
        if (item.parent[0]) {
            EXPECT_TRUE(seen.contains(item.parentName().toLower())) << item.name << " before its parent " << item.parent;
        }
        // Entered only after the parent check, so an item that names itself as its parent fails.
        seen.insert(key);
        // An item opens a window, runs a command or holds children: never two.
        EXPECT_FALSE(item.opensWindow() && item.command != MenuCommand::None) << item.name;
        // A window class without an opening mode is as wrong as a mode without a class.
        EXPECT_EQ(item.opensWindow(), item.mode != OpenMode::None) << item.name;
    }
}

TEST(MainMenuTable, FindsItemsWithoutRegardToCase)
{
    const MainMenuItem *a = findMainMenuItem(QStringLiteral("njhorder"));
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "NJHORder");
    // The pointers are compared, so both spellings must lead to the very same table entry.
    EXPECT_EQ(findMainMenuItem(QStringLiteral("FRMQRYQTDAY1")), findMainMenuItem(QStringLiteral("frmQryQTDay1")));
    EXPECT_EQ(findMainMenuItem(QStringLiteral("NoSuchItem")), nullptr);
}

TEST(MainMenuTable, OpeningModesOfTheSpecialWindows)
{
    struct Case { const char *item; const char *cls; OpenMode mode; };
    const Case cases[] = {
        {"NJBPayType", "TfrmRePayTypeInfo", OpenMode::MdiNew},
        {"NXTUser", "TfrmUserInfo", OpenMode::MdiNew},
        {"N62", "TfrmGuidForm", OpenMode::MdiNew},
        {"N51", "TfrmMainDock", OpenMode::MdiSingle},
        {"NJHORder", "TfrmBuyOrder", OpenMode::MdiSingle},
        {"NJBCompany", "TfrmOrgan", OpenMode::Dialog},
        {"NHelpAbount", "TfrmAbout", OpenMode::Dialog},
    };
    for (const Case &c : cases) {
        const MainMenuItem *item = findMainMenuItem(QString::fromUtf8(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_STREQ(item->windowClass, c.cls) << c.item;
        EXPECT_EQ(item->mode, c.mode) << c.item;
    }
    // The form name is the class name without its leading T; the underscore and the case of the
    // rest stay.
    EXPECT_EQ(formNameOfClass(QStringLiteral("TfrmQrySCManuDetail_TT")), QStringLiteral("frmQrySCManuDetail_TT"));
}

TEST(MainMenuTable, VersionPrcOverPosAndOaFlags)
{
    // The items each rule governs; absent means the rule leaves the item alone.
    struct Case {
        bool pos; bool oa;
        QHash<QString, bool> expected;
    };
    // These items follow the first flag alone, whatever the second one is.
    const QStringList posItems = {"NQT", "NQTShop", "NQTCashierLog", "N50", "NReportQT", "N33", "Layby1",
                                  "frmQryQTDay1"};
    // The map is passed by value, so each call extends its own copy and the four cases do not
    // affect each other.
    auto withPos = [&](bool on, QHash<QString, bool> h) {
        for (const QString &n : posItems)
            h.insert(n, on);
        return h;
    };
    // These results are the same for all four combinations of the flags.
    const QHash<QString, bool> fixed = {{"NBarCode", true}, {"NKH", false}, {"NSC", false}, {"NReportSC", false},
                                        {"NKHManage", false}, {"N308", false}, {"NSCReport", false},
                                        {"N292", false}, {"MRP2", false}};
    auto merged = [&](QHash<QString, bool> h) {
        for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
            h.insert(it.key(), it.value());
        return h;
    };
    // All four pairs of flags are tried; NFZOA follows the second flag only.
    const Case cases[] = {
        {false, false, merged(withPos(false, {{"NFZOA", false}}))},
        {true, false, merged(withPos(true, {{"NFZOA", false}}))},
        {false, true, merged(withPos(false, {{"NFZOA", true}}))},
        {true, true, merged(withPos(true, {{"NFZOA", true}}))},
    };
    for (const Case &c : cases) {
        const QHash<QString, bool> got = VersionPrc(mainMenuTable(), c.pos, c.oa);
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            // Checked before the value, because value() gives false for a missing key and an item
            // without a rule would pass as a hidden one.
            ASSERT_TRUE(got.contains(it.key())) << it.key().toStdString();
            EXPECT_EQ(got.value(it.key()), it.value())
                << it.key().toStdString() << " pos=" << c.pos << " oa=" << c.oa;
        }
        // Untouched: ordinary items, the production report's own items, the
        // operator-message items below "OA管理".
        for (const char *n : {"NJB", "NJHORder", "N294", "N285", "NOASend", "NDesign", "N14"})
            EXPECT_FALSE(got.contains(QString::fromUtf8(n))) << n;
    }
}

namespace {

QString seedFile(const QString &name)
{
    // tests/foundation/ -> repository root
    const QDir here = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir();
    return here.absoluteFilePath(QStringLiteral("../../database/seed/") + name);
}

} // namespace

TEST(MainMenuTable, ModuleSeedHasARowForEveryMenuWindow)
{
    QFile f(seedFile(QStringLiteral("XTModule.tsv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const QStringList header = lines.first().split(QLatin1Char('\t'));
    // Columns are found by their heading, so their order in the file is free; a missing heading
    // gives -1 and stops the test below.
    const int idCol = int(header.indexOf(QStringLiteral("ModuleId")));
    const int noCol = int(header.indexOf(QStringLiteral("ModuleNo")));
    const int nameCol = int(header.indexOf(QStringLiteral("ModuleName")));
    const int mainCol = int(header.indexOf(QStringLiteral("IsMain")));
    ASSERT_TRUE(idCol >= 0 && noCol >= 0 && nameCol >= 0 && mainCol >= 0) << lines.first().toStdString();

    QSet<int> ids;
    QHash<QString, QString> names;  // ModuleNo -> ModuleName
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        // Empty cells count as well, so a different number means a tab too many or too few, and
        // the column indexes would no longer fit.
        ASSERT_EQ(cells.size(), header.size()) << "line " << i + 1;
        bool ok = false;
        // Text that is no number gives 0 with ok false, so both conditions are needed to report it
        // properly.
        const int id = cells.at(idCol).toInt(&ok);
        EXPECT_TRUE(ok && id > 0) << "line " << i + 1;
        EXPECT_FALSE(ids.contains(id)) << "ModuleId " << id << " twice";
        ids.insert(id);
        const QString no = cells.at(noCol);
        EXPECT_FALSE(names.contains(no.toLower())) << no.toStdString() << " twice";
        // Stored in lower case, since the form names looked up below are lowered as well.
        names.insert(no.toLower(), cells.at(nameCol));
        EXPECT_EQ(cells.at(mainCol), QStringLiteral("1")) << no.toStdString();
        EXPECT_FALSE(cells.at(nameCol).trimmed().isEmpty()) << no.toStdString();
        EXPECT_EQ(cells.at(nameCol), cells.at(nameCol).trimmed()) << no.toStdString();
    }
    for (const QString &cls : mainMenuWindowClasses()) {
        // TfrmBuyOrder, for example, becomes frmBuyOrder and is looked up as "frmbuyorder".
        const QString form = formNameOfClass(cls).toLower();
        EXPECT_TRUE(names.contains(form)) << "no XTModule row for " << cls.toStdString();
    }
    // The module name is the caption of the first item that opens the window.
    EXPECT_EQ(names.value(QStringLiteral("frmbuyorder")), QStringLiteral("采购订单"));
    EXPECT_EQ(names.value(QStringLiteral("frmemployeeinfo")), QStringLiteral("员工资料"));
}
