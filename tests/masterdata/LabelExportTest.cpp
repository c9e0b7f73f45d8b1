#include "foundation/reports/PrintService.h"
#include "masterdata/LabelExport.h"
#include "masterdata/ui/TfrmPrintBarcode.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/platform/ReportTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QStringDecoder>
#include <QTableWidget>

using namespace tolvex;

namespace {

LabelRow labelRow(const char *code, const char *name, const char *price, int copies = 1, const char *bar = "")
{
    LabelRow r;
    r.GoodsCode = QString::fromUtf8(code);
    r.GoodsName = QString::fromUtf8(name);
    r.SRefPrice = *Decimal::parse(price);
    r.BarCode = QString::fromUtf8(bar);
    r.Num = copies;
    return r;
}

QByteArray gbk(const QString &text)
{
    QByteArray out;
    QString error;
    EXPECT_TRUE(encodeGbk(text, &out, &error)) << error.toStdString();
    return out;
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Each make's price file, byte for byte in GBK: one line per list row
// whatever its copies, each ended by CR and CR LF.
TEST(ScaleFiles, EveryMakeWritesItsFormat)
{
    const QList<LabelRow> rows{labelRow("12345", "苹果", "12.5", 3), labelRow("67890", "香蕉", "123456.78")};
    struct Case {
        ScaleMake make;
        const char *suffix;
        const char *first;
        const char *second;
    };
    const Case cases[] = {
        {ScaleMake::Toledo, ".txt", "12345,12345,0,12.5,0,0,0,0,0,0,0,0,0,苹果,",
         "67890,67890,0,123456.78,0,0,0,0,0,0,0,0,0,香蕉,"},
        {ScaleMake::Dingjian, ".csv", "1,苹果,0,12345,0,0001250,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0",
         "2,香蕉,0,67890,0,12345678,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0"},
        {ScaleMake::DigiSm80, ".scl", "0123450001250013912345000120000苹果@ @",
         "06789012345678013967890123450000香蕉@ @"},
        {ScaleMake::Taihang, ".txt", "12345,3912345,苹果,12.5,0,0,0,0,0,22,0,0,0,0,0,????????",
         "67890,3967890,香蕉,123456.78,0,0,0,0,0,22,0,0,0,0,0,????????"},
        {ScaleMake::Ishida, ".txt", "12345,0,39,1250,0,12345,2,苹果", "67890,0,39,12345678,0,67890,2,香蕉"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(scaleMakeName(c.make).toStdString());
        QByteArray bytes;
        QString error;
        ASSERT_TRUE(scaleFile(c.make, rows, &bytes, &error)) << error.toStdString();
        EXPECT_EQ(bytes, gbk(QString::fromUtf8(c.first) + QStringLiteral("\r\r\n") + QString::fromUtf8(c.second) +
                             QStringLiteral("\r\r\n")));
        EXPECT_EQ(scaleFileSuffix(c.make), QString::fromLatin1(c.suffix));
    }
    // The names are GBK, two bytes a character.
    EXPECT_EQ(gbk(QStringLiteral("苹果")), QByteArray("\xc6\xbb\xb9\xfb"));
    EXPECT_EQ(scalePrice7(*Decimal::parse("123456.78")), QStringLiteral("12345678"));
    EXPECT_EQ(scalePrice5(*Decimal::parse("123456.78")), QStringLiteral("12345"));
    EXPECT_EQ(scalePrice7(*Decimal::parse("0.005")), QStringLiteral("0000001"));
    // No make without a format is offered.
    QStringList names;
    for (ScaleMake m : scaleMakes())
        names << scaleMakeName(m);
    EXPECT_EQ(names, (QStringList{"托利多", "顶尖", "DIGI SM-80", "太航", "石田"}));
}

TEST(ScaleFiles, CodesThatAreNotFiveDigitsAreRefused)
{
    struct Case {
        QList<LabelRow> rows;
        const char *message;
    };
    const Case cases[] = {
        {{}, "数据为空，不能导出"},
        {{labelRow("1234", "a", "1")}, "1234 长度不为5位，不能导出！"},
        {{labelRow("12345", "a", "1"), labelRow("123456", "b", "1")}, "123456 长度不为5位，不能导出！"},
        {{labelRow("12a45", "a", "1")}, "电子称导出必须为数字！"},
        {{labelRow("-1234", "a", "1")}, "电子称导出必须为数字！"},
        {{labelRow("00001", "a", "1")}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkScaleList(c.rows), QString::fromUtf8(c.message));
}

TEST(LabelFiles, OneLinePerCopyAndTheBarCodeAsStored)
{
    LabelFiles f;
    QString error;
    ASSERT_TRUE(labelFiles({labelRow("A1", "苹果", "2.5", 3, "690"), labelRow("B2", "梨", "10", 1)}, &f, &error));
    EXPECT_EQ(f.lines, 4);
    EXPECT_EQ(f.style, QByteArray("A1\r\nA1\r\nA1\r\nB2\r\n"));
    EXPECT_EQ(f.price, QByteArray("2.5\r\n2.5\r\n2.5\r\n10\r\n"));
    EXPECT_EQ(f.barCode, QByteArray("690\r\n690\r\n690\r\n\r\n"));
    // A text GBK cannot hold is refused instead of written wrong.
    QByteArray out;
    EXPECT_FALSE(encodeGbk(QStringLiteral("价格\U0001F600"), &out, &error));
}

namespace {

class LabelWindow : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        conn().exec(QStringLiteral(
            "INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, Model, BRefPrice, SRefPrice, StopFlag) "
            "VALUES ('1111000001', '10001', '苹果', 'ABC-123', '斤', 'L', 2, 3.5, 0), "
            "('1111000002', '10002', '梨', '', '斤', 'M', 1, 2, 0), "
            "('1111000003', '1003', '桃', 'X9', '个', '', 1, 2, 0)"));
    }
    QString folder() const { return m_dir.path(); }
    QTemporaryDir m_dir;
};

} // namespace

// The scale export stops before the make is asked for a wrong code; "取消"
// in the make dialog ends it; a file that exists is replaced only after a yes.
TEST_F(LabelWindow, ScaleExportAsksInTheRightOrder)
{
    TfrmPrintBarcode w;
    ASSERT_TRUE(w.init());
    int makesAsked = 0, namesAsked = 0;
    std::optional<ScaleMake> make;
    w.askScaleMake = [&] {
        ++makesAsked;
        return make;
    };
    const QString file = folder() + QStringLiteral("/plu.scl");
    w.askFileName = [&](const QString &, const QString &, const QString &) {
        ++namesAsked;
        return file;
    };
    ASSERT_TRUE(w.addGoods(QStringLiteral("1111000003")));
    EXPECT_FALSE(w.exportScaleClick());
    EXPECT_EQ(messageTexts(), QStringList{"1003 长度不为5位，不能导出！"});
    EXPECT_EQ(makesAsked, 0);

    w.dbgList()->setCurrentCell(0, 0);
    w.deleteRowClick();
    ASSERT_TRUE(w.addGoods(QStringLiteral("1111000001")));
    messages.clear();
    EXPECT_FALSE(w.exportScaleClick());  // the make dialog cancelled
    EXPECT_EQ(makesAsked, 1);
    EXPECT_EQ(namesAsked, 0);

    make = ScaleMake::DigiSm80;
    EXPECT_TRUE(w.exportScaleClick());
    EXPECT_EQ(readFile(file), gbk(QStringLiteral("0100010000350013910001000030000苹果@ @\r\r\n")));
    EXPECT_EQ(messageTexts(), QStringList{"导出电子秤数据成功！"});
    // Asked again: "no" keeps the file as it was.
    QFile(file).open(QIODevice::WriteOnly);
    messages.clear();
    answers << MessageResult::No;
    EXPECT_FALSE(w.exportScaleClick());
    EXPECT_TRUE(messageTexts().first().startsWith(QStringLiteral("以下文件已存在，是否替换？")));
    EXPECT_EQ(readFile(file), QByteArray());
}

// Labels printed through the window's default template carry bar codes a
// reader decodes to the goods' bar codes, the goods code standing in for an
// empty one, one label per copy.
TEST_F(LabelWindow, PrintedLabelsDecodeToTheGoodsBarCodes)
{
    TfrmPrintBarcode w;
    ASSERT_TRUE(w.init());
    ASSERT_TRUE(w.addGoods(QStringLiteral("1111000001")));
    ASSERT_TRUE(w.addGoods(QStringLiteral("1111000002")));
    w.setCopies(0, 2);
    QAction *item = nullptr;
    for (QAction *a : w.suiPrintMenu()->actions())
        if (a->objectName() != QLatin1String("Designer") && !a->objectName().isEmpty())
            item = a;
    ASSERT_NE(item, nullptr);
    const QString pdf = folder() + QStringLiteral("/labels.pdf");
    const PrinterFactory previous = setPrinterFactory([&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    });
    session().blnPrintPrivew = false;
    w.PrintMenuClick(item);
    setPrinterFactory(previous);
    ASSERT_TRUE(QFile::exists(pdf)) << messageTexts().join('|').toStdString();
    const QImage page = test::pdfPageImage(pdf, 1, 300, folder());
    ASSERT_FALSE(page.isNull());
    // Each label alone: the page margin is 10 mm, a label 32 mm high with
    // its bar code 8 mm below its top.
    const double px = 300 / 25.4;
    QStringList read;
    for (int label = 0; label < 4; ++label) {
        const QRect crop(int(5 * px), int((10 + label * 32 + 5) * px), int(80 * px), int(26 * px));
        const QString png = folder() + QStringLiteral("/label%1.png").arg(label);
        ASSERT_TRUE(page.copy(crop).save(png));
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("zbarimg")), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        ASSERT_TRUE(p.waitForFinished(60000));
        for (const QString &s : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            read << s.trimmed();
    }
    // Sorted by the code printed; the fourth place holds no label.
    EXPECT_EQ(read, (QStringList{"10002", "ABC-123", "ABC-123"}));
}

namespace {

class BooksInputLabels : public LabelWindow
{
protected:
    // Opens the cell's editor with a double click, types `text` and ends with
    // Enter, as a person does.
    static void typeIntoLabelCell(QTableWidget *list, int row, int column, const QString &text)
    {
        QTableWidgetItem *item = list->item(row, column);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : list->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        // Latin keys as keys; a Chinese character as the input method
        // commits it.
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClicks(editor, QString(ch));
            } else {
                QInputMethodEvent typed;
                typed.setCommitString(QString(ch));
                QApplication::sendEvent(editor, &typed);
            }
        }
        ASSERT_EQ(editor->text(), text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits the editor's text from the event loop.
        QApplication::processEvents();
    }
};

} // namespace

// A number typed into the label list that is no number is refused naming its
// column and the cell keeps its value; before, "3,50" went into the scale
// file as 0 and "两" printed no label.
TEST_F(BooksInputLabels, TypedNumbersThatAreNoNumbersAreRefused)
{
    TfrmPrintBarcode w;
    ASSERT_TRUE(w.init());
    w.show();
    QTest::keyClicks(w.suiEdtGoods(), QStringLiteral("10001"));
    QTest::keyClick(w.suiEdtGoods(), Qt::Key_Return);
    QTableWidget *list = w.dbgList();
    ASSERT_EQ(list->rowCount(), 1);
    const int copies = 5, buy = 6, sale = 7;
    ASSERT_EQ(list->item(0, sale)->text(), QStringLiteral("3.5"));

    const struct
    {
        int column;
        const char *typed;
        const char *message; // empty: taken
        const char *kept;
    } cases[] = {
        {sale, "3,50", "“3,50”不是字段“参考销价”的有效值", "3.5"},
        {copies, "两", "“两”不是字段“打印数”的有效值", "1"},
        {copies, "-1", "“-1”不是字段“打印数”的有效值", "1"},
        {copies, "1.5", "“1.5”不是字段“打印数”的有效值", "1"},
        {buy, "abc", "“abc”不是字段“参考进价”的有效值", "2"},
        {copies, "3", "", "3"},
        {sale, "4.25", "", "4.25"},
        {copies, "两", "“两”不是字段“打印数”的有效值", "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        typeIntoLabelCell(list, 0, c.column, QString::fromUtf8(c.typed));
        EXPECT_EQ(messageTexts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(list->item(0, c.column)->text(), QString::fromUtf8(c.kept));
    }
    const QList<LabelRow> rows = w.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().Num, 3);
    EXPECT_EQ(rows.first().SRefPrice, *Decimal::parse("4.25"));
}
