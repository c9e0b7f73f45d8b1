/*
 * Exercises the storage layer for report templates against a scratch database: listing, saving,
 * renaming, deleting, copying, file import and export, the creation of a module's default, and the
 * right to design. Each test starts from the emptied tables of the shared fixture, adds rows
 * through `addTemplate`, calls the storage functions on `conn()` and then reads the rows back to
 * see what was really stored. Refusals arrive as thrown `ReportTemplateError`s, which `errorKind`
 * turns into values to compare. After a refusal the tests also look at the table, since an error
 * alone does not prove that nothing was written.
 */
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/ReportTemplates.h"
#include "tests/foundation/ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// The database lives for the whole suite and only its rows are deleted between tests, so report
// numbers need not start at 1. Tests therefore keep the number that an insert returns instead of
// assuming one.
class ReportTemplates : public ReportDb
{
protected:
    // Returns the template as stored, without parsing it, so that comparisons notice a change in
    // any byte and not just in the layout.
    static QByteArray storedBytes(int reportNo) { return loadReportTemplateBytes(conn(), reportNo); }

    // The file is closed, and so flushed, when `f` goes out of scope; the returned path can be
    // read at once. Writing to the same name again replaces the old content. The check is an
    // EXPECT because gtest's ASSERT macros only work in functions that return void.
    static QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Runs `f` and returns the kind of the refusal it throws, with the text in `message` if the
    // caller wants it. Exceptions of other types are not caught here, so they end the test as a
    // failure instead of passing for a refusal.
    template <typename F>
    static ReportTemplateError::Kind errorKind(F &&f, QString *message = nullptr)
    {
        try {
            f();
        } catch (const ReportTemplateError &e) {
            if (message)
                *message = e.message();
            return e.kind();
        }
        // Reached only if `f` returned normally. ADD_FAILURE does not leave the function, so a
        // value is still needed, and -1 stands for "no kind".
        ADD_FAILURE() << "no refusal";
        return ReportTemplateError::Kind(-1);
    }
};

} // namespace

TEST_F(ReportTemplates, ListsAModulesTemplatesWithNumbersFromTheDatabase)
{
    const int a = addTemplate(QStringLiteral("frmBuyOrder"), QStringLiteral("采购订单"), true);
    // A row of another module between the two, so that a listing which ignored the module would
    // return three rows.
    const int other = addTemplate(QStringLiteral("frmSaleOrder"), QStringLiteral("销售订单"));
    const int b = addTemplate(QStringLiteral("frmBuyOrder"), QStringLiteral("我的订单"));
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(b, other);

    const QList<ReportTemplateInfo> rows = listReportTemplates(conn(), QStringLiteral("frmBuyOrder"));
    // Fatal on a mismatch, because the lines below index both rows. They also expect the rows in
    // the order of insertion.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].reportNo, a);
    EXPECT_EQ(rows[0].reportName, QStringLiteral("采购订单"));
    EXPECT_TRUE(rows[0].isDefault);
    EXPECT_EQ(rows[0].sysDefaultText(), QStringLiteral("是"));
    EXPECT_EQ(rows[1].reportNo, b);
    EXPECT_FALSE(rows[1].isDefault);
    EXPECT_EQ(rows[1].sysDefaultText(), QStringLiteral("否"));
    // The module is the window's name as written.
    EXPECT_TRUE(listReportTemplates(conn(), QStringLiteral("frmNone")).isEmpty());

    // An operator's template leaves IsDefault empty; a zero reads as an operator's too.
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT IsDefault FROM XTReport WHERE ReportNo = :n"), {{"n", b}}).isNull());
    // Turns the default `a` into an operator's template behind the storage layer's back, to get a
    // zero into the column; the row inserted above without the default flag holds NULL instead.
    conn().execUpdate(QStringLiteral("UPDATE XTReport SET IsDefault = 0 WHERE ReportNo = :n"), {{"n", a}});
    EXPECT_FALSE(findReportTemplate(conn(), a)->isDefault);

    // The load fills `info` from the same row that it parses. The title comes from the XML and the
    // module from the table, so the two checks cover both sources.
    ReportTemplateInfo info;
    const ReportTemplate t = loadReportTemplate(conn(), b, &info);
    EXPECT_EQ(t.title, QStringLiteral("我的订单"));
    EXPECT_EQ(info.moduleNo, QStringLiteral("frmBuyOrder"));
}

