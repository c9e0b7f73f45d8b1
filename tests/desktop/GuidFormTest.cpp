/*
 * Drives the desk window TfrmGuidForm over a real main window, and the picture control TImageEx on
 * its own. A GuidFormDb test first arranges the session, rights, pictures or settings file, then
 * calls openDesk(), which builds a new main window and a desk on it. It then clicks tiles, groups
 * or tree rows and looks at what is shown, at the settings text, or at the created counts, which
 * tell how many windows of a class were opened. The drawing test at the end needs neither database
 * nor desk.
 */
#include "desktop/ui/TImageEx.h"
#include "desktop/ui/TfrmGuidForm.h"
#include "tests/desktop/DesktopFixture.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QMdiArea>
#include <QToolButton>
#include <QTreeWidget>

using namespace tolvex;
using namespace tolvex::test;

namespace {

class GuidFormDb : public DesktopDb
{
public:
    static void SetUpTestSuite() { openAccountSet(QStringLiteral("guidform")); }

protected:
    void SetUp() override
    {
        // The account set is opened once for the whole suite, so this table is emptied to give
        // each test the same start.
        conn().exec(QStringLiteral("DELETE FROM XTOPRight"));
        beginDesk();
        // Registered before any desk is opened, so the menu is refreshed with these classes known;
        // tiles such as NJBStore, whose window is not among them, are expected to stay hidden.
        for (const char *cls : {"TfrmSupplierInfo", "TfrmClientInfo", "TfrmGoodsInfo", "TfrmShopInfo", "TfrmBuyOrder"})
            registerPlain(QString::fromLatin1(cls));
    }

    // Builds the main window at this moment, so whatever the menu depends on must be set before
    // the call. The fixture keeps ownership; the returned pointer ends with TearDown().
    TfrmGuidForm *openDesk()
    {
        desk = std::make_unique<TfrmGuidForm>(&makeMain());
        desk->init();
        return desk.get();
    }
    void TearDown() override
    {
        // The desk was given the main window's address, so it must go before the base class
        // destroys that window.
        desk.reset();
        DesktopDb::TearDown();
    }

    // Asks isHidden() rather than isVisible(), because isVisible() also needs every parent to be
    // on screen. A missing page or tile counts as not shown.
    bool shown(TileControl *page, const char *tile)
    {
        QToolButton *b = page ? page->tile(QString::fromLatin1(tile)) : nullptr;
        return b && !b->isHidden();
    }

    // Lists the item names kept in each row's UserRole data, a parent before its children, so rows
    // can be checked whatever their depth or caption.
    QStringList treeNames(QTreeWidget *tree)
    {
        QStringList out;
        // The lambda calls itself, which works here through the named std::function it captures by
        // reference.
        std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
            out << item->data(0, Qt::UserRole).toString();
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        return out;
    }

    std::unique_ptr<TfrmGuidForm> desk;
};

} // namespace

