/*
 * Checks the desk's tile tables, the tile states worked out from a menu, and the reading of colour
 * texts and home file names, all without a desk window. The tile tests pass setUpTiles a FakeMenu,
 * which answers each name with a MenuItemState built from the real menu table, less what the test
 * lists as hidden or unusable; stateOf then picks single tiles out of the result. The colour and
 * file tests need no menu, but the file test swaps the application's home folder while it runs.
 */
#include "desktop/DeskSettings.h"
#include "desktop/DeskTiles.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::desk;

namespace {

// A main menu as the desk sees it: every item of the table visible and
// usable unless listed.
struct FakeMenu
{
    // Entries must be in lower case: the asked name is lower-cased before the lookup, so "NQT" in
    // this set would match nothing.
    QSet<QString> hidden;    // lower-case names
    QSet<QString> unusable;  // lower-case names

    // A name the table does not hold gives a default MenuItemState with exists left unset.
    // Visibility combines the table's own hidden flag with the test's set, so a test can hide an
    // item but cannot show one the table hides.
    MenuItemState operator()(const QString &name) const
    {
        MenuItemState s;
        const MainMenuItem *item = findMainMenuItem(name);
        if (!item)
            return s;
        s.exists = true;
        s.visible = !item->hidden && !hidden.contains(name.toLower());
        s.usable = !unusable.contains(name.toLower());
        s.caption = item->captionText();
        // An item is a submenu as soon as one row of the table names it as parent, so the whole
        // table is scanned for each question.
        for (const MainMenuItem &m : mainMenuTable())
            s.subMenu = s.subMenu || m.parentName().compare(item->itemName(), Qt::CaseInsensitive) == 0;
        return s;
    }
};

// The result points into the list passed in and is good only as long as that list lives. Names are
// compared with case here, so a tile must be asked for as its definition spells it.
const TileState *stateOf(const QList<TileState> &states, const QString &name)
{
    for (const TileState &s : states)
        if (s.def.name == name)
            return &s;
    return nullptr;
}

} // namespace

// Every tile mirrors a main-menu item (or is one of the three fixed root
// tiles), every detail tile opens a page of the table, and each page is
// reached from exactly the tiles the table names.
TEST(DeskTiles, EveryTileNamesAMenuItemAndEveryDetailAPage)
{
    int tiles = 0;
    for (const FrameDef &f : tileFrames()) {
        // Starting at -1 lets a first tile stand at position 0; after that each position must be
        // larger than the one before, so duplicates within a frame fail too.
        int last = -1;
        for (const TileDef &t : f.tiles) {
            ++tiles;
            EXPECT_GT(t.position, last) << f.frameClass.toStdString() << " positions in order";
            last = t.position;
            // Fixed tiles have no menu item to look up, so they are only checked for standing on
            // the root page.
            if (isFixedRootTile(t.name)) {
                EXPECT_EQ(f.frameClass, rootFrameClass());
                continue;
            }
            EXPECT_NE(findMainMenuItem(t.name), nullptr) << f.frameClass.toStdString() << " " << t.name.toStdString();
            if (t.isDetail())
                EXPECT_NE(findFrame(t.detailFrame), nullptr) << t.detailFrame.toStdString();
        }
    }
    // A lower bound, because with empty tables the loops above would check nothing and pass.
    EXPECT_GT(tiles, 250);
    for (const NavGroupDef &g : navGroups())
        if (!g.frameClass.isEmpty())
            EXPECT_NE(findFrame(g.frameClass), nullptr) << g.frameClass.toStdString();
}

TEST(DeskTiles, TilesMirrorTheMenu)
{
    FakeMenu menu;
    menu.hidden = {QStringLiteral("nqt"), QStringLiteral("njbsupplier")};
    menu.unusable = {QStringLiteral("njbgoods")};
    const QList<TileState> root = setUpTiles(*findFrame(rootFrameClass()), menu);
    // "nqt" and "NQT" are one name: the hidden till menu hides the root tile.
    ASSERT_NE(stateOf(root, QStringLiteral("nqt")), nullptr);
    EXPECT_FALSE(stateOf(root, QStringLiteral("nqt"))->visible);
    EXPECT_TRUE(stateOf(root, QStringLiteral("NJB"))->visible);
    // The state keeps the menu's accelerator mark "(&A)"; the button text on the desk is expected
    // without it.
    EXPECT_EQ(stateOf(root, QStringLiteral("NJB"))->caption, QStringLiteral("资料管理(&A)"));
    // The fixed tiles always show, with their own captions, and fire nothing.
    for (const char *fixed : {"acXTUseraa", "acJBJXC", "acJBXTReport"}) {
        const TileState *s = stateOf(root, QString::fromLatin1(fixed));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->visible);
        EXPECT_FALSE(s->caption.isEmpty());
        EXPECT_FALSE(s->firesItem);
    }
    const QList<TileState> base = setUpTiles(*findFrame(QStringLiteral("TfrmFramBaseInfo")), menu);
    EXPECT_FALSE(stateOf(base, QStringLiteral("NJBSupplier"))->visible) << "hidden menu item";
    EXPECT_FALSE(stateOf(base, QStringLiteral("NJBGoods"))->visible) << "window not built yet";
    EXPECT_TRUE(stateOf(base, QStringLiteral("NJBClient"))->visible);
    EXPECT_TRUE(stateOf(base, QStringLiteral("NJBClient"))->firesItem);
    EXPECT_FALSE(stateOf(base, QStringLiteral("NJBCompany"))->visible) << "hidden in the menu's definition";
}