// Each of the three changing calls is tried on a default row, on a number that does not exist and
// finally on an operator's row, where it must succeed.
TEST_F(ReportTemplates, DefaultTemplatesAreRefusedByTheDataLayer)
{
    const int shipped = addTemplate(QStringLiteral("frmBuyOrder"), QStringLiteral("采购订单"), true);
    const int own = addTemplate(QStringLiteral("frmBuyOrder"), QStringLiteral("我的订单"));
    const QByteArray shippedBytes = storedBytes(shipped);
    const QByteArray changed = sampleXml(QStringLiteral("改过的"));

    struct Case
    {
        const char *what;
        // Takes the report number as an argument so that one entry can be run against both the
        // default row and a missing one.
        std::function<void(int)> run;
        QString refusal;
    };
    // The refusal texts are compared exactly, including the blank at the end of each. The lambdas
    // hold `changed` by reference, which is fine as they run only inside this test.
    const Case cases[] = {
        {"save over", [&](int no) { saveReportTemplate(conn(), no, QStringLiteral("frmBuyOrder"), QStringLiteral("新名"), changed); },
         QStringLiteral("系统默认样式不能修改，如需修改请新增一个样式再修改！ ")},
        {"rename", [&](int no) { renameReportTemplate(conn(), no, QStringLiteral("新名")); },
         QStringLiteral("系统默认样式不能改名！ ")},
        {"delete", [&](int no) { deleteReportTemplate(conn(), no); }, QStringLiteral("系统默认样式不能删除！ ")},
    };
    for (const Case &c : cases) {
        QString message;
        EXPECT_EQ(errorKind([&] { c.run(shipped); }, &message), ReportTemplateError::DefaultRefused) << c.what;
        EXPECT_EQ(message, c.refusal) << c.what;
        // The row is read again after every refusal: a call that wrote first and refused
        // afterwards would pass the check of the kind but fail here. The ASSERT guards the
        // dereference, as a deleted row would give an empty result.
        const auto row = findReportTemplate(conn(), shipped);
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(row->reportName, QStringLiteral("采购订单")) << c.what;
        EXPECT_EQ(storedBytes(shipped), shippedBytes) << c.what;

        // A row that is gone is told apart from a default one.
        EXPECT_EQ(errorKind([&] { c.run(own + 1000); }), ReportTemplateError::NotFound) << c.what;
    }

    // The operator's own template takes all three.
    saveReportTemplate(conn(), own, QStringLiteral("frmBuyOrder"), QStringLiteral("存过的"), changed);
    // The XML carries the title "改过的" while the row is named "存过的": saving stores the bytes as
    // given and does not bring the title in line with the name.
    EXPECT_EQ(storedBytes(own), changed);
    EXPECT_EQ(findReportTemplate(conn(), own)->reportName, QStringLiteral("存过的"));
    renameReportTemplate(conn(), own, QStringLiteral("改名的"));
    EXPECT_EQ(findReportTemplate(conn(), own)->reportName, QStringLiteral("改名的"));
    deleteReportTemplate(conn(), own);
    EXPECT_FALSE(findReportTemplate(conn(), own));
    // Only the default is left, so deleting the operator's template took one row and no more.
    EXPECT_EQ(templateCount(), 1);
}

// Both rows belong to the same module, so an update that selected by module instead of by number
// would show up in the second row.
TEST_F(ReportTemplates, SaveWritesOnlyItsOwnRow)
{
    const int first = addTemplate(QStringLiteral("frmBuyOrder"), QStringLiteral("一"));
    const int second = addTemplate(QStringLiteral("frmBuyOrder"), QStringLiteral("二"));
    const QByteArray before = storedBytes(second);
    const QByteArray xml = sampleXml(QStringLiteral("新的一"));
    saveReportTemplate(conn(), first, QStringLiteral("frmBuyOrder"), QStringLiteral("一号"), xml);
    EXPECT_EQ(storedBytes(first), xml);
    EXPECT_EQ(storedBytes(second), before);
    EXPECT_EQ(findReportTemplate(conn(), second)->reportName, QStringLiteral("二"));
}

TEST_F(ReportTemplates, NothingButTemplatesOfThisSystemIsStored)
{
    // An existing row is needed because saving over a template has to refuse bad bytes just as
    // inserting does, and must leave the old name and bytes in place.
    const int own = addTemplate(QStringLiteral("frmBuyOrder"), QStringLiteral("我的"));
    const QByteArray before = storedBytes(own);
    const QByteArray bad[] = {QByteArray(), QByteArray("FRF\x02\x00\x00binary", 12), QByteArray("<html><body/></html>")};
    for (const QByteArray &bytes : bad) {
        EXPECT_EQ(errorKind([&] { insertReportTemplate(conn(), QStringLiteral("frmBuyOrder"), QStringLiteral("x"), bytes); }),
                  ReportTemplateError::Invalid);
        EXPECT_EQ(errorKind([&] { saveReportTemplate(conn(), own, QStringLiteral("frmBuyOrder"), QStringLiteral("x"), bytes); }),
                  ReportTemplateError::Invalid);
    }
    EXPECT_EQ(errorKind([&] { renameReportTemplate(conn(), own, QString()); }), ReportTemplateError::EmptyName);
    // Still one row after three refused inserts, and the two checks below show that the refused
    // saves and the refused rename left it as it was.
    EXPECT_EQ(templateCount(), 1);
    EXPECT_EQ(storedBytes(own), before);
    EXPECT_EQ(findReportTemplate(conn(), own)->reportName, QStringLiteral("我的"));
}

