/*
 * Checks that the metadata rows in the database fit together: the list statements, their described
 * columns, the filter fields, the registered windows and the report templates. The statements are
 * read from XTSqlData, completed through FillModuleSQL and opened on the connection, so a wrong
 * column name shows up as a database error. The keys, modules and window classes are listed by
 * hand in the tests, so a new list is covered only once its name is added here.
 */
#include "foundation/forms/BaseRecordRules.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/reports/ReportTemplates.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/dataset/DataSet.h"
#include "tests/masterdata/MasterDataFixture.h"

using namespace tolvex;

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ShippedMetadata : public test::MasterDataDb
{
};

const QStringList &masterKeys()
{
    static const QStringList keys{
        "SQLSelectEmployee", "SQLEmployee", "SQLSelectClient", "SQLClient", "SQLSelectSupplier", "SQLSupplier",
        "SQLSelectStore", "SQLStore", "SQLSelectRePay", "SQLRePayTypeInfo", "SQLBalanceType", "SQLSelectExpense",
        "SQLExpense", "SQLSelectGoods", "SQLGoods", "SQLSelectCards", "SQLSelectQTShop", "SQLSelectCashier",
        "SQLBrand", "SQLClientLevel", "SQLSTInOutType", "SQLCards", "SQLCardDiscount", "SQLQTAddCardAmount",
        "SQLVoucherInfo"};
    return keys;
}

} // namespace

// Every statement runs on the server, exposes the columns its metadata
// names, carries one key column, and takes the conditions the windows add.
TEST_F(ShippedMetadata, StatementsColumnsAndFilterFieldsRunOnTheServer)
{
    for (const QString &key : masterKeys()) {
        // Names the statement in every failure below, which would otherwise not tell which pass of
        // the loop it came from.
        SCOPED_TRACE(key.toStdString());
        const QString sql = value(QStringLiteral("SELECT DataSql FROM XTSqlData WHERE DataNo = :k"), {{"k", key}});
        // A failed ASSERT leaves the whole test, so the keys after a missing or malformed
        // statement are not checked in that run.
        ASSERT_FALSE(sql.isEmpty());
        // The single %s is the place where FillModuleSQL puts the condition. Filling it with 1=1
        // keeps every row.
        ASSERT_EQ(sql.count(QStringLiteral("%s")), 1);
        DataSet ds;
        ds.open(conn(), FillModuleSQL(sql, QStringLiteral("1=1")));
        QSqlQuery f = conn().exec(QStringLiteral("SELECT SqFieldName, KeyFlag FROM XTSqlField WHERE DataNo = :k"),
                                  {{"k", key}});
        int keys = 0;
        QString keyField;
        while (f.next()) {
            // The column names are known once the statement is open, so this check works on an
            // empty table too.
            EXPECT_TRUE(ds.hasField(f.value(0).toString())) << f.value(0).toString().toStdString();
            if (f.value(1).toInt() == 1) {
                ++keys;
                keyField = f.value(0).toString();
            }
        }
        // With no key field the editor could not find its row, and with two the loop would keep
        // whichever was read last.
        EXPECT_EQ(keys, 1);
        // The editors append their key condition to the statement.
        DataSet one;
        // The key value 1 need not belong to a row. What counts is that the database accepts the
        // key field as a condition, which it would not if the name were ambiguous between joined
        // tables.
        const RecordQuery q = recordQuery(FillModuleSQL(sql, QStringLiteral("1=1")), keyField, QStringLiteral("1"),
                                          RecordMode::Edit);
        EXPECT_NO_THROW(one.open(conn(), q.sql, q.params));
        // Only statements that mention AutoCode are given this condition. The name is unqualified,
        // so it has to resolve to one column of the statement.
        if (sql.contains(QLatin1String("AutoCode"))) {
            EXPECT_NO_THROW(one.open(conn(), FillModuleSQL(sql, QStringLiteral("AutoCode LIKE '1%'"))));
        }
    }
}

