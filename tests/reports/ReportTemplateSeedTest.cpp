#include "reports/ReportDefinition.h"

#include "foundation/reports/DefaultTemplates.h"
#include "platform/report/ReportDefault.h"
#include "platform/report/ReportXml.h"
#include "reports/ui/TfrmSCBom.h"
#include "tests/reports/ReportsFixture.h"

#include <QFile>
#include <QSqlQuery>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// The default print template of a report window: the visible columns of its
// statement as the account set describes them, the summed columns totalled.
// The bill-of-materials window prints its exploded rows instead.
ReportTemplate defaultTemplateOfReport(Connection &conn, const ReportDefinition &d)
{
    if (d.className == QLatin1String("TfrmSCBom"))
        return makeListReportTemplate(d.caption, TfrmSCBom::printColumns(), masterSourceName());
    QList<ReportColumn> columns;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT SqFieldName, SqCFieldName, FieldWidth, VisibleFlag FROM XTSqlField "
                                           "WHERE DataNo = :k ORDER BY SerialNo"),
                            {{QStringLiteral("k"), d.sqlKey}});
    while (q.next()) {
        if (q.value(3).toInt() == 0)
            continue;
        ReportColumn c;
        c.field = q.value(0).toString();
        c.caption = q.value(1).toString().replace(QLatin1Char('|'), QLatin1Char('\n'));
        c.width = q.value(2).toInt() > 0 ? q.value(2).toInt() : 80;
        // The first sum field labels the footer; the others are totalled.
        for (qsizetype i = 1; i < d.sumFields.size(); ++i)
            c.sum = c.sum || d.sumFields.at(i).compare(c.field, Qt::CaseInsensitive) == 0;
        columns << c;
    }
    return makeListReportTemplate(d.caption, columns, masterSourceName());
}

class ReportTemplateSeed : public ReportsDb
{
};

} // namespace

// Every report window ships its read-only default template in the account
// set. With TOLVEX_WRITE_REPORT_TEMPLATES set to a file name, the templates
// are written there first (the seed file database/seed/XTReport.reports-templates.tsv).
TEST_F(ReportTemplateSeed, EveryReportWindowShipsItsDefaultTemplate)
{
    const QString out = qEnvironmentVariable("TOLVEX_WRITE_REPORT_TEMPLATES");
    if (!out.isEmpty()) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("# The read-only default print templates of the report windows; written by the test\n"
                "# ReportTemplateSeed.EveryReportWindowShipsItsDefaultTemplate with TOLVEX_WRITE_REPORT_TEMPLATES set.\n"
                "ModuleNo\tReportName\tReport\tIsDefault\n");
        for (const ReportDefinition &d : reportDefinitions())
            f.write((d.formName() + QLatin1Char('\t') + d.caption + QLatin1Char('\t') +
                     QString::fromLatin1(writeReportXml(defaultTemplateOfReport(conn(), d)).toBase64()) +
                     QStringLiteral("\t1\n"))
                        .toUtf8());
    }
    for (const ReportDefinition &d : reportDefinitions()) {
        SCOPED_TRACE(d.className.toStdString());
        QSqlQuery q = conn().exec(QStringLiteral("SELECT Report, ReportName FROM XTReport WHERE ModuleNo = :m AND IsDefault = 1"),
                                  {{QStringLiteral("m"), d.formName()}});
        ASSERT_TRUE(q.next()) << "no default template";
        EXPECT_EQ(q.value(1).toString(), d.caption);
        ReportTemplate shipped;
        QString error;
        ASSERT_TRUE(readReportXml(q.value(0).toByteArray(), &shipped, &error)) << error.toStdString();
        EXPECT_TRUE(shipped == defaultTemplateOfReport(conn(), d)) << "the shipped template is out of date";
        EXPECT_FALSE(q.next()) << "one default per window";
    }
}