// The row added first makes the count 1, and it has to stay 1 after each file. This catches an
// import that inserts before it has checked the content.
TEST_F(ReportTemplates, HostileOrForeignFilesAreRefusedOnImportWithNothingStored)
{
    QTemporaryDir dir;
    addTemplate(QStringLiteral("frmBuyOrder"), QStringLiteral("已有"));
    const QByteArray valid = sampleXml(QStringLiteral("好的"));
    // Starts from a template that is accepted and adds one attribute to its root element, so that
    // the attribute is the only reason left for a refusal. The later version and the cut-off file
    // are also made from `valid`, with one change each.
    QByteArray unknownAttribute = valid;
    unknownAttribute.replace("<report ", "<report onload=\"x\" ");
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"legacy binary report file", QByteArray("FRF\x1a\x00\x01\x02\x03 report body", 25)},
        {"empty file", QByteArray()},
        {"entity expansion", QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                        "<report version=\"1\">&b;</report>")},
        {"external entity", QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                       "<report version=\"1\">&x;</report>")},
        {"foreign XML", QByteArray("<?xml version=\"1.0\"?><html><script>alert(1)</script></html>")},
        {"later format version", QByteArray(valid).replace("version=\"1\"", "version=\"99\"")},
        {"unknown attribute", unknownAttribute},
        {"cut off", valid.left(valid.size() / 2)},
    };
    for (const Case &c : cases) {
        // Each case overwrites the same file, and its ".frf" ending is that of a proper template,
        // so the refusal has to come from the content.
        const QString path = writeFile(dir, QStringLiteral("bad.frf"), c.bytes);
        QString message;
        EXPECT_EQ(errorKind([&] { importReportTemplateFile(conn(), QStringLiteral("frmBuyOrder"), path); }, &message),
                  ReportTemplateError::Invalid) << c.what;
        EXPECT_FALSE(message.isEmpty()) << c.what;
        EXPECT_EQ(templateCount(), 1) << c.what;
    }
    // A file that cannot be read is a different kind of error from one with bad content, and its
    // message has to name the file so that the user knows which one was meant.
    QString message;
    EXPECT_EQ(errorKind([&] { importReportTemplateFile(conn(), QStringLiteral("frmBuyOrder"), dir.filePath("missing.frf")); },
                        &message),
              ReportTemplateError::File);
    EXPECT_TRUE(message.contains(QStringLiteral("missing.frf")));
    EXPECT_EQ(templateCount(), 1);
}

// Bytes are compared instead of parsed templates, so parsing and writing the XML anew on the way
// out or in would fail if it changed so much as a blank.
TEST_F(ReportTemplates, ExportAndImportRoundTripByteForByte)
{
    QTemporaryDir dir;
    const int month = addTemplate(QStringLiteral("frmQryMonth"), QStringLiteral("月报"));
    const QByteArray bytes = storedBytes(month);

    // The chosen name gets ".frf"; a name that has it already keeps it.
    exportReportTemplateFile(conn(), month, reportExportFileName(dir.filePath(QStringLiteral("月报"))));
    // Opened under the name with ".frf" although the name given above had none, which shows that
    // the export wrote to the completed name.
    QFile exported(dir.filePath(QStringLiteral("月报.frf")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), bytes);
    // The ending is recognised whatever its case: "a.FRF" stays as it is and does not become
    // "a.FRF.frf".
    EXPECT_EQ(reportExportFileName(QStringLiteral("/t/a.FRF")), QStringLiteral("/t/a.FRF"));

    // Imports into another module than the one exported from. The module comes from the call and
    // not from the file, and the import gets a row and number of its own.
    const int copy = importReportTemplateFile(conn(), QStringLiteral("frmOther"), exported.fileName());
    EXPECT_NE(copy, month);
    const auto row = findReportTemplate(conn(), copy);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reportName, QStringLiteral("月报"));
    EXPECT_EQ(row->moduleNo, QStringLiteral("frmOther"));
    EXPECT_FALSE(row->isDefault);
    // Looks at the column itself, because `isDefault` is false for zero as well as for NULL and
    // could not tell them apart.
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT IsDefault FROM XTReport WHERE ReportNo = :n"), {{"n", copy}}).isNull());
    EXPECT_EQ(storedBytes(copy), bytes);

    // An imported file is named after the file.
    const QString upper = writeFile(dir, QStringLiteral("Sales Bill.FRF"), bytes);
    EXPECT_EQ(findReportTemplate(conn(), importReportTemplateFile(conn(), QStringLiteral("m"), upper))->reportName,
              QStringLiteral("Sales Bill"));
}

