#pragma once

#include "bills/engine/BillDescriptor.h"
#include "bills/engine/BillReports.h"
#include "bills/engine/BillRules.h"
#include "foundation/reports/PrintService.h"
#include "platform/report/ReportEngine.h"
#include "foundation/reports/ReportTemplates.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportXml.h"

#include <gtest/gtest.h>

namespace tolvex::test {

// What a new account set ships for a bill: its named SQL opens on a stored
// bill, its master key is known, it has filter fields, and its one read-only
// default template is the one the bill's layout makes.
inline void expectShippedBill(Connection &conn, const bills::BillDescriptor &d, const QString &orderNo)
{
    SCOPED_TRACE(d.moduleNo.toStdString());
    for (const QString &key : {d.masterSql, d.detailSql}) {
        const QString sql = GetModuleSQL(conn, key);
        ASSERT_FALSE(sql.isEmpty()) << key.toStdString();
        EXPECT_NO_THROW(conn.exec(sql + QStringLiteral(" where a.OrderNo = :n"), {{QStringLiteral("n"), orderNo}}));
    }
    EXPECT_EQ(GetModuleKeyField(conn, d.masterSql), QStringLiteral("OrderNo"));
    EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM XTFCondition WHERE ModuleNo = :m"),
                          {{QStringLiteral("m"), d.moduleNo}}).toInt(), 0);
    const QList<ReportTemplateInfo> templates = listReportTemplates(conn, d.moduleNo);
    ASSERT_EQ(templates.size(), 1);
    EXPECT_TRUE(templates.first().isDefault);
    EXPECT_EQ(loadReportTemplateBytes(conn, templates.first().reportNo), writeReportXml(billReportTemplate(d)));
}

// The texts of a stored bill printed with its module's default template
// (empty, with a test failure, when it does not print).
inline QString printedBill(Connection &conn, const QString &moduleNo, bills::BillRecord &bill)
{
    CallbackReportDataSource master(bill.master->fieldNames(), [] { return 1; },
                                    [&](int, int column) { return bill.master->value(column); });
    CallbackReportDataSource lines(bill.detail->fieldNames(), [&] { return bill.detail->recordCount(); },
                                   [&](int row, int column) { return bill.detail->valueAt(row, column); });
    const int reportNo = listReportTemplates(conn, moduleNo).first().reportNo;
    QString error;
    const auto prepared = prepareWithTemplate(conn, reportNo, {{"Master", &master}, {"Detail", &lines}}, {}, &error);
    if (!prepared) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    QStringList texts;
    for (int p = 0; p < prepared->pageCount(); ++p)
        for (const PreparedReport::Item &i : prepared->pageItems(p))
            texts << i.text;
    return texts.join(QLatin1Char('\n'));
}

} // namespace tolvex::test
