#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace tolvex::desk {

// One tile of a tile page. A tile mirrors the main-menu item of its name
// (compared without regard to case); a detail tile opens another page instead
// of firing its item.
struct TileDef
{
    int position = 0;       // 0-based place in its page; names the glyph file
    QString name;           // the main-menu item it mirrors
    QString detailFrame;    // the page it opens; empty for a tile that fires its item
    bool large = false;

    bool isDetail() const { return !detailFrame.isEmpty(); }
};

// One tile page.
struct FrameDef
{
    QString frameClass;     // e.g. "TfrmFramBaseInfo"
    QString imageFolder;    // below Image/, backslash-separated as written, e.g. "JBZL\\QTZL"
    QList<TileDef> tiles;   // in position order
};

// Every tile page of the navigation desktop; the root page comes first.
const QList<FrameDef> &tileFrames();
const FrameDef *findFrame(const QString &frameClass);
QString rootFrameClass();

// The three large root tiles that mirror no menu item: always shown, keeping
// their own captions, doing nothing when clicked.
bool isFixedRootTile(const QString &name);
QString fixedRootTileCaption(const QString &name);

// What the desktop knows of one main-menu item.
struct MenuItemState
{
    bool exists = false;
    bool visible = false;   // visible in the main menu
    bool usable = false;    // can be fired: enabled, its window is built, and the
                            // operator may open it
    bool subMenu = false;
    QString caption;        // the item's caption, accelerator marks included
};
using MenuLookup = std::function<MenuItemState(const QString &name)>;

// The state of one tile once set up.
struct TileState
{
    TileDef def;
    bool visible = false;
    QString caption;
    bool firesItem = false; // a click fires the menu item of the tile's name
};

// Sets up the tiles of one page from the main menu: a tile shows when its
// menu item is visible and usable; a detail tile when its item is visible and
// its page holds a tile that shows; a tile that mirrors a sub-menu without a
// page of its own does nothing and stays hidden. The fixed root tiles always
// show. Captions are the menu items' captions.
QList<TileState> setUpTiles(const FrameDef &frame, const MenuLookup &menu);

// Whether a page (and the pages below it) holds a tile that shows.
bool frameHasVisibleTile(const QString &frameClass, const MenuLookup &menu);

// The glyph file of a tile, relative to the home folder: "Image/<folder>/<n>.png".
QString tileGlyphPath(const FrameDef &frame, const TileDef &tile);

// The navigation groups of the side bar, in bar order.
struct NavGroupDef
{
    QString name;         // "bgSysMsg", ...
    QString caption;      // translated
    QString frameClass;   // the page brought to front; empty for none
    QString menuBranch;   // the top menu item listed; "*" the whole menu; empty none
    QString pageCaption;  // translated; empty keeps the caption
};
const QList<NavGroupDef> &navGroups();

} // namespace tolvex::desk