// The directory is dropped and ".frf" is removed wherever it stands and in any case, not just once
// at the end: "twice.frf.frf" gives "twice", and "x.Frf.bak" gives "x.bak". Other endings stay.
TEST_F(ReportTemplates, TemplateNamesOfImportedFiles)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Sales Bill.FRF", "Sales Bill"},
        {"/home/u/报表/月报.frf", "月报"},
        {"twice.frf.frf", "twice"},
        {"no extension", "no extension"},
        {"x.Frf.bak", "x.bak"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reportNameFromFileName(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

TEST_F(ReportTemplates, ACopyOfADefaultIsTheOperatorsOwn)
{
    const int shipped = addTemplate(QStringLiteral("frmBuyOrder"), QStringLiteral("采购订单"), true);
    // Copying is the way to a changeable version of a default: the bytes are the same, but the new
    // row does not take over the default flag.
    const int mine = copyReportTemplate(conn(), shipped, QStringLiteral("frmBuyOrder"), QStringLiteral("我的采购订单"));
    const auto row = findReportTemplate(conn(), mine);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isDefault);
    EXPECT_EQ(row->sysDefaultText(), QStringLiteral("否"));
    EXPECT_EQ(storedBytes(mine), storedBytes(shipped));
    // The three calls that a default refuses. None is wrapped in `errorKind`, so a refusal would
    // escape as an exception and fail the test.
    renameReportTemplate(conn(), mine, QStringLiteral("改了名"));
    saveReportTemplate(conn(), mine, QStringLiteral("frmBuyOrder"), QStringLiteral("改了名"), sampleXml(QStringLiteral("新")));
    deleteReportTemplate(conn(), mine);
    EXPECT_EQ(templateCount(), 1);
    // `mine` was deleted just above, so its number now serves as a source that no longer exists.
    EXPECT_EQ(errorKind([&] { copyReportTemplate(conn(), mine, QStringLiteral("frmBuyOrder"), QStringLiteral("x")); }),
              ReportTemplateError::NotFound);
}

TEST_F(ReportTemplates, EnsureDefaultTemplateAddsOneDefaultPerModule)
{
    const QList<ReportColumn> columns{{QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 150, false, {}},
                                      {QStringLiteral("Amount"), QStringLiteral("金额"), 90, true, QStringLiteral("#,##0.00")}};
    // An operator's template must not count as the module's default. The listing below therefore
    // has two rows: this one and the one default that the two calls share.
    addTemplate(QStringLiteral("frmGoodsList"), QStringLiteral("操作员的"));
    const int first = ensureDefaultTemplate(conn(), QStringLiteral("frmGoodsList"), QStringLiteral("商品列表"), columns);
    // The second call has to find what the first one added and return its number, as this runs
    // again and again for the same module.
    const int again = ensureDefaultTemplate(conn(), QStringLiteral("frmGoodsList"), QStringLiteral("商品列表"), columns);
    EXPECT_EQ(first, again);
    EXPECT_EQ(listReportTemplates(conn(), QStringLiteral("frmGoodsList")).size(), 2);
    const auto row = findReportTemplate(conn(), first);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isDefault);
    EXPECT_EQ(row->reportName, QStringLiteral("商品列表"));

    // A module whose default exists keeps it, whatever it looks like.
    const int shipped = addTemplate(QStringLiteral("frmBill"), QStringLiteral("原有默认"), true);
    // Title and columns differ from the stored default, yet its number comes back and the count
    // stays 1: the arguments matter only when a default has to be created.
    EXPECT_EQ(ensureDefaultTemplate(conn(), QStringLiteral("frmBill"), QStringLiteral("另一个"), columns), shipped);
    EXPECT_EQ(listReportTemplates(conn(), QStringLiteral("frmBill")).size(), 1);

    // The generated template lays out over the module's rows.
    ListReportDataSource master{{QStringLiteral("GoodsName"), QStringLiteral("Amount")}};
    master.addRow({QStringLiteral("苹果"), 12.5});
    ReportEngine engine;
    engine.setTemplate(loadReportTemplate(conn(), first));
    engine.setDataSource(masterSourceName(), &master);
    QString error;
    EXPECT_TRUE(engine.prepare(&error)) << error.toStdString();
}

