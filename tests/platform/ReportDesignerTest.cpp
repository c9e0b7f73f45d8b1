/*
 * Drives the report designer and the preview dialog as a user would, with mouse and key events,
 * and checks the resulting template, undo stack, saved XML or exported PDF. Designer tests make
 * edits and read the outcome through reportTemplate. Saving goes through a handler that collects
 * the XML, which is then parsed back for comparison. A scoped message handler answers the boxes,
 * so it has to be in place before a designer can ask something.
 */
#include "platform/report/ReportXml.h"
#include "platform/report/ui/ReportDesignCanvas.h"
#include "platform/report/ui/ReportDesigner.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Messages.h"
#include "tests/platform/ReportTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// Delivers one mouse event synchronously: sendEvent returns after the widget has handled it, so
// results can be checked on the next line and the event may live on the stack.
void sendMouse(QWidget *w, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
{
    // A move names no button as its cause, while `buttons` still tells which ones are held; press
    // and release name the left button.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses, moves in four equal steps and releases. For an offset of (40, 20) the moves are at (10,
// 5), (20, 10), (30, 15) and (40, 20), so the last move is already at the release point.
void drag(QWidget *w, const QPointF &from, const QPointF &to)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        sendMouse(w, QEvent::MouseMove, from + (to - from) * step / 4.0, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

ReportTemplate oneBand()
{
    ReportTemplate t;
    ReportBand data = bandOf(BandType::MasterData, QStringLiteral("MasterData1"), 30);
    data.dataSource = QStringLiteral("Master");
    t.bands << data;
    return t;
}

// Records the message boxes and gives a fixed answer.
struct DesignerMessages
{
    QStringList texts;
    MessageResult answer = MessageResult::No;
    MessageHandler previous;
    DesignerMessages()
    {
        // The lambda keeps `this`, so the object must stay where it is while installed. The
        // handler returned here is put back by the destructor. The tests declare this object
        // before the designer, so the designer is destroyed first, with this handler still in
        // place.
        previous = setMessageHandler([this](const MessageRequest &r) {
            texts << r.text;
            return answer;
        });
    }
    ~DesignerMessages() { setMessageHandler(previous); }
};

} // namespace

TEST(ReportDesigner, PlaceMoveSaveDeleteAndUndoWithMouseAndKeys)
{
    DesignerMessages messages;
    // The designer gets a pointer to this source, so it is declared first and outlives the
    // designer.
    ListReportDataSource master{{QStringLiteral("GoodsName"), QStringLiteral("Amount")}};
    ReportDesigner d;
    d.setDataSource(QStringLiteral("Master"), &master);
    d.setReportTemplate(oneBand());
    QList<QByteArray> saves;
    d.setSaveHandler([&](const QByteArray &xml, QString *) {
        saves << xml;
        return true;
    });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ReportDesignCanvas *canvas = d.canvas();

    // A click on the band selects it; the toolbar adds a text object there.
    sendMouse(canvas, QEvent::MouseButtonPress, canvas->bandArea(0).center(), Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, canvas->bandArea(0).center(), Qt::NoButton);
    EXPECT_EQ(d.selectedBand(), 0);
    ASSERT_TRUE(d.action(QStringLiteral("actionAddText")));
    d.action(QStringLiteral("actionAddText"))->trigger();
    ASSERT_EQ(d.reportTemplate().bands[0].objects.size(), 1);
    EXPECT_EQ(d.selectedObject(), 0);
    const QRectF start = d.reportTemplate().bands[0].objects[0].geometry;
    EXPECT_TRUE(d.isModified());

    // Drag it 40 px right and 20 px down: it lands on the half-millimetre grid.
    const double ppm = canvas->pixelsPerMm();
    // The centre is away from the corner handle, so the drag moves the object instead of sizing
    // it.
    const QPointF grab = canvas->objectRect(0, 0).center();
    drag(canvas, grab, grab + QPointF(40, 20));
    const QRectF moved = d.reportTemplate().bands[0].objects[0].geometry;
    // Rounds to the nearest grid step: with a step of 0.5, 10.3 mm gives round(20.6) * 0.5 = 10.5
    // mm. The checks round the final value, not the distance dragged.
    auto onGrid = [](double mm) { return std::round(mm / ReportDesignCanvas::kGridMm) * ReportDesignCanvas::kGridMm; };
    EXPECT_DOUBLE_EQ(moved.x(), onGrid(start.x() + 40 / ppm));
    EXPECT_DOUBLE_EQ(moved.y(), onGrid(start.y() + 20 / ppm));
    EXPECT_EQ(moved.size(), start.size());

    // Ctrl+S saves through the caller's handler; the XML has the new place.
    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(saves.size(), 1);
    ReportTemplate saved;
    QString error;
    ASSERT_TRUE(readReportXml(saves.last(), &saved, &error)) << error.toStdString();
    EXPECT_EQ(saved.bands[0].objects[0].geometry, moved);
    EXPECT_FALSE(d.isModified());

    // The handle at the bottom-right corner sizes it.
    const QPointF corner = canvas->objectRect(0, 0).bottomRight();
    drag(canvas, corner, corner + QPointF(30, 0));
    EXPECT_DOUBLE_EQ(d.reportTemplate().bands[0].objects[0].geometry.width(), onGrid(moved.width() + 30 / ppm));
    EXPECT_EQ(d.reportTemplate().bands[0].objects[0].geometry.topLeft(), moved.topLeft());

    // Arrows nudge by a millimetre, Shift+arrows size.
    const QRectF beforeKeys = d.reportTemplate().bands[0].objects[0].geometry;
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down);
    QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
    const QRectF afterKeys = d.reportTemplate().bands[0].objects[0].geometry;
    EXPECT_DOUBLE_EQ(afterKeys.x(), beforeKeys.x() + 1);
    EXPECT_DOUBLE_EQ(afterKeys.y(), beforeKeys.y() + 1);
    EXPECT_DOUBLE_EQ(afterKeys.width(), beforeKeys.width() - 1);

    // Del removes the object; undo brings it back where it was.
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(d.reportTemplate().bands[0].objects.isEmpty());
    d.undoStack()->undo();
    ASSERT_EQ(d.reportTemplate().bands[0].objects.size(), 1);
    EXPECT_EQ(d.reportTemplate().bands[0].objects[0].geometry, afterKeys);
    // The deletion is already undone, so the newest step left is Shift+Left, and one more undo
    // gives back its millimetre of width.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier); // undo the sizing by key
    EXPECT_DOUBLE_EQ(d.reportTemplate().bands[0].objects[0].geometry.width(), beforeKeys.width());

    // A field inserted with a band selected becomes a text object showing it.
    d.selectBand(0);
    d.insertField(QStringLiteral("[Master.GoodsName]"));
    ASSERT_EQ(d.reportTemplate().bands[0].objects.size(), 2);
    EXPECT_EQ(d.reportTemplate().bands[0].objects[1].text, QStringLiteral("[Master.GoodsName]"));
    // ... and with a text object selected it is added to its text.
    d.insertField(QStringLiteral("[Master.Amount]"));
    EXPECT_EQ(d.reportTemplate().bands[0].objects[1].text, QStringLiteral("[Master.GoodsName][Master.Amount]"));

    // Closing with unsaved changes asks; "No" closes without saving.
    EXPECT_TRUE(d.isModified());
    d.close();
    // One text in total also shows that none of the earlier steps opened a message box.
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(saves.size(), 1);
    EXPECT_FALSE(d.isVisible());
}

TEST(ReportDesigner, BandsKeepLayoutOrderAndOnlyOneMasterBand)
{
    DesignerMessages messages;
    ReportDesigner d;
    d.setFieldNames(QStringLiteral("Master"), {QStringLiteral("TypeName")});
    d.setFieldNames(QStringLiteral("Detail"), {QStringLiteral("GoodsName")});
    // The order of these calls differs from the layout order, so the list checked below comes out
    // right only if addBand inserts by type.
    d.addBand(BandType::PageFooter);
    d.addBand(BandType::MasterData);
    d.addBand(BandType::ReportTitle);
    d.addBand(BandType::GroupHeader);
    d.addBand(BandType::GroupFooter);
    d.addBand(BandType::DetailData);
    EXPECT_EQ(d.addBand(BandType::MasterData), -1);
    EXPECT_EQ(messages.texts.size(), 1);
    QList<BandType> types;
    for (const ReportBand &b : d.reportTemplate().bands)
        types << b.type;
    EXPECT_EQ(types, (QList<BandType>{BandType::ReportTitle, BandType::GroupHeader, BandType::MasterData,
                                      BandType::DetailData, BandType::GroupFooter, BandType::PageFooter}));
    const ReportTemplate &t = d.reportTemplate();
    // The indexes follow the sorted list: 1 is the group header, 2 the master band, 3 the detail
    // band and 4 the group footer, which refers to its header by name.
    EXPECT_EQ(t.bands[2].dataSource, QStringLiteral("Master"));
    EXPECT_EQ(t.bands[3].dataSource, QStringLiteral("Detail"));
    EXPECT_EQ(t.bands[4].groupHeader, t.bands[1].name);
    // Undo walks back through the additions one by one.
    d.undoStack()->undo();
    // Six bands less one: the refused master band left no undo step, or this undo would have
    // changed nothing.
    EXPECT_EQ(d.reportTemplate().bands.size(), 5);
}

// The page's variables: one a line, "name" or "name=value"; a line of
// names separated by commas still declares each of them.
TEST(ReportDesigner, VariablesAreEnteredWithTheTemplatesOwnValuesAndKept)
{
    DesignerMessages messages;
    ReportTemplate start = oneBand();
    start.variables << QStringLiteral("操作员");
    ReportDesigner d;
    d.setReportTemplate(start);
    QList<QByteArray> saves;
    d.setSaveHandler([&](const QByteArray &xml, QString *) {
        saves << xml;
        return true;
    });
    // The page's properties, with the box of its variables.
    const auto variablesBox = [](ReportDesigner &designer) {
        designer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&designer));
        // Going from a selected band to none (-1) brings up the page's properties. Processing
        // events lets pending work finish before the box is looked up by its object name.
        designer.selectBand(0);
        designer.selectBand(-1);
        QApplication::processEvents();
        return designer.findChild<QPlainTextEdit *>(QStringLiteral("templateVariables"));
    };
    auto *edit = variablesBox(d);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("操作员"));

    // The second line splits at "=" and is trimmed, giving StortStr the value "GoodsCode DESC,
    // Price", whose comma does not split it. The blank line is skipped, the line with the
    // full-width comma gives two names, and "=nameless" is dropped because its name is empty.
    edit->setPlainText(QStringLiteral("操作员\n StortStr = GoodsCode DESC, Price \n\n查询条件，打印员\n=nameless"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
    QApplication::processEvents();
    const ReportTemplate &t = d.reportTemplate();
    EXPECT_EQ(t.variables, (QStringList{QStringLiteral("操作员"), QStringLiteral("StortStr"), QStringLiteral("查询条件"),
                                        QStringLiteral("打印员")}));
    EXPECT_EQ(t.variableValue(QStringLiteral("StortStr")), QStringLiteral("GoodsCode DESC, Price"));

    ASSERT_TRUE(d.save());
    ASSERT_EQ(saves.size(), 1);
    ReportTemplate saved;
    QString error;
    ASSERT_TRUE(readReportXml(saves.first(), &saved, &error)) << error.toStdString();
    EXPECT_TRUE(saved == t);

    // Opened again, the value shows where it was entered; undo takes it back.
    ReportDesigner again;
    again.setReportTemplate(saved);
    auto *shown = variablesBox(again);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->toPlainText(), QStringLiteral("操作员\nStortStr=GoodsCode DESC, Price\n查询条件\n打印员"));
    // One undo takes back names and values together, so the whole entry is a single undo step.
    d.undoStack()->undo();
    EXPECT_EQ(d.reportTemplate().variables, QStringList{QStringLiteral("操作员")});
    EXPECT_TRUE(d.reportTemplate().variableValues.isEmpty());
}