// Tiles follow the menu: a hidden item hides its tile ("nqt" and "NQT" are
// one name), a window not built yet leaves its tile hidden, the fixed root
// tiles show; a tile opens its window through the menu.
TEST_F(GuidFormDb, TilesMirrorTheMainMenu)
{
    TfrmGuidForm *d = openDesk();
    TileControl *root = d->rootPage();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(d->frontPage(), root);
    EXPECT_EQ(d->pageCaption(), QStringLiteral("我的工作台"));
    EXPECT_FALSE(shown(root, "nqt")) << "the account set is not the till's";
    for (const char *fixed : {"acXTUseraa", "acJBJXC", "acJBXTReport"})
        EXPECT_TRUE(shown(root, fixed)) << fixed;
    EXPECT_TRUE(shown(root, "NJB"));
    EXPECT_TRUE(shown(root, "NJH"));
    EXPECT_FALSE(shown(root, "NSC")) << "production is hidden in this edition";
    // The menu caption is "资料管理(&A)"; the tile shows it without the accelerator part.
    EXPECT_EQ(root->tile(QStringLiteral("NJB"))->text(), QStringLiteral("资料管理"));

    // A detail tile clicked twice shows the same page.
    ASSERT_TRUE(root->clickTile(QStringLiteral("NJB")));
    TileControl *page = root->detailControl(QStringLiteral("NJB"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("NJBDetailControl"));
    EXPECT_EQ(root->shownPage(), page);
    // Going back to the tiles and clicking again must find the existing page; the count of
    // children with its name proves that no second one was built.
    root->showTiles();
    ASSERT_TRUE(root->clickTile(QStringLiteral("NJB")));
    EXPECT_EQ(root->detailControl(QStringLiteral("NJB")), page);
    EXPECT_EQ(root->findChildren<TileControl *>(QStringLiteral("NJBDetailControl")).size(), 1);

    EXPECT_TRUE(shown(page, "NJBSupplier"));
    EXPECT_FALSE(shown(page, "NJBStore")) << "its window is not built here";
    EXPECT_FALSE(shown(page, "NJBCompany")) << "hidden in the menu's definition";
    ASSERT_TRUE(page->clickTile(QStringLiteral("NJBSupplier")));
    EXPECT_EQ(created.value(QStringLiteral("TfrmSupplierInfo")), 1);
    // A hidden tile refuses the click and returns false.
    EXPECT_FALSE(page->clickTile(QStringLiteral("NJBStore")));
}

TEST_F(GuidFormDb, TillTilesAndGroupFollowTheTillMenu)
{
    // Must be set before openDesk(): the main window's menu is refreshed there, and tile and group
    // follow the menu.
    session().blnPosFlag = true;
    TfrmGuidForm *d = openDesk();
    EXPECT_TRUE(shown(d->rootPage(), "nqt"));
    EXPECT_FALSE(d->groupButton(2)->isHidden());
    EXPECT_TRUE(d->groupButton(6)->isHidden()) << "customer relations hidden in this edition";
}

// A picture that cannot be read costs its tile the picture only: every other
// tile is still set up (visibility, captions) from the menu.
TEST_F(GuidFormDb, UnreadableGlyphSkipsThatPictureOnly)
{
    // Overwrites the copy in the temporary home, which beginDesk() has already filled, so the
    // shipped picture stays as it is.
    QFile bad(home(QStringLiteral("Image/ZDH/0.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a picture");
    bad.close();
    QDir().mkpath(home(QStringLiteral("Image/Dico/broken.png")));  // a folder where an icon should be
    TfrmGuidForm *d = openDesk();
    TileControl *root = d->rootPage();
    EXPECT_TRUE(root->tile(QStringLiteral("NJB"))->icon().isNull());
    EXPECT_FALSE(root->tile(QStringLiteral("NJH"))->icon().isNull());
    EXPECT_FALSE(shown(root, "nqt")) << "a tile after the bad picture still follows the menu";
    EXPECT_EQ(root->tile(QStringLiteral("NXS"))->text(), QStringLiteral("销售管理"));
    // Counts the root page's own tile pictures, so the folder standing in place of an icon under
    // Dico does not add to it.
    EXPECT_EQ(root->unreadableGlyphs().size(), 1);
    EXPECT_FALSE(d->groupButton(0)->icon().isNull()) << "the group icons still load";
}

// The side bar lists what can be used and leaves the main menu as it is.
TEST_F(GuidFormDb, SideBarDoesNotChangeTheMainMenu)
{
    TfrmGuidForm *d = openDesk();
    // N27 is checked as visible both before and after the group is opened. Its absence from the
    // tree must come from the side bar's own filtering, not from a change to the shared menu.
    TfrmMain &main = *m_main;
    // Nothing below "类别资料" can be opened here.
    EXPECT_TRUE(main.isMenuItemVisible(QStringLiteral("N27")));
    d->clickGroup(1);
    EXPECT_EQ(d->pageCaption(), QStringLiteral("基本资料-图形导航"));
    EXPECT_EQ(d->frontPage(), d->framePage(QStringLiteral("TfrmFramBaseInfo")));
    const QStringList names = treeNames(d->groupTree(1));
    EXPECT_TRUE(names.contains(QStringLiteral("NJBSupplier")));
    EXPECT_FALSE(names.contains(QStringLiteral("N27")));
    EXPECT_FALSE(names.contains(QStringLiteral("NJBStore")));
    EXPECT_TRUE(main.isMenuItemVisible(QStringLiteral("N27"))) << "the side bar hid a menu item";
    EXPECT_TRUE(main.isMenuItemVisible(QStringLiteral("NJBGoodsType")));

    // A leaf fires its item; a branch does nothing.
    QTreeWidgetItem *root = d->groupTree(1)->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("菜单树"));
    // Looks only at the rows directly below the root row. If NJBClient were not there, nothing
    // would be activated and the count below would stay 0.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toString() == QLatin1String("NJBClient"))
            d->activateTreeItem(root->child(i));
    EXPECT_EQ(created.value(QStringLiteral("TfrmClientInfo")), 1);
    // The group without a page changes nothing.
    d->clickGroup(9);
    EXPECT_EQ(d->pageCaption(), QStringLiteral("基本资料-图形导航"));
}

// Colours: a cancelled dialog changes nothing; a chosen colour is written in
// the file's colour text form and applies at once.
TEST_F(GuidFormDb, ColourMenuWritesTheSettingsFile)
{
    // "$00BBGGRR" has letters that are not hex digits, so it reads as no colour. "$0000FF00" has
    // only its green byte set, which the style sheet writes as #00ff00. ZCDHForm=True makes the
    // desk open with its side bar collapsed.
    writeSetting(QStringLiteral("[TileColor]\nBtOne=$00BBGGRR\nBtFont=clNavy\nZCDHForm=True\n"
                                "[ZCDHColor]\nHotButtonColor1=$0000FF00\n"));
    TfrmGuidForm *d = openDesk();
    EXPECT_TRUE(d->sideBarCollapsed());
    EXPECT_TRUE(d->sideBarStyle().contains(QStringLiteral(":hover")));
    EXPECT_TRUE(d->sideBarStyle().contains(QStringLiteral("#00ff00")));

    // Takes the place of the colour dialog; an empty optional means the operator cancelled.
    d->colorPicker = [](const QColor &, const QString &) { return std::nullopt; };
    d->chooseColor(QStringLiteral("TileColor"), QStringLiteral("BtOne"));
    // DHForm1 is not in the file, so this shows that cancelling does not write a default for a
    // missing key either.
    d->chooseColor(QStringLiteral("TileColor"), QStringLiteral("DHForm1"));
    EXPECT_TRUE(settingsText().contains(QStringLiteral("BtOne=$00BBGGRR"))) << "an unreadable text stays as it is";
    EXPECT_FALSE(settingsText().contains(QStringLiteral("DHForm1"))) << "a cancelled dialog writes nothing";

    d->colorPicker = [](const QColor &, const QString &) { return QColor(255, 0, 0); };
    d->chooseColor(QStringLiteral("TileColor"), QStringLiteral("BtOne"));
    EXPECT_TRUE(settingsText().contains(QStringLiteral("BtOne=clRed")));
    EXPECT_TRUE(d->rootPage()->styleSheetText().contains(QStringLiteral("#ff0000")));
    // The same colour appears in two byte orders: the settings file puts blue first, $00563412,
    // and the style sheet red first, #123456.
    d->colorPicker = [](const QColor &, const QString &) { return QColor(0x12, 0x34, 0x56); };
    d->chooseColor(QStringLiteral("ZCDHColor"), QStringLiteral("HitButtonColor2"));
    EXPECT_TRUE(settingsText().contains(QStringLiteral("HitButtonColor2=$00563412")));
    EXPECT_TRUE(d->sideBarStyle().contains(QStringLiteral("#123456")));
    d->chooseColor(QStringLiteral("TileColor"), QStringLiteral("MainForm"));
    EXPECT_EQ(d->pageColor(), QColor(0x12, 0x34, 0x56));

    // Used up in order: No answers the side bar question and gives ZCDHForm=False, Yes answers the
    // second question and gives MainShowFlag=True.
    answers = {MessageResult::No, MessageResult::Yes};
    d->askSideBarCollapsed();
    EXPECT_FALSE(d->sideBarCollapsed());
    EXPECT_TRUE(settingsText().contains(QStringLiteral("ZCDHForm=False")));
    d->askMainShowFlag();
    EXPECT_TRUE(settingsText().contains(QStringLiteral("MainShowFlag=True")));
}

// An operator with few rights sees only the tiles of the windows granted.
TEST_F(GuidFormDb, OperatorSeesOnlyTheirTiles)
{
    // The login comes before openDesk() so that the menu is built for this operator. The one right
    // granted makes NJBClient usable, and that single tile is enough to keep its parent NJB on the
    // root page.
    loginOperator(QStringLiteral("frmClientInfo"), {QStringLiteral("bView")});
    TfrmGuidForm *d = openDesk();
    TileControl *root = d->rootPage();
    EXPECT_TRUE(shown(root, "NJB"));
    EXPECT_FALSE(shown(root, "NJH")) << "no purchase window granted";
    ASSERT_TRUE(root->clickTile(QStringLiteral("NJB")));
    TileControl *page = root->detailControl(QStringLiteral("NJB"));
    EXPECT_TRUE(shown(page, "NJBClient"));
    EXPECT_FALSE(shown(page, "NJBSupplier"));
    // The side bar tree must follow the same rights as the tiles.
    d->clickGroup(1);
    const QStringList names = treeNames(d->groupTree(1));
    EXPECT_TRUE(names.contains(QStringLiteral("NJBClient")));
    EXPECT_FALSE(names.contains(QStringLiteral("NJBSupplier")));
}

TEST_F(GuidFormDb, BannerButtonsHoverAndOpenTheirAddresses)
{
    writeSetting(QStringLiteral("[GuidForm]\nSiteUrl=https://example.org/site\n"));
    TfrmGuidForm *d = openDesk();
    QStringList opened;
    // The hooks are copied, one is replaced and the set is handed back, so the others keep
    // working. No browser is started; the addresses are collected in a local list that outlives
    // the clicks below.
    TfrmMainHooks hooks = m_main->hooks();
    hooks.openUrl = [&](const QUrl &u) {
        opened << u.toString();
        return true;
    };
    m_main->setHooks(hooks);
    TImageEx *gs = d->bannerButton(QStringLiteral("imgGS"));
    ASSERT_NE(gs, nullptr);
    EXPECT_FALSE(gs->Picture().isNull());
    emit gs->clicked();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/site")});
    // With no forum address in the settings nothing is opened; the operator gets a message naming
    // the missing key, ForumUrl.
    emit d->bannerButton(QStringLiteral("imgLT"))->clicked();
    EXPECT_EQ(opened.size(), 1) << "no forum address set";
    EXPECT_TRUE(messageTexts().last().contains(QStringLiteral("ForumUrl")));
}

// The hover picture control: the hover picture 2 pixels up and left, and
// nothing while hovered without one.
TEST(TImageExDrawing, HoverAndProportionalRectangles)
{
    TImageEx img;
    img.resize(200, 100);
    QPixmap normal(50, 50);
    normal.fill(Qt::red);
    img.setPicture(normal);
    EXPECT_EQ(img.destRect(), QRect(0, 0, 50, 50));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers the event before it returns, so the hover state can be checked at once
    // and no real mouse is needed.
    QApplication::sendEvent(&img, &enter);
    EXPECT_TRUE(img.Active());
    EXPECT_TRUE(img.shownPicture().isNull()) << "no hover picture: nothing shows";
    QPixmap hot(50, 50);
    hot.fill(Qt::blue);
    img.setHotPicture(hot);
    // Only the position moves by -2 in both directions; the size stays 50 by 50.
    EXPECT_EQ(img.destRect(), QRect(-2, -2, 50, 50));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&img, &leave);
    EXPECT_FALSE(img.Active());
    EXPECT_EQ(img.shownPicture().toImage().pixelColor(0, 0), QColor(Qt::red));

    struct Case { QSize picture; bool stretch, proportional, center; QRect expected; };
    // The control is 200 by 100. A 40x400 picture is limited by its height, 100/400, giving
    // 10x100, and centring puts it at (200-10)/2 = 95. A 400x40 picture is limited by its width,
    // 200/400, giving 200x20. Proportional alone only shrinks; together with stretch it also
    // enlarges, so 40x40 grows by 2.5 to 100x100 and is centred at x = 50.
    const Case cases[] = {
        {{40, 400}, false, true, false, QRect(0, 0, 10, 100)},   // tall in a wide control: fills the height
        {{40, 400}, false, true, true, QRect(95, 0, 10, 100)},   // centred only with Center
        {{400, 40}, false, true, false, QRect(0, 0, 200, 20)},
        {{40, 40}, false, true, false, QRect(0, 0, 40, 40)},     // small: as it is
        {{40, 40}, true, false, false, QRect(0, 0, 200, 100)},   // stretched to the client
        {{40, 40}, true, true, true, QRect(50, 0, 100, 100)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TImageEx::pictureRect(c.picture, QSize(200, 100), c.stretch, c.proportional, c.center), c.expected)
            << c.picture.width() << "x" << c.picture.height();
}