// Opening a window finds the module's default template without waiting for
// another user's write (a long posting holds the write lock).
TEST_F(ReportTemplates, AnExistingDefaultIsFoundWhileAnotherUserWrites)
{
    const int shipped = addTemplate(QStringLiteral("frmBill"), QStringLiteral("原有默认"), true);
    const int timeout = Connection::lockTimeoutSeconds();
    // Cuts the wait for a lock to one second, so that a blocked call fails quickly. The old value
    // is put back as soon as both connections are open, which relies on a connection taking its
    // timeout when it opens.
    Connection::setLockTimeoutSeconds(1);
    Connection writer, window;
    ASSERT_TRUE(writer.open(s_db->params())) << writer.lastError().toStdString();
    ASSERT_TRUE(window.open(s_db->params())) << window.lastError().toStdString();
    Connection::setLockTimeoutSeconds(timeout);
    // The writer keeps its transaction and the named section until the rollback at the end.
    // Everything runs on one thread, so a call that waited for the writer could never be let
    // through and would end in the timeout error.
    writer.begin();
    writer.lockSection(QStringLiteral("XTReport.Default"));
    // Catching the error here reports the wait as a failure with its reason and still lets the
    // rollback below run.
    try {
        EXPECT_EQ(ensureDefaultTemplate(window, QStringLiteral("frmBill"), QStringLiteral("另一个"), QList<ReportColumn>{}), shipped);
    } catch (const DbError &e) {
        ADD_FAILURE() << "waited for the other writer: " << e.reason().toStdString();
    }
    writer.rollback();
}

TEST_F(ReportTemplates, WhoMayDesignTemplates)
{
    // Rights hang on the numeric module id while callers pass the module's name, so both modules
    // need a row: 'frmBuyOrder' is 1 and 'frmSaleOrder' is 2. Users '001' and '002' already exist
    // from the fixture's set-up.
    conn().execBatch(QStringLiteral(
        "INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('003', 'op3', '操作员丙', 0);"
        "INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain) VALUES (1, 'frmBuyOrder', '采购订单', 1);"
        "INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain) VALUES (2, 'frmSaleOrder', '销售订单', 1);"
        "INSERT INTO XTSysRight (RightTypeNo, AsRightName, RightTypeName, SysFlag) VALUES (1, 'bView', '查看', 1);"
        "INSERT INTO XTSysRight (RightTypeNo, AsRightName, RightTypeName, SysFlag) VALUES (3, 'bEdit', '修改', 0);"
        "INSERT INTO XTSysRight (RightTypeNo, AsRightName, RightTypeName, SysFlag) VALUES (5, 'bPrint', '打印', 0);"
        "INSERT INTO XTSysRight (RightTypeNo, AsRightName, RightTypeName, SysFlag) VALUES (20, 'bDesign', '报表设计', 0);"
        // 002: every ordinary right on purchase orders; 003: the design right on them only.
        "INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES ('002', 1, 1);"
        "INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES ('002', 3, 1);"
        "INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES ('002', 5, 1);"
        "INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES ('003', 1, 1);"
        "INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES ('003', 20, 1)"));
    struct Case
    {
        const char *who, *no, *code, *module;
        bool allowed;
    };
    // For '003' the right 20 is stored with module 1, so 'frmBuyOrder' is allowed, while
    // 'frmSaleOrder' is module 2, has no such row and is refused. '002' holds 1, 3 and 5 on module
    // 1, and none of these implies 20. The administrator has no rights rows at all and passes even
    // for a module that is not in the table.
    const Case cases[] = {
        {"administrator", "001", "system", "frmBuyOrder", true},
        {"administrator, module without a row", "001", "system", "frmNowhere", true},
        {"view, edit and print rights only", "002", "op", "frmBuyOrder", false},
        {"design right on the module", "003", "op3", "frmBuyOrder", true},
        {"design right on another module", "003", "op3", "frmSaleOrder", false},
        {"nobody logged in", "", "", "frmBuyOrder", false},
    };
    // The user is passed in by number and code. The fixture's login as administrator stays in
    // place throughout, so the refusals also show that the session's user is not consulted
    // instead.
    for (const Case &c : cases)
        EXPECT_EQ(canDesignTemplates(conn(), QString::fromUtf8(c.no), QString::fromUtf8(c.code), QString::fromUtf8(c.module)),
                  c.allowed) << c.who;
}