TEST(ReportPreview, NavigatesZoomsAndSavesPdf)
{
    ListReportDataSource rows{{QStringLiteral("N")}};
    for (int i = 0; i < 120; ++i)
        rows.addRow({i});
    ReportTemplate t;
    ReportBand data = bandOf(BandType::MasterData, QStringLiteral("MasterData1"), 6,
                             {textAt(QStringLiteral("T"), 0, 0, 50, 6, QStringLiteral("行 [N]"))});
    data.dataSource = QStringLiteral("Rows");
    t.bands << data;
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSource(QStringLiteral("Rows"), &rows);
    QString error;
    auto prepared = engine.prepare(&error);
    ASSERT_TRUE(prepared) << error.toStdString();
    // A4 with 10 mm margins leaves 277 mm, room for 46 rows of 6 mm, so 120 rows fill 46 + 46 +
    // 28.
    ASSERT_EQ(prepared->pageCount(), 3);

    ReportPreviewDialog dialog(prepared);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ReportPreviewWidget *w = dialog.preview();
    EXPECT_EQ(w->currentPage(), 0);
    w->nextPage();
    w->nextPage();
    w->nextPage(); // stays on the last page
    EXPECT_EQ(w->currentPage(), 2);
    w->previousPage();
    EXPECT_EQ(w->currentPage(), 1);
    w->zoomIn();
    EXPECT_GT(w->zoom(), 1.0);
    w->setZoom(100);
    EXPECT_LE(w->zoom(), 4.0);
    w->fitPage();
    // repaint paints at once instead of queueing, so drawing at the fitted scale runs inside the
    // test.
    dialog.repaint();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    ASSERT_TRUE(w->saveAsPdf(pdf));
    const QStringList pages = pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("行 119")));
}
