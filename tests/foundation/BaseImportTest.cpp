/*
 * Runs base data imports from source files down to the rows stored in the database. A source
 * yields a sheet of titles and rows, a mapping pairs titles with table fields, and BaseImport
 * writes the rows and returns counts and report lines. The fixture resets a small known state
 * before each test, so expected keys and stamps can be written as literals. The last test takes
 * the same path through the import window, page by page.
 */
#include "foundation/admin/BaseImport.h"
#include "foundation/admin/ui/TfrmImportBaseInfo.h"
#include "foundation/metadata/ModuleColumns.h"
#include "platform/core/Decimal.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "shared/CardRoutines.h"
#include "tests/common/WindowDbFixture.h"
#include "tests/foundation/EnglishEdition.h"

#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tolvex;

namespace {

// The goods list every source kind carries (an empty row among them).
const QStringList kImportTitles{"商品编号", "商品名称", "商品类别", "单位", "参考销价", "品牌"};
// g01 has a brand that clear() puts into JBBrand, g02 has one that is not there, and g03 has none.
// g01 and g02 share a category, which shows whether a new one is created twice. The counts of 3
// added and 1 skipped depend on this list.
const QList<QStringList> kImportRows{
    {"g01", "铅笔", "文具", "支", "1.5", "晨光"},
    {"g02", "橡皮", "文具", "块", "0.8", "无名"},
    {"", "", "", "", "", ""},
    {"g03", "可乐", "饮料", "瓶", "3", ""},
};

// Joins the cells without quoting, which works while no title or cell holds a comma, quote or line
// break. The blank row becomes five commas, so it still reads as six empty cells.
QString importCsv()
{
    QString text = kImportTitles.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const QStringList &r : kImportRows)
        text += r.join(QLatin1Char(',')) + QLatin1Char('\n');
    return text;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return: a failed open marks
// the test failed, but the caller runs on. The file is flushed and closed when f goes out of
// scope, so it is complete on return.
void writeImportFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The account set is opened once for the suite, while the tables are reset for each test. The 1111
// given to beginTest returns as the front of the keys the import makes, such as 1111000001.
class BaseImportDb : public test::WindowDb
{
public:
    static void SetUpTestSuite() { openAccountSet(QStringLiteral("import")); }

protected:
    void SetUp() override
    {
        beginTest(QStringLiteral("1111"));
        clear();
    }
    // Also called between the passes over the source kinds, because goods left by one pass would
    // clash with the same codes in the next.
    void clear()
    {
        for (const char *t : {"JBGoods", "JBGoodsType", "JBBrand", "QTCards", "JBClient", "JBClientType"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        conn().exec("INSERT INTO JBBrand (BrandNo, BrandCode, BrandName) VALUES ('B1', 'b1', '晨光')");
        // A goods the tills hold already: new rows are stamped after it.
        conn().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, DownLogNo) VALUES ('X1', 'old', '旧货', 41)");
    }

    // The reference points into the list behind importTargets(), so that list has to outlive it.
    // An unlisted table name throws, which fails the test.
    static const ImportTarget &target(const char *table)
    {
        for (const ImportTarget &t : importTargets())
            if (t.table == QLatin1String(table))
                return t;
        throw std::logic_error("no target");
    }

    // Auto-mapping by caption ("品牌" included).
    QList<ImportMapping> goodsMapping(const SheetTable &sheet)
    {
        return autoMap(sheet.titles, importFields(conn(), target("JBGoods")));
    }

    // Reads the imported goods back as lines of eight values joined by bars, in code order. The
    // left join keeps goods without a category, and a null value becomes an empty string, so g02
    // shows two bars side by side where its brand number would be.
    QStringList goodsRows()
    {
        QStringList out;
        QSqlQuery q = conn().exec(
            "SELECT g.GoodsCode, g.GoodsName, g.BaseUnit, g.SRefPrice, t.GoodsTypeName, g.BrandNo, g.DownLogNo, g.GoodsNo "
            "FROM JBGoods g LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo WHERE g.GoodsNo <> 'X1' "
            "ORDER BY g.GoodsCode");
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               Decimal::fromVariant(q.value(3)).toString(), q.value(4).toString(), q.value(5).toString(),
                               q.value(6).toString(), q.value(7).toString()}
                       .join(QLatin1Char('|'));
        return out;
    }
};

} // namespace

