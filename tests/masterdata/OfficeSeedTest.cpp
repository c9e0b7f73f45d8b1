/*
 * Checks that the account set holds what the notice, memo and label windows need to run and print.
 * A table of modules drives the test: for each one it builds the expected print template from the
 * current code, compares it with the stored one and then tries the window's statement with its
 * filter fields. List templates are derived from XTSqlField, so changing the visible columns there
 * makes the stored template stale until it is written anew.
 */
#include "foundation/forms/BaseRecordRules.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/ReportTemplates.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/TfrmPrintBarcode.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ReportDefault.h"
#include "platform/report/ReportXml.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QFile>

using namespace tolvex;

namespace {

class OfficeSeed : public test::MasterDataDb
{
protected:
    // A list's default template: the visible columns of its statement.
    ReportTemplate listTemplate(const QString &dataNo, const QString &caption)
    {
        // Follows SerialNo, so the template's columns stand in the order laid down for the list.
        QList<ReportColumn> columns;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT SqFieldName, SqCFieldName, FieldWidth FROM XTSqlField "
                                                 "WHERE DataNo = :k AND VisibleFlag = 1 ORDER BY SerialNo"),
                                  {{"k", dataNo}});
        while (q.next()) {
            ReportColumn c;
            c.field = q.value(0).toString();
            c.caption = q.value(1).toString();
            c.width = q.value(2).toInt();
            columns << c;
        }
        return makeListReportTemplate(caption, columns, masterSourceName());
    }
};

struct OfficeModule
{
    // The key under which the window's templates and filter fields are stored.
    const char *module;
    const char *caption;
    const char *dataNo;  // none: the label template
};
const OfficeModule kOfficeModules[] = {
    {"frmAfficheInfo", "公告栏", "SQLFZAffiche"},
    {"frmFZMemory", "备忘录", "SQLFZMemory"},
    {"frmPrintBarcode", "条码打印", nullptr},
};

} // namespace

// The statements, filter fields and read-only default templates of the
// notice, memo and label windows ship with the account set. With
// TOLVEX_WRITE_OFFICE_TEMPLATES naming a file the templates are written there
// first (database/seed/XTReport.office.tsv).
TEST_F(OfficeSeed, WindowsShipTheirStatementsAndTemplates)
{
    // Used for writing the file as well as for the comparison, so the two cannot drift apart.
    auto expected = [this](const OfficeModule &m) {
        const QString caption = QString::fromUtf8(m.caption);
        return m.dataNo ? listTemplate(QString::fromLatin1(m.dataNo), caption) : labelDefaultTemplate(caption);
    };
    const QString out = qEnvironmentVariable("TOLVEX_WRITE_OFFICE_TEMPLATES");
    // Writing the file does not change the database. The checks below still read the stored
    // templates, so a run that writes new ones keeps failing until they have been loaded into the
    // account set.
    if (!out.isEmpty()) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("# The read-only default print templates of the notice, memo and label windows; written by\n"
                "# OfficeSeed.WindowsShipTheirStatementsAndTemplates with TOLVEX_WRITE_OFFICE_TEMPLATES set.\n"
                "ModuleNo\tReportName\tReport\tIsDefault\n");
        // One line for each module, its fields parted by tabs. Base64 keeps tabs and line breaks
        // in the XML from splitting a row.
        for (const OfficeModule &m : kOfficeModules)
            f.write((QString::fromLatin1(m.module) + QLatin1Char('\t') + QString::fromUtf8(m.caption) + QLatin1Char('\t') +
                     QString::fromLatin1(writeReportXml(expected(m)).toBase64()) + QStringLiteral("\t1\n"))
                        .toUtf8());
    }
    for (const OfficeModule &m : kOfficeModules) {
        SCOPED_TRACE(m.module);
        const QList<ReportTemplateInfo> templates = listReportTemplates(conn(), QString::fromLatin1(m.module));
        // Has to end the test on failure, as first() below needs an element.
        ASSERT_EQ(templates.size(), 1);
        EXPECT_TRUE(templates.first().isDefault);
        ReportTemplate t;
        ASSERT_NO_THROW(t = loadReportTemplate(conn(), templates.first().reportNo));
        EXPECT_TRUE(t == expected(m)) << "the shipped template is out of date";
        // The label window has neither a statement nor filter fields to try.
        if (!m.dataNo)
            continue;
        const QString sql = value(QStringLiteral("SELECT DataSql FROM XTSqlData WHERE DataNo = :k"), {{"k", m.dataNo}});
        DataSet ds;
        EXPECT_NO_THROW(ds.open(conn(), FillModuleSQL(sql, QStringLiteral("1=1"))));
        QSqlQuery f = conn().exec(QStringLiteral("SELECT FieldsName FROM XTFCondition WHERE ModuleNo = :m"), {{"m", m.module}});
        int fields = 0;
        while (f.next()) {
            ++fields;
            // The condition holds for every row, so what is tested is whether the statement knows
            // the field: an unknown name makes the database refuse it.
            EXPECT_NO_THROW(ds.open(conn(), FillModuleSQL(sql, QStringLiteral("(%1 IS NULL OR 1=1)").arg(f.value(0).toString()))));
        }
        // Without this, a module with no filter fields would pass, since the loop above would have
        // nothing to try.
        EXPECT_GT(fields, 0);
    }
    registerMasterDataWindows();
    // TfrmOASend has no entry in the module table above, but it too must be known to the registry
    // by its class name.
    for (const char *cls : {"TfrmAfficheInfo", "TfrmFZMemory", "TfrmOASend", "TfrmPrintBarcode"})
        EXPECT_TRUE(WindowRegistry::instance().contains(QString::fromLatin1(cls))) << cls;
}