TEST(DeskTiles, DetailTileShowsOnlyWhenItsPageHasATile)
{
    FakeMenu menu;
    // Every item of the type page unusable: the detail tile would open an empty page.
    for (const char *n : {"njbgoodstype", "njbsuppliertype", "njbclienttype", "njbclientlevel"})
        menu.unusable.insert(QString::fromLatin1(n));
    // N27 itself is not listed as unusable. It hides because all four items behind its page are,
    // while N28, whose page is untouched, stays.
    const QList<TileState> base = setUpTiles(*findFrame(QStringLiteral("TfrmFramBaseInfo")), menu);
    EXPECT_FALSE(stateOf(base, QStringLiteral("N27"))->visible);
    EXPECT_TRUE(stateOf(base, QStringLiteral("N28"))->visible);
    // One usable item is enough to bring the detail tile back. The states are a snapshot, so
    // setUpTiles must run again to see the changed menu.
    menu.unusable.remove(QStringLiteral("njbclienttype"));
    EXPECT_TRUE(stateOf(setUpTiles(*findFrame(QStringLiteral("TfrmFramBaseInfo")), menu), QStringLiteral("N27"))->visible);
}

TEST(DeskTiles, GlyphPathsUseForwardSlashes)
{
    const FrameDef *f = findFrame(QStringLiteral("TfrmframQY"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(tileGlyphPath(*f, f->tiles.at(1)), QStringLiteral("Image/JBZL/QTZL/QYZL/1.png"));
}

// Colour texts of the settings file read and written as the file keeps them.
TEST(DeskSettings, ColourTextsRoundTrip)
{
    struct Case { const char *text; QColor color; const char *written; };
    const Case cases[] = {
        {"clWhite", QColor(255, 255, 255), "clWhite"},
        {"clBlack", QColor(0, 0, 0), "clBlack"},
        {"clwhite", QColor(255, 255, 255), "clWhite"},
        {"$00FF8000", QColor(0, 0x80, 0xFF), "$00FF8000"},   // blue, green, red bytes
        {"$000000FF", QColor(255, 0, 0), "clRed"},
        {"$00C0DCC0", QColor(192, 220, 192), "clMoneyGreen"},
        {"16711680", QColor(0, 0, 255), "clBlue"},
        {"clLtGray", QColor(192, 192, 192), "clSilver"},
    };
    // Each text is read, written back in its preferred form and read again. "16711680" is
    // 0xFF0000: the blue byte is FF and the others 0, so it reads as pure blue and is written by
    // name, "clBlue".
    for (const Case &c : cases) {
        const QColor read = colorFromText(QString::fromLatin1(c.text));
        EXPECT_EQ(read, c.color) << c.text;
        EXPECT_EQ(colorToText(read), QString::fromLatin1(c.written)) << c.text;
        EXPECT_EQ(colorFromText(colorToText(read)), read) << c.text;
    }
    // Unreadable texts must give an invalid colour rather than black, so that a caller can tell
    // them from "clBlack".
    for (const char *bad : {"", "clNoSuch", "$FF000000", "$xyz", "-5"})
        EXPECT_FALSE(colorFromText(QString::fromLatin1(bad)).isValid()) << bad;
    // No named colour matches, so the hex form is used with blue first: red 1, green 2, blue 3
    // become 03, 02, 01.
    EXPECT_EQ(colorToText(QColor(1, 2, 3)), QStringLiteral("$00030201"));
}

TEST(DeskSettings, HomeFilesMatchWithoutCaseOrSlashDirection)
{
    QTemporaryDir home;
    // The home folder is shared by the whole process, so the old one is kept to be set again at
    // the end.
    const QString previous = AppPaths::home();
    AppPaths::setHome(home.path());
    QDir(home.path()).mkpath(QStringLiteral("image/jbzl/QtZl"));
    QFile f(home.filePath(QStringLiteral("image/jbzl/QtZl/3.PNG")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The result must carry the spelling found on disk, not the one asked for, hence the
    // comparison with the created file's own name.
    EXPECT_EQ(findHomeFile(QStringLiteral("Image\\JBZL\\QTZL\\3.png")), f.fileName());
    EXPECT_EQ(findHomeFile(QStringLiteral("IMAGE/jbzl/qtzl/3.png")), f.fileName());
    // A file that is not found still gives a path: the home folder joined with the name as asked.
    EXPECT_EQ(findHomeFile(QStringLiteral("Image/JBZL/none.png")), home.filePath(QStringLiteral("Image/JBZL/none.png")));
    AppPaths::setHome(previous);
}