TEST_F(BaseImportDb, EverySourceKindGivesTheSameGoods)
{
    QTemporaryDir dir;
    // .csv and .xlsx written here, .xls shipped with the tests (written by
    // data/make_import_fixtures.py), an SQLite file, and an Access file as the
    // mdbtools programs give it (stand-ins print what mdb-tables and
    // mdb-export print for such a file).
    const QString csv = dir.filePath("goods.csv");
    writeImportFile(csv, importCsv().toUtf8());
    const QString xlsx = dir.filePath("goods.xlsx");
    ASSERT_TRUE(XlsxWriter::write(xlsx, kImportTitles, int(kImportRows.size()), int(kImportTitles.size()),
                                  [](int r, int c) -> QVariant {
                                      const QString v = kImportRows[r][c];
                                      if (c == 4 && !v.isEmpty())
                                          return v.toDouble();
                                      return v.isEmpty() ? QVariant() : QVariant(v);
                                  }));
    const QString xls = QStringLiteral(QT_TESTCASE_SOURCEDIR "/foundation/data/goods.xls");
    const QString sqlite = dir.filePath("goods.sqlite");
    {
        // The inner block destroys db and q before removeDatabase() runs, as Qt requires that no
        // connection object or query still uses the name being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "import-fixture");
        db.setDatabaseName(sqlite);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE goods (\"商品编号\" TEXT, \"商品名称\" TEXT, \"商品类别\" TEXT, \"单位\" TEXT, "
                           "\"参考销价\" NUMERIC, \"品牌\" TEXT)"));
        for (const QStringList &r : kImportRows) {
            q.prepare("INSERT INTO goods VALUES (?, ?, ?, ?, ?, ?)");
            for (int c = 0; c < r.size(); ++c)
                q.addBindValue(r[c]);
            ASSERT_TRUE(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("import-fixture");
    const QString tools = dir.filePath("mdbtools");
    ASSERT_TRUE(QDir().mkpath(tools));
    // Lists a system table next to goods. The loop below expects one table, so the Access source
    // has to leave MSysObjects out.
    writeImportFile(tools + "/mdb-tables", "#!/bin/sh\nprintf 'MSysObjects\\ngoods\\n'\n");
    writeImportFile(tools + "/mdb-export", "#!/bin/sh\ncat \"" + dir.filePath("access.csv").toUtf8() + "\"\n");
    writeImportFile(dir.filePath("access.csv"), importCsv().toUtf8());
    for (const char *tool : {"/mdb-tables", "/mdb-export"})
        QFile::setPermissions(tools + tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString access = dir.filePath("goods.mdb");
    writeImportFile(access, "stand-in");
    setMdbToolsFolder(tools);

    // Opening is held in a function so that it happens inside the loop, after clear() and under
    // the trace that names the kind.
    struct Source
    {
        const char *kind;
        std::function<std::unique_ptr<ImportSource>()> open;
    };
    const Source sources[] = {
        {"csv", [&] { return openSpreadsheetSource(csv); }},
        {"xlsx", [&] { return openSpreadsheetSource(xlsx); }},
        {"xls", [&] { return openSpreadsheetSource(xls); }},
        {"sqlite", [&] { return openSqliteSource(sqlite); }},
        {"access", [&] { return openAccessSource(access); }},
    };
    QStringList first;
    for (const Source &s : sources) {
        SCOPED_TRACE(s.kind);
        clear();
        std::unique_ptr<ImportSource> src = s.open();
        const QStringList tables = src->tables();
        ASSERT_EQ(tables.size(), 1);
        const SheetTable sheet = src->read(tables.first());
        BaseImport import(conn(), target("JBGoods"));
        const ImportResult r = import.run(sheet, goodsMapping(sheet));
        ASSERT_TRUE(r.started) << r.refusal.toStdString();
        EXPECT_EQ(r.added, 3);
        EXPECT_EQ(r.skipped, 1);
        EXPECT_EQ(r.failed, 0);
        EXPECT_EQ(r.lines.filter("导入成功").size(), 3);
        const QStringList rows = goodsRows();
        ASSERT_EQ(rows.size(), 3);
        // The brand named in JBBrand is found, an unknown one stays empty; the
        // type is created once and reused; stamps follow the largest DownLogNo.
        EXPECT_EQ(rows[0], "g01|铅笔|支|1.5|文具|B1|42|1111000001");
        // Stamps run 42, 43, 44 because the X1 row holds 41. The blank row between g02 and g03
        // uses up neither a stamp nor a key, so g03 follows with 44 and 1111000003.
        EXPECT_EQ(rows[1], "g02|橡皮|块|0.8|文具||43|1111000002");
        EXPECT_EQ(rows[2], "g03|可乐|瓶|3|饮料||44|1111000003");
        EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM JBGoodsType").toInt(), 2);
        if (first.isEmpty())
            first = rows;
        EXPECT_EQ(rows, first);
    }
    // The folder setting lives outside this test, while dir is deleted at its end, so the path
    // must not stay behind.
    setMdbToolsFolder(QString());
}

TEST_F(BaseImportDb, AMissingNameColumnStopsAndRefusedRowsAreReported)
{
    SheetTable sheet;
    sheet.titles = {"商品编号", "商品名称", "参考销价"};
    // 甲 and 丁 can go in. The price abc is no number, and the code old belongs to the row that
    // clear() inserts.
    sheet.rows = {{"a1", "甲", "1"}, {"a2", "乙", "abc"}, {"old", "重号", "2"}, {"a4", "丁", "4"}};

    BaseImport onlyCode(conn(), target("JBGoods"));
    // The sheet has a name column, but it is mapped to no field, and that counts as missing. The
    // refusal comes before a row is written, so the count of 1 below is the X1 row alone.
    const ImportResult refused = onlyCode.run(sheet, {{"商品编号", "GoodsCode"}, {"商品名称", ""}});
    EXPECT_FALSE(refused.started);
    EXPECT_EQ(refused.refusal, QStringLiteral("导入初始化失败！原因：在目的字段中没有商品名称字段。"));
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM JBGoods").toInt(), 1);

    // A name column mapped first still works; a bad number and a code the
    // table holds already fail alone.
    BaseImport import(conn(), target("JBGoods"));
    const ImportResult r =
        import.run(sheet, {{"商品名称", "GoodsName"}, {"商品编号", "GoodsCode"}, {"参考销价", "SRefPrice"}});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.failed, 2);
    ASSERT_EQ(r.lines.filter("【乙】导入失败！").size(), 1);
    // The reason names the column as the operator knows it, with the value.
    const QString why = r.lines.filter("【乙】导入失败！").first();
    EXPECT_TRUE(why.contains(QStringLiteral("“abc”"))) << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("SRefPrice"))) << why.toStdString();
    EXPECT_EQ(r.lines.filter("【重号】导入失败！").size(), 1);
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM JBGoods WHERE GoodsCode IN ('a1', 'a4')").toInt(), 2);
    // Failed rows leave no gap in the stamps: X1 holds 41, a1 gets 42 and a4 gets 43.
    EXPECT_EQ(conn().scalar("SELECT MAX(DownLogNo) FROM JBGoods").toInt(), 43);
}

