/*
 * Holds the layout of the navigation desktop as compact text tables and works out which tiles show
 * for a given main menu. The page table is parsed once, on first use, into a constant list that
 * the other functions search by class name. Setting up a page asks the caller's menu lookup about
 * each mirrored item and, for a tile that opens another page, looks down through that page as
 * well. The side-bar groups refer to the same pages by class name, so a page renamed in one table
 * must be renamed in the other.
 */
#include "desktop/DeskTiles.h"

#include <QCoreApplication>

namespace tolvex::desk {

namespace {

// Each page: class, image folder and its tiles as "position name[>page][ L]".
struct FrameText
{
    const char *frameClass;
    const char *imageFolder;
    const char *tiles;
};

// Page names are compared exactly, and the spellings mix "TfrmFram" with "Tfrmfram", so a target
// after ">" must copy its page's class letter for letter; a target that matches no page leaves its
// tile hidden. Numbers may skip places, as the root page does at 9, and they also name the glyph
// files, so renumbering a tile changes its picture. One page may be the target of several others,
// as TfrmFramReport is.
const FrameText kFrames[] = {
    {"TfrmFramSysMsg", "ZDH",
     "0 NJB>TfrmFramBaseInfo; 1 acXTUseraa L; 2 nqt>TfrmFramPOSInfo; 3 NKH>TfrmFramKH; 4 NMobile>TfrmframYD; "
     "5 acJBJXC L; 6 NJH>TfrmFramJH; 7 NXS>TfrmFramXS; 8 NCK>TfrmFramCK; 10 acJBXTReport L; "
     "11 NCW>TfrmFramCW; 12 NReport>TfrmFramReport; 13 NSC>TfrmFramSC; 14 NXT>TfrmFramXT"},
    // The opening stock opens its window: its own page would hold nothing.
    {"TfrmFramBaseInfo", "JBZL",
     "0 NJBCompany; 1 NJBSupplier; 2 NJBClient; 3 NJBGoods; 4 NJBStore; 5 N33; 7 N28>TfrmframOrtherBase L; "
     "8 N27>TfrmframType L; 9 NJBInitStore L; 11 NJBImport"},
    {"TfrmframOrtherBase", "JBZL\\QTZL",
     "0 NJBAccount; 1 NJBPayKind; 2 NJBPayType; 3 N25>TfrmframQY L; 5 NJBSetGoodsPrice; 6 NJBOtherInOut; 7 N30; "
     "8 N49>TfrmframFY L"},
    {"TfrmframQY", "JBZL\\QTZL\\QYZL", "0 NJBEmployee; 1 NJBDepartment"},
    {"TfrmframFY", "JBZL\\QTZL\\FYSRZL", "0 NJBExpenseType; 1 NJBExpense"},
    {"TfrmframType", "JBZL\\LBZL", "0 NJBGoodsType; 2 NJBSupplierType; 3 NJBClientType L; 4 NJBClientLevel"},
    {"TfrmFramPOSInfo", "QTGL",
     "0 NQTShop; 1 NQTShopTem; 2 NQTEmployee; 3 NQTCahier; 4 NQTSysSet; 7 NQTCards; 8 NQTSaleOrder; 9 NQTCardADD; "
     "11 NQTDayCollate; 13 NQTCashierLog L; 14 NQTPointDoscount L"},
    {"TfrmFramJH", "CGGL",
     "0 NReport>TfrmFramReport L; 1 NJHReport>TfrmframJHReport L; 2 NJHORder; 3 NCKBuyOrder; 4 NJHExpense; 5 NJHPay"},
    {"TfrmframJHReport", "CGGL\\DJBB",
     "0 N90; 1 N91; 2 N93; 3 N94; 4 N116; 5 N117; 6 N106; 7 N107; 8 N103; 9 N104"},
    {"TfrmFramXS", "XSGL",
     "0 NXSReport>TfrmframXSReport L; 1 NReport>TfrmFramReport L; 2 NXSOrder; 3 NCKSaleORder; 4 NXSExpense; 5 NXSPay"},
    {"TfrmframXSReport", "XSGL\\DJBB",
     "0 N97; 1 N98; 2 N100; 3 N101; 4 N119; 5 N120; 6 N112; 7 N113; 8 N109; 9 N110"},
    {"TfrmFramCK", "CKGL",
     "0 NCKMove; 1 NCKOtherInOut; 2 NCKDepart; 3 NCKTakeMaterial>TfrmframCKLL; 4 NCKQryCurrStore; 5 NCKAdirice; "
     "8 NCKLose; 10 NCKCombine; 11 NCKReport>TfrmframCKReport L; 12 N72>TfrmframPD L"},
    {"TfrmframCKLL", "CKGL\\LLTLD", "0 NSCTakeOrder; 1 NSCTakeReOrder; 2 N16; 3 N17; 4 N19; 5 N21"},
    {"TfrmframPD", "CKGL\\PDGL", "0 NCKCheck; 1 NCKWholeCheck; 2 NCKInputCheck L"},
    {"TfrmframCKReport", "CKGL\\DJBB",
     "0 N122; 1 N123; 2 N291; 3 N292; 4 N126; 5 N127; 6 N132; 7 N133; 8 N129; 9 N130; 10 N135; 11 N136; "
     "12 N138; 13 N139"},
    {"TfrmFramCW", "CWGL",
     "0 NCWExpense; 1 NCWInCome; 2 NCWBank; 3 NCWJHExpense; 4 NCWJhPay; 5 NCWXSExpense; 6 NCWXSPay; "
     "7 NCWReport>TfrmframCWReport L; 8 NReport>TfrmFramReport L"},
    {"TfrmframCWReport", "CUGL\\DJBB",
     "0 N142; 1 N143; 2 N154; 3 N155; 4 N145; 5 N146; 6 N151; 7 N152; 9 N149; 10 N157; 11 N158"},
    {"TfrmFramSC", "SCGL",
     "0 NSCMaterail; 1 NSCMaterBack; 2 NSCMRP; 3 NSCMacOrder; 4 NSCMain>TfrmframSCPlan L; 5 MRP1 L; "
     "6 NSCReport>TfrmframSCReport L"},
    {"TfrmframSCPlan", "SCGL\\SCJH", "0 N9; 1 N12; 2 NSCMainPlanOrder; 3 NSCMpalnChange L"},
    {"TfrmframSCReport", "SCGL\\DJBB", "0 j1; 1 N3; 2 N286 L"},
    {"TfrmFramKH", "KHGL",
     "0 NKHManage; 1 NKHShareClient; 2 NKHMoveClient; 3 NKHBaseData; 4 NKHReport>TfrmframKHReport L; "
     "5 NReport>TfrmFramReport L"},
    {"TfrmframKHReport", "KHGL\\DJBB",
     "0 N280; 1 N299; 2 N304; 3 N305; 4 N300; 5 N309; 6 N307; 7 N308; 8 N302 L; 9 N303 L"},
    {"TfrmframYD", "YDHLWBG", "0 PDA1; 1 N38>TfrmframSJKHD"},
    {"TfrmframSJKHD", "YDHLWBG\\SJKHD", "0 N47 L; 1 N48 L; 2 N39 L"},
    {"TfrmFramXT", "XTGL",
     "1 NXTUser; 2 NXTChangePSW; 3 NXTChangeUeser; 4 NXTChangeAccount; 5 NXTAccountOptions; 6 NXTSetColumns; "
     "7 NXTClearData; 9 N35; 10 NXTBackUp; 11 NXTRestore; 14 NXTLog L"},
    {"TfrmFramReport", "BBZX",
     "0 NReportJH>TfrmframBBCGReport; 2 NReportXS>TfrmframBBXSReport; 3 NReportCK>TfrmframBBCKReport; "
     "4 NReportXSProft>TfrmframBBXSMLReport; 5 NReportPrice>TfrmframBBJGReport; 6 NReportFinish>TfrmframBBDDReport; "
     "7 NReportCWIO>TfrmframBBSZReport; 8 NReportCW>TfrmframBBYSYFReport; 9 NReportQT>TfrmframBBQTReport; "
     "10 NReportBankTotal; 11 NReportBankDetail; 12 NReportMonthXS; 13 NReportStopXS; 14 NReportNewSale; "
     "15 NOrderAllMsg"},
    {"TfrmframBBCGReport", "BBZX\\CGBBTJ", "0 N172; 1 N173; 2 N175; 4 N176; 5 N178; 6 N179; 7 N183; 8 N181 L"},
    {"TfrmframBBXSReport", "BBZX\\XSBBTJ", "1 N184; 2 N185; 4 N187; 5 N188; 6 N193 L; 7 N191; 8 N195; 9 N190"},
    {"TfrmframBBCKReport", "BBZX\\CKBBTJ", "0 N199; 1 N202; 2 N214; 3 N215; 4 N14; 5 N23"},
    {"TfrmframBBXSMLReport", "BBZX\\XSMLTJ", "0 N211; 1 N221; 2 N212; 3 N213 L"},
    {"TfrmframBBJGReport", "BBZX\\JGGZFX", "0 N255; 1 N256"},
    {"TfrmframBBDDReport", "BBZX\\DDWCQKTJ", "0 N244; 1 N245; 2 N247; 4 N248"},
    {"TfrmframBBSZReport", "BBZX\\SZBBTJ", "0 N4; 1 N5; 2 N7; 3 N8"},
    {"TfrmframBBYSYFReport", "BBZX\\YSYFZTJ", "0 N206; 1 N207; 2 N253; 3 N208; 4 N252; 5 N209"},
    {"TfrmframBBQTReport", "BBZX\\QTPOSXSTJ",
     "0 N33; 2 N259; 3 N260; 4 N263 L; 5 N262 L; 6 N274 L; 7 N265; 8 N266; 9 N268; 10 N269; 11 N273; 12 N271 L; "
     "13 N272 L"},
    {"TfrmframFZGJ", "FZGJ", "1 NFZAffic; 2 NFZMemory; 3 N55; 4 NFZOA L; 5 NOASend; 6 OA3"},
};

// "7 N28>TfrmframOrtherBase L" becomes position 7, name N28, detail page TfrmframOrtherBase,
// large. "0 NJBCompany" leaves the detail page empty and the size small.
QList<TileDef> parseTiles(const char *text)
{
    QList<TileDef> out;
    const QStringList parts = QString::fromLatin1(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Each part after the first begins with the blank that follows the semicolon; without
        // simplified() that blank would yield an empty first word, and every such position would
        // read as 0.
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        TileDef t;
        t.position = words.value(0).toInt();
        // Missing words come back from value() as empty strings, so the page and the size mark can
        // be left out without a length check.
        const QString target = words.value(1);
        t.name = target.section(QLatin1Char('>'), 0, 0);
        t.detailFrame = target.section(QLatin1Char('>'), 1, 1);
        t.large = words.value(2) == QLatin1String("L");
        out.append(t);
    }
    return out;
}

// The context must stay the same as the one in the QT_TRANSLATE_NOOP marks of navGroups, or the
// marked texts would not be found in the translations.
QString deskTr(const char *text)
{
    return QCoreApplication::translate("DeskTiles", text);
}

} // namespace

const QList<FrameDef> &tileFrames()
{
    // Built once and constant from then on, which is what lets findFrame hand out pointers into
    // it.
    static const QList<FrameDef> frames = [] {
        QList<FrameDef> out;
        for (const FrameText &f : kFrames)
            out.append(FrameDef{QString::fromLatin1(f.frameClass), QString::fromLatin1(f.imageFolder), parseTiles(f.tiles)});
        return out;
    }();
    return frames;
}

// The pointer belongs to the static list and stays valid while the program runs; the caller must
// not delete it. An unknown or empty class gives null.
const FrameDef *findFrame(const QString &frameClass)
{
    for (const FrameDef &f : tileFrames())
        if (f.frameClass == frameClass)
            return &f;
    return nullptr;
}

// Must name the first entry of kFrames, which holds the root page.
QString rootFrameClass()
{
    return QStringLiteral("TfrmFramSysMsg");
}

// These names have to agree with the root page's entry in kFrames and with the captions below; a
// name listed here but missing there would show a tile with an empty caption.
bool isFixedRootTile(const QString &name)
{
    return name == QLatin1String("acXTUseraa") || name == QLatin1String("acJBJXC")
           || name == QLatin1String("acJBXTReport");
}

// Translated at each call, unlike the group captions, so a translator installed later still takes
// effect. Other names give an empty text.
QString fixedRootTileCaption(const QString &name)
{
    if (name == QLatin1String("acXTUseraa"))
        return deskTr("资料管理");
    if (name == QLatin1String("acJBJXC"))
        return deskTr("进销存");
    if (name == QLatin1String("acJBXTReport"))
        return deskTr("系统和报表");
    return {};
}

namespace {

// Decides one tile, calling itself for the tiles of a detail page. The depth is 0 for the page
// being set up and grows by one for each page below it.
TileState tileState(const TileDef &t, const MenuLookup &menu, int depth)
{
    TileState s;
    s.def = t;
    // Tested before the menu is asked, because these tiles have no item there and would otherwise
    // be hidden as missing.
    if (isFixedRootTile(t.name)) {
        s.visible = true;
        s.caption = fixedRootTileCaption(t.name);
        return s;
    }
    const MenuItemState m = menu(t.name);
    // The state still carries its definition, hidden and without a caption, so the result keeps
    // one entry for each tile.
    if (!m.exists)
        return s;
    s.caption = m.caption;
    if (t.isDetail()) {
        // A page that would open empty is not offered.
        const FrameDef *sub = findFrame(t.detailFrame);
        // A menu item can be visible while the operator may open nothing on its page; then this
        // stays false and the tile is hidden. The limit of 8 ends the recursion should pages ever
        // refer to each other in a circle; a detail tile at that depth counts as hidden.
        bool any = false;
        if (sub && depth < 8)
            for (const TileDef &d : sub->tiles)
                any = any || tileState(d, menu, depth + 1).visible;
        // The item's usable flag plays no part here, since the click opens a page and does not
        // fire the item; firesItem stays false for the same reason.
        s.visible = m.visible && any;
        return s;
    }
    // Firing a sub-menu would do nothing, so such an item counts as neither clickable nor visible
    // when no page is named for it.
    s.firesItem = !m.subMenu;
    s.visible = m.visible && m.usable && !m.subMenu;
    return s;
}

} // namespace

// Gives one state for each tile, hidden ones included, in the page's order, so the result can be
// walked beside frame.tiles. The lookup is called for the pages below too, and again at every
// call, so it should be cheap and must not be empty.
QList<TileState> setUpTiles(const FrameDef &frame, const MenuLookup &menu)
{
    QList<TileState> out;
    for (const TileDef &t : frame.tiles)
        out.append(tileState(t, menu, 0));
    return out;
}

// Only the page's own tiles are looped over; the pages below are covered because a detail tile is
// visible only when its page has something to show.
bool frameHasVisibleTile(const QString &frameClass, const MenuLookup &menu)
{
    const FrameDef *f = findFrame(frameClass);
    if (!f)
        return false;
    for (const TileState &s : setUpTiles(*f, menu))
        if (s.visible && !isFixedRootTile(s.def.name))
            return true;
    return false;
}

// The number restarts on every page, so the tile must come from the frame passed with it: folder
// "JBZL\\QTZL" and position 3 give "Image/JBZL/QTZL/3.png".
QString tileGlyphPath(const FrameDef &frame, const TileDef &tile)
{
    QString folder = frame.imageFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("Image/%1/%2.png").arg(folder).arg(tile.position);
}

// The captions are translated while the list is built, on the first call, so the translator must
// be installed before then; a later change of language does not reach them.
const QList<NavGroupDef> &navGroups()
{
    static const QList<NavGroupDef> groups = [] {
        // Fields without a value hold an empty string, never null, because the loop below reads
        // the first character of page.
        struct G { const char *name, *caption, *frame, *branch, *page; };
        static const G g[] = {
            {"bgSysMsg", QT_TRANSLATE_NOOP("DeskTiles", "我的工作台"), "TfrmFramSysMsg", "*",
             QT_TRANSLATE_NOOP("DeskTiles", "我的工作台-工作备忘录")},
            {"bgJB", QT_TRANSLATE_NOOP("DeskTiles", "资料管理"), "TfrmFramBaseInfo", "NJB",
             QT_TRANSLATE_NOOP("DeskTiles", "基本资料-图形导航")},
            {"bgQT", QT_TRANSLATE_NOOP("DeskTiles", "前台管理"), "TfrmFramPOSInfo", "NQT",
             QT_TRANSLATE_NOOP("DeskTiles", "前台管理-图形导航")},
            {"bgCK", QT_TRANSLATE_NOOP("DeskTiles", "采购管理"), "TfrmFramJH", "NJH",
             QT_TRANSLATE_NOOP("DeskTiles", "采购管理-图形导航")},
            {"bgXS", QT_TRANSLATE_NOOP("DeskTiles", "销售管理"), "TfrmFramXS", "NXS",
             QT_TRANSLATE_NOOP("DeskTiles", "销售管理-图形导航")},
            {"bgKC", QT_TRANSLATE_NOOP("DeskTiles", "仓库管理"), "TfrmFramCK", "NCK",
             QT_TRANSLATE_NOOP("DeskTiles", "仓库管理-图形导航")},
            {"bgKH", QT_TRANSLATE_NOOP("DeskTiles", "客户关系管理"), "TfrmFramKH", "NKH",
             QT_TRANSLATE_NOOP("DeskTiles", "客户管理-图形导航")},
            {"bgCW", QT_TRANSLATE_NOOP("DeskTiles", "财务管理"), "TfrmFramCW", "NCW",
             QT_TRANSLATE_NOOP("DeskTiles", "财务管理-图形导航")},
            {"bgBB", QT_TRANSLATE_NOOP("DeskTiles", "报表中心"), "TfrmFramReport", "NReport",
             QT_TRANSLATE_NOOP("DeskTiles", "报表中心-图形导航")},
            {"bgWL", QT_TRANSLATE_NOOP("DeskTiles", "网络营销"), "", "", ""},
            {"bgYD", QT_TRANSLATE_NOOP("DeskTiles", "移动互联网办公"), "TfrmframYD", "NMobile",
             QT_TRANSLATE_NOOP("DeskTiles", "移动互联网办公-图形导航")},
            {"bgXT", QT_TRANSLATE_NOOP("DeskTiles", "系统管理"), "TfrmFramXT", "NXT",
             QT_TRANSLATE_NOOP("DeskTiles", "系统管理-图形导航")},
            {"bgFZ", QT_TRANSLATE_NOOP("DeskTiles", "辅助工具"), "TfrmframFZGJ", "NFZ",
             QT_TRANSLATE_NOOP("DeskTiles", "辅助功能-图形导航")},
        };
        QList<NavGroupDef> out;
        // Captions go through the translation as UTF-8, while the names are plain ASCII and can be
        // read as Latin-1. An empty page caption is kept empty and not looked up.
        for (const G &x : g)
            out.append(NavGroupDef{QString::fromLatin1(x.name), deskTr(x.caption), QString::fromLatin1(x.frame),
                                   QString::fromLatin1(x.branch), x.page[0] ? deskTr(x.page) : QString()});
        return out;
    }();
    return groups;
}

} // namespace tolvex::desk
