#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/TfrmPrintBarcode.h"
#include "platform/spreadsheet/SpreadsheetReader.h"
#include "tests/foundation/EnglishEdition.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvex;

namespace {

// Two goods put on the label list by their codes, the first printed twice.
class LastLabelExport : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        registerMasterDataWindows();
        conn().exec(QStringLiteral(
            "INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, Model, BRefPrice, SRefPrice, StopFlag) "
            "VALUES ('1111000001', '10001', 'Apple', 'ABC-123', 'kg', 'L', 2, 3.5, 0), "
            "('1111000002', '10002', 'Pear', '', 'kg', 'M', 1, 2, 0)"));
    }

    // Puts the goods on the list by their codes ("选商品") and exports it
    // with "导出" into `file`; the window asks for no other name.
    static SheetTable lastExportList(const QString &file)
    {
        TfrmPrintBarcode w;
        EXPECT_TRUE(w.init());
        w.askFileName = [file](const QString &, const QString &, const QString &) { return file; };
        w.show();
        QApplication::setActiveWindow(&w);
        auto *goods = w.findChild<QLineEdit *>(QStringLiteral("suiEdtGoods"));
        for (const char *code : {"10001", "10002"}) {
            goods->setFocus();
            QTest::keyClicks(goods, QString::fromLatin1(code));
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("suiButton4")), Qt::LeftButton);
        }
        if (w.dbgList()->rowCount() != 2) {
            ADD_FAILURE() << "goods not on the list";
            return {};
        }
        // Two copies of the first goods, typed into its count cell.
        QTableWidget *list = w.dbgList();
        QTableWidgetItem *count = list->item(0, 5);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(count).center());
        QTest::keyClick(list, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        EXPECT_NE(editor, list);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
            spin->selectAll();
        QTest::keyClicks(editor, QStringLiteral("2"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The list takes the typed text when the editor's commit comes round.
        QCoreApplication::processEvents();
        EXPECT_EQ(list->item(0, 5)->text(), QStringLiteral("2"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("suiButton1")), Qt::LeftButton);
        SheetTable sheet;
        QString error;
        EXPECT_TRUE(ReadFirstSheet(file, sheet, &error)) << error.toStdString();
        w.close();
        return sheet;
    }

    QTemporaryDir dir;
};

} // namespace

// The English edition exports the list as it shows: its columns under their
// captions and one row per list row; the Chinese edition writes one row per
// copy under the fixed captions.
TEST_F(LastLabelExport, EnglishEditionExportsTheListAsShown)
{
    {
        const EnglishEdition english;
        ASSERT_TRUE(english.loaded());
        const SheetTable sheet = lastExportList(dir.filePath(QStringLiteral("en.xlsx")));
        ASSERT_EQ(sheet.rows.size(), 2);
        EXPECT_EQ(sheet.titles.size(), 8) << sheet.titles.join(u'|').toStdString();
        for (const QString &t : sheet.titles)
            for (const QChar c : t)
                EXPECT_NE(c.script(), QChar::Script_Han) << t.toStdString();
        EXPECT_EQ(sheet.rows.at(0).at(0), QStringLiteral("10001"));
        EXPECT_EQ(sheet.rows.at(0).at(1), QStringLiteral("Apple"));
        EXPECT_EQ(sheet.rows.at(0).at(5), QStringLiteral("2"));
        EXPECT_EQ(sheet.rows.at(1).at(0), QStringLiteral("10002"));
    }
    const SheetTable sheet = lastExportList(dir.filePath(QStringLiteral("ch.xlsx")));
    EXPECT_EQ(sheet.rows.size(), 3);
    EXPECT_EQ(sheet.titles.first(), QStringLiteral("条形码"));
}