// The English edition's import stores a card's default kind and mode as the
// books keep them (the Chinese texts), not their English labels.
class LastEnglishCardImport : public BaseImportDb
{
};

TEST_F(LastEnglishCardImport, DefaultKindAndModeAreStoredAsTheirCodes)
{
    EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    // Makes sure that label and stored text differ. If they were equal, the checks at the end
    // would pass whichever of the two had been stored.
    ASSERT_NE(cardTextLabel(cardtext::MemberCard), cardtext::MemberCard);
    SheetTable cards;
    cards.titles = {"卡编号", "持卡人姓名"};
    cards.rows = {{"e1", "Smith"}};
    BaseImport cardImport(conn(), target("QTCards"));
    // Neither kind nor mode is mapped, so both values have to come from the import's defaults.
    const ImportResult r = cardImport.run(cards, {{"卡编号", "CardsCode"}, {"持卡人姓名", "HolderNAme"}});
    ASSERT_TRUE(r.started) << r.refusal.toStdString();
    EXPECT_EQ(r.added, 1);
    QSqlQuery q = conn().exec("SELECT CardType, SalesType FROM QTCards WHERE CardsCode = 'e1'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), cardtext::MemberCard);
    EXPECT_EQ(q.value(1).toString(), cardtext::FixedDiscount);
}

TEST_F(BaseImportDb, CardsGetTheirDefaultsAndTypesTheirTreeColumns)
{
    // This card has a discount of 0 and no kind or mode, so defaults applied to the whole table
    // instead of the new rows would show up in it.
    conn().exec("INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, Discount) VALUES ('K0', 'k0', '老卡', 0)");
    SheetTable cards;
    // The import offers the card list's own captions.
    cards.titles = {"卡编号", "持卡人姓名", "折扣"};
    cards.rows = {{"c1", "王", ""}, {"c2", "李", "90"}};
    BaseImport cardImport(conn(), target("QTCards"));
    const ImportResult r = cardImport.run(cards, autoMap(cards.titles, importFields(conn(), target("QTCards")))
                                                     << ImportMapping{"折扣", "Discount"});
    ASSERT_TRUE(r.started) << r.refusal.toStdString();
    EXPECT_EQ(r.added, 2);
    // The stamp of k0 is left out because the test does not set it. The blank discount of c1
    // becomes 100, while c2 keeps its 90.
    QSqlQuery q = conn().exec("SELECT CardsCode, CardType, SalesType, Discount, DownLogNo FROM QTCards ORDER BY CardsCode");
    QStringList got;
    while (q.next())
        got << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           Decimal::fromVariant(q.value(3)).toString(),
                           q.value(0).toString() == "k0" ? QString() : q.value(4).toString()}
                   .join('|');
    // The card already there keeps its values.
    EXPECT_EQ(got, QStringList({"c1|普通会员卡|固定折扣|100|1", "c2|普通会员卡|固定折扣|90|2", "k0|||0|"}));

    SheetTable types;
    types.titles = {"类别代码", "类别名称"};
    types.rows = {{"t1", "批发"}};
    BaseImport typeImport(conn(), target("JBClientType"));
    ASSERT_TRUE(typeImport.run(types, autoMap(types.titles, importFields(conn(), target("JBClientType")))).started);
    // clear() emptied this table, so the row read is the imported one. Parent 0 puts it at the top
    // level, where AutoCode equals its own key.
    QSqlQuery t = conn().exec("SELECT TypeNo, ParentNo, AutoCode FROM JBClientType");
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString(), "11110001");
    EXPECT_EQ(t.value(1).toString(), "0");
    EXPECT_EQ(t.value(2).toString(), "11110001");
}