TEST_F(ShippedMetadata, FilterFieldsNameColumnsOfTheirListsStatement)
{
    // Filter fields are stored under the window's module name and statements under their own key,
    // so the pairs tie the two together.
    const QList<QPair<QString, QString>> lists{
        {"frmEmployeeInfo", "SQLEmployee"}, {"frmClientInfo", "SQLClient"},     {"frmSupplierInfo", "SQLSupplier"},
        {"frmStoreInfo", "SQLStore"},       {"frmRePayTypeInfo", "SQLRePayTypeInfo"}, {"frmExpenseInfo", "SQLExpense"},
        {"frmBrandInfo", "SQLBrand"},       {"frmClientLevelInfo", "SQLClientLevel"}, {"frmBalanceType", "SQLBalanceType"},
        {"frmInOutTypeInFo", "SQLSTInOutType"}, {"frmGoodsInfo", "SQLGoods"}, {"frmCardsInfo", "SQLCards"},
        {"frmCardDiscount", "SQLCardDiscount"}, {"frmAddCardAmount", "SQLQTAddCardAmount"},
        {"frmVoucherInfo", "SQLVoucherInfo"}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.first.toStdString());
        const QString sql = value(QStringLiteral("SELECT DataSql FROM XTSqlData WHERE DataNo = :k"), {{"k", l.second}});
        QSqlQuery f = conn().exec(QStringLiteral("SELECT FieldsName FROM XTFCondition WHERE ModuleNo = :m"),
                                  {{"m", l.first}});
        int fields = 0;
        while (f.next()) {
            ++fields;
            const QString field = f.value(0).toString();
            DataSet ds;
            // The condition is true for every row and compares the field with nothing, so it fits
            // a column of any type. The open can then fail only over the field's name or place in
            // the statement.
            EXPECT_NO_THROW(ds.open(conn(), FillModuleSQL(sql, QStringLiteral("(%1 IS NULL OR 1=1)").arg(field))))
                << field.toStdString();
        }
        // Without this a module that has no filter rows would pass, since the loop would check
        // nothing.
        EXPECT_GT(fields, 0);
    }
}

TEST_F(ShippedMetadata, MenuWindowsOfTheMasterDataAreRegistered)
{
    registerMasterDataWindows();
    // Only the registry is asked here; no window is created.
    for (const char *cls : {"TfrmSupplierInfo", "TfrmClientInfo", "TfrmStoreInfo", "TfrmGoodsType", "TfrmBrandInfo",
                            "TfrmSupplierType", "TfrmClientTpye", "TfrmClientLevelInfo", "TfrmEmployeeInfo",
                            "TfrmDepartMent", "TfrmAccountObj", "TfrmBalanceType", "TfrmRePayTypeInfo",
                            "TfrmExpenseType", "TfrmExpenseInfo", "TfrmInOutTypeInFo", "TfrmShopInfo",
                            "TfrmShopTemInfo", "TfrmCashierInfo", "TfrmSHOPSysSet", "TfrmCardsInfo",
                            "TfrmCardDiscount", "TfrmAddCardAmount", "TfrmVoucherInfo"})
        EXPECT_TRUE(WindowRegistry::instance().contains(QString::fromLatin1(cls))) << cls;
}

TEST_F(ShippedMetadata, EveryListShipsOneReadOnlyDefaultTemplate)
{
    for (const char *module : {"frmEmployeeInfo", "frmClientInfo", "frmSupplierInfo", "frmStoreInfo", "frmRePayTypeInfo",
                               "frmExpenseInfo", "frmBrandInfo", "frmClientLevelInfo", "frmBalanceType",
                               "frmInOutTypeInFo", "frmGoodsInfo", "frmShopInfo", "frmShopTemInfo",
                               "frmCashierInfo", "frmCardsInfo", "frmCardDiscount", "frmAddCardAmount",
                               "frmVoucherInfo"}) {
        SCOPED_TRACE(module);
        const QList<ReportTemplateInfo> templates = listReportTemplates(conn(), QString::fromLatin1(module));
        // Exactly one template is expected, which also makes the calls to first() below valid.
        ASSERT_EQ(templates.size(), 1);
        EXPECT_TRUE(templates.first().isDefault);
        ReportTemplate t;
        // The template is declared before the macro because the macro puts its statement in a
        // block of its own, and the title is still needed afterwards.
        EXPECT_NO_THROW(t = loadReportTemplate(conn(), templates.first().reportNo));
        EXPECT_EQ(t.title, templates.first().reportName);
    }
    // A list that opens keeps the shipped default instead of making another.
    registerMasterDataWindows();
    // The window must be registered before it can be created by name. It has no parent, so the
    // unique_ptr owns it.
    std::unique_ptr<QWidget> list(WindowRegistry::instance().create(QStringLiteral("TfrmGoodsInfo"), nullptr));
    list->show();
    EXPECT_EQ(listReportTemplates(conn(), QStringLiteral("frmGoodsInfo")).size(), 1);
}
