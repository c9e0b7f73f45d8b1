// The look of the desktops and the main window: tile captions whole and in
// their font, the picture behind the work area, the program's title, and the
// simple desktop's lists as wide as their texts.

#include "desktop/DesktopWindows.h"
#include "desktop/ui/TfrmMainDock.h"
#include "desktop/ui/TileControl.h"
#include "masterdata/MasterDataWindows.h"
#include "reports/ReportWindows.h"
#include "tests/desktop/DesktopFixture.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// A tile page whose menu items carry the captions of a case.
class LastDesktopCaptions : public TileHost
{
public:
    QHash<QString, QString> captions;
    desk::MenuItemState menuItemState(const QString &name) const override
    {
        desk::MenuItemState s;
        s.exists = s.visible = s.usable = true;
        s.caption = captions.value(name.toLower(), name);
        return s;
    }
    void Myclick(const QString &) override {}
};

class LastDesktopDb : public DesktopDb
{
public:
    static void SetUpTestSuite()
    {
        openAccountSet(QStringLiteral("lastdesk"));
        registerMasterDataWindows();
        registerReportWindows();
        registerDesktopWindows();
    }

protected:
    void SetUp() override { beginDesk(); }
};

class LastDesktop : public LastDesktopDb
{
};

class ByHandTiles : public LastDesktopDb
{
};

} // namespace

// Captions keep a "&" that is the sign itself and drop a mnemonic mark; a
// caption wider than its tile is broken into lines that each fit, never cut.
TEST_F(ByHandTiles, CaptionsKeepTheirAmpersandAndWrapInsteadOfBeingCut)
{
    const desk::FrameDef *frame = desk::findFrame(QStringLiteral("TfrmFramJH"));
    ASSERT_NE(frame, nullptr);
    struct Case
    {
        const char *tile;
        const char *menuCaption;
        const char *shown; // the caption as read, lines joined by spaces
    };
    const Case cases[] = {
        {"NJHORder", "Purchase Order Management(&O)", "Purchase Order Management"},
        {"NCKBuyOrder", "Purchase, Sales & Stock", "Purchase, Sales & Stock"},
        {"NJHExpense", "System && Reports", "System & Reports"},
        {"NJHPay", "供应商采购汇总表与明细表(&P)", "供应商采购汇总表与明细表"},
    };
    LastDesktopCaptions host;
    for (const Case &c : cases)
        host.captions.insert(QString::fromLatin1(c.tile).toLower(), QString::fromUtf8(c.menuCaption));
    TileControl page(*frame, &host);
    page.resize(900, 600);
    page.IniTileControl();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tile);
        QToolButton *b = page.tile(QString::fromLatin1(c.tile));
        ASSERT_NE(b, nullptr);
        const QString text = b->text();
        // What the button shows: "&&" is one "&", lines as broken.
        QString shown = text;
        shown.replace(QLatin1String("&&"), QLatin1String("\x01"));
        EXPECT_FALSE(shown.contains(QLatin1Char('&'))) << text.toStdString();
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        const QStringList lines = shown.split(QLatin1Char('\n'));
        const QFontMetrics fm(b->font());
        for (const QString &l : lines)
            EXPECT_LE(fm.horizontalAdvance(l), b->width() - 8) << l.toStdString();
        QString joined = lines.join(QLatin1Char(' '));
        if (QString::fromUtf8(c.shown).contains(QChar(0x4F9B)))
            joined = lines.join(QString());
        EXPECT_EQ(joined, QString::fromUtf8(c.shown));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.shown));
    }
}

// The tile captions' font: "宋体" at 9 points where the system has it,
// otherwise a font that writes Chinese; never bold.
TEST_F(LastDesktop, TileCaptionsUseTheSongFontOrAChineseOne)
{
    const desk::FrameDef *frame = desk::findFrame(desk::rootFrameClass());
    ASSERT_NE(frame, nullptr);
    LastDesktopCaptions host;
    TileControl page(*frame, &host);
    page.IniTileControl();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QToolButton *b = page.tiles().first();
    const QFont font = b->font();
    const QStringList have = QFontDatabase::families();
    if (have.contains(QStringLiteral("宋体")) || have.contains(QStringLiteral("SimSun"))) {
        EXPECT_TRUE(font.family() == QStringLiteral("宋体") || font.family() == QStringLiteral("SimSun"));
    } else if (!have.isEmpty()) {
        EXPECT_TRUE(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::SimplifiedChinese))
            << font.family().toStdString();
    }
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_FALSE(font.bold());
}

// The main window carries the program's title for the task bar and the
// boxes, and stretches its picture over the whole work area, also after the
// window changes size.
TEST_F(LastDesktop, MainWindowTitleAndPictureBehindTheWorkArea)
{
    copyShippedPictures();
    TfrmMain &main = makeMain();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Velko商务管理软件"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Velko商务管理软件"));
    const QImage picture = TfrmMain::backgroundPicture();
    ASSERT_FALSE(picture.isNull());
    main.showNormal();
    for (const QSize size : {QSize(900, 600), QSize(1100, 760)}) {
        SCOPED_TRACE(size.width());
        main.resize(size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        QApplication::processEvents();
        const QImage shown = main.mdiArea()->background().textureImage().isNull()
                                 ? main.mdiArea()->background().texture().toImage()
                                 : main.mdiArea()->background().textureImage();
        EXPECT_EQ(shown.size(), main.mdiArea()->viewport()->size());
        // Top and bottom of the picture at top and bottom of the area (the
        // stretching blends neighbouring rows a little).
        auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) <= 4 && qAbs(a.green() - b.green()) <= 4 && qAbs(a.blue() - b.blue()) <= 4;
        };
        EXPECT_TRUE(near(shown.pixelColor(2, 0), picture.pixelColor(0, 0)));
        EXPECT_TRUE(near(shown.pixelColor(2, shown.height() - 1), picture.pixelColor(0, picture.height() - 1)));
    }
}

// The simple desktop's lists are as wide as their captions and lines.
TEST_F(ByHandTiles, SimpleDesktopListsShowTheirWholeTexts)
{
    conn().exec(QStringLiteral("DELETE FROM XTOPRight"));
    TfrmMain &main = makeMain();
    auto *dock = qobject_cast<TfrmMainDock *>(main.openWindow(QStringLiteral("TfrmMainDock"), OpenMode::MdiSingle));
    ASSERT_NE(dock, nullptr);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    for (const char *name : {"cxListView2", "cxListView3", "cxListView9", "cxListView5"}) {
        SCOPED_TRACE(name);
        auto *list = dock->findChild<QTreeWidget *>(QString::fromLatin1(name));
        ASSERT_NE(list, nullptr);
        const QFontMetrics header(list->header()->font());
        EXPECT_GE(list->columnWidth(0), header.horizontalAdvance(list->headerItem()->text(0)));
        const QFontMetrics lines(list->font());
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int c = 0; c < 2; ++c)
                EXPECT_GE(list->columnWidth(c), lines.horizontalAdvance(list->topLevelItem(i)->text(c)))
                    << list->topLevelItem(i)->text(c).toStdString();
        EXPECT_GE(list->viewport()->width(), list->columnWidth(0) + list->columnWidth(1));
    }
}