TEST_F(BaseImportDb, WindowWalksFromTheFileToTheResultList)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("goods.csv");
    writeImportFile(csv, importCsv().toUtf8());
    TfrmImportBaseInfo w;
    ASSERT_TRUE(w.init());
    EXPECT_EQ(w.cmAimbable()->currentText(), QStringLiteral("商品资料"));
    ASSERT_TRUE(w.nextPage());
    EXPECT_EQ(w.suiPageControl1()->currentIndex(), int(TfrmImportBaseInfo::SpreadsheetPage));
    // Stays on the page because no path is entered yet. The path to a missing file is turned down
    // too, and the two messages are checked in that order.
    EXPECT_FALSE(w.nextPage());
    w.edtExcelPath()->setText(dir.filePath("none.csv"));
    EXPECT_FALSE(w.nextPage());
    EXPECT_EQ(messageTexts(), QStringList({"请选择Execl文件！", "文件'" + dir.filePath("none.csv") + "'并不存在！请检查。"}));
    w.edtExcelPath()->setText(csv);
    ASSERT_TRUE(w.nextPage());
    ASSERT_EQ(w.cmbOrignTable()->count(), 1);
    w.chooseSourceTable(w.cmbOrignTable()->itemText(0));
    ASSERT_EQ(w.dbgFiedls()->rowCount(), kImportTitles.size());
    // Every column maps itself by caption, the brand too, although the goods
    // list does not show it.
    const auto target = [&](int row) {
        return qobject_cast<QComboBox *>(w.dbgFiedls()->cellWidget(row, 1))->currentData().toString();
    };
    // Category and brand map to name fields because the file holds names. The import turns them
    // into numbers, as the last check shows with B1 for 晨光.
    const QStringList mapped{"GoodsCode", "GoodsName", "GoodsTypeName", "BaseUnit", "SRefPrice", "BrandName"};
    for (int row = 0; row < mapped.size(); ++row)
        EXPECT_EQ(target(row), mapped.at(row)) << kImportTitles.at(row).toStdString();
    // The client flag decides whether a field is shown, and the general flag stands in when it is
    // not set. The loop also passes if the list has no BrandName field.
    for (const SqlFieldRow &f : OpenModuleFields(conn(), QStringLiteral("SQLGoods")))
        EXPECT_FALSE(f.sqFieldName.compare(QStringLiteral("BrandName"), Qt::CaseInsensitive) == 0
                     && f.clientVisibleFlag.value_or(f.visibleFlag));
    const ImportResult r = w.startImport();
    EXPECT_EQ(r.added, 3);
    EXPECT_TRUE(w.memMSG()->toPlainText().contains(QStringLiteral("【可乐】导入成功！")));
    EXPECT_TRUE(w.memMSG()->toPlainText().contains(QStringLiteral("成功导入3条，跳过1条，失败0条。")));
    EXPECT_EQ(conn().scalar("SELECT BrandNo FROM JBGoods WHERE GoodsCode = 'g01'").toString(), QStringLiteral("B1"));
}
