/*
 * Defines the customer statistics, the customer analyses and the message query as data for the
 * report window. Small builders are nested to do it: clientDef() makes an undated base,
 * clientChart() adds the chart columns, withClientPanel() the customer filter and clientDrill()
 * the link from a summary to its detail. Each takes or returns a definition by value, so a step
 * changes only its own copy. The message query is the one that gets a period back.
 */
#include "reports/ReportDefinition.h"

#include <QCoreApplication>

namespace tolvex {

namespace {

QString clientDefTr(const char *text) { return QCoreApplication::translate("ReportDefinitions", text); }

PanelField clientPanelField(const char *caption, const char *hint, int tag, int picker = 0)
{
    return PanelField{QString::fromLatin1(hint), clientDefTr(caption), tag, picker};
}

ReportDefinition clientDef(const char *className, const char *caption, const char *key, int view,
                           std::initializer_list<const char *> sums)
{
    ReportDefinition d;
    d.className = QString::fromLatin1(className);
    d.caption = clientDefTr(caption);
    d.sqlKey = QString::fromLatin1(key);
    d.viewType = view;
    for (const char *s : sums)
        d.sumFields << QString::fromLatin1(s);
    // Undated is the starting point here; a report with a period has to set both members again
    // after this call.
    d.periodField.clear();
    d.hidesPeriodMenu = true;
    return d;
}

// Clients counted by one of their code lists, drawn as bars and a pie.
ReportDefinition clientChart(const char *className, const char *caption, const char *key, const char *label)
{
    // The label column serves twice, as the totals row's label and as the chart's labels; "Qty" is
    // both summed and drawn. For "LevelName" sumFields becomes {"LevelName", "Qty"}.
    ReportDefinition d = clientDef(className, caption, key, 0, {label, "Qty"});
    d.chartLabel = QString::fromLatin1(label);
    d.chartValue = QStringLiteral("Qty");
    return d;
}

QList<PanelField> clientPanel()
{
    // These hints are also the targets of the row fields copied in clientDrill(), so renaming one
    // here breaks the hand-over to a detail report.
    return {clientPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "客户编号"), "ClientCode", 23),
            clientPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "客户名称"), "ClientName", 21, 2)};
}

ReportDefinition withClientPanel(ReportDefinition d)
{
    // Replaces the whole panel, so further fields have to be added after this call.
    d.panel = clientPanel();
    return d;
}

// A summary row hands its client to the detail's panel edits.
ReportDefinition clientDrill(ReportDefinition d, const char *detail, const char *keyColumn)
{
    // The detail is found by class name, so the text must equal the className of a definition. The
    // key column carries the same name in the summary row and in the detail's statement.
    d.drillTarget = QString::fromLatin1(detail);
    d.drillKeys = {DrillKey{QString::fromLatin1(keyColumn), QString::fromLatin1(keyColumn), false}};
    d.copiedRowFields = {{QStringLiteral("ClientCode"), QStringLiteral("ClientCode")},
                         {QStringLiteral("ClientName"), QStringLiteral("ClientName")}};
    return d;
}

} // namespace

QList<ReportDefinition> clientAndOfficeReports()
{
    ReportDefinition level = clientChart("TfrmQryClientLevel", QT_TRANSLATE_NOOP("ReportDefinitions", "客户等级分析统计"),
                                         "SQLQryClientLevel", "LevelName");
    level.hidesRefresh = true;

    ReportDefinition oa = clientDef("TfrmQryOAMSG", QT_TRANSLATE_NOOP("ReportDefinitions", "OA信息查询"), "SQLQryOAMSG",
                                    0, {"SendTime"});
    // Undoes what clientDef() set: this report has a period, on the sending time, and so keeps its
    // period shortcuts.
    oa.periodField = QStringLiteral("SendTime");
    oa.hidesPeriodMenu = false;
    // The date pair is written out to give it captions of its own, and stands first as a panel
    // with a period requires. Both dates compare the same column; only tags 31 and 32 tell start
    // from end. The prefixes b. and c. keep the sender's name apart from the recipient's.
    oa.panel = {clientPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "发送开始日期"), "SendTime", 31),
                clientPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "发送结束日期"), "SendTime", 32),
                clientPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "发送人名称"), "b.UserName", 21),
                clientPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "接受人名称"), "c.UserNAme", 21)};

    // Both drill targets named below are defined in this same list, each with the customer panel
    // that receives the copied code and name. The chance summary passes on its SaleChanceNo, the
    // follow-up summary its ClientCode.
    return {
        level,
        clientChart("TfrmQryClientSource", QT_TRANSLATE_NOOP("ReportDefinitions", "客户来源分析"), "SqlQryClientSource",
                    "KHSoureceName"),
        clientChart("TfrmQryClientKind", QT_TRANSLATE_NOOP("ReportDefinitions", "客户类型分析"), "SQLQryClientKind",
                    "ClientKindName"),
        clientChart("TfrmQryClientIndustry", QT_TRANSLATE_NOOP("ReportDefinitions", "客户行业分析"),
                    "SQLQryClientIndustry", "IndustryName"),
        clientChart("TfrmQryClientStatus", QT_TRANSLATE_NOOP("ReportDefinitions", "客户状态分析"), "SQLQryClientStatus",
                    "KHStatusName"),
        clientDrill(withClientPanel(clientDef("TfrmQryClientChanceTotal",
                                              QT_TRANSLATE_NOOP("ReportDefinitions", "客户销售机会分析汇总"),
                                              "SqlQryClientChanceTotal", 1, {"ClientCode", "DiffAmount", "PreAmount"})),
                    "TfrmQryClientChanceDetail", "SaleChanceNo"),
        withClientPanel(clientDef("TfrmQryClientChanceDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "客户销售机会分析明细"),
                                  "SqlQryClientChanceDetail", 0, {"ClientCode", "WeAmount", "ClientAMount", "DiffAmount"})),
        withClientPanel(clientDef("TfrmQryClientInterview", QT_TRANSLATE_NOOP("ReportDefinitions", "客户回访信息分析"),
                                  "SqlQryClientInterview", 0, {"ClientCode"})),
        clientDrill(withClientPanel(clientDef("TfrmQryClientLinkTotal",
                                              QT_TRANSLATE_NOOP("ReportDefinitions", "客户跟踪汇总分析"),
                                              "SqlQryClientLinkTotal", 1, {"ClientCode"})),
                    "TfrmQryClientLinkDetail", "ClientCode"),
        withClientPanel(clientDef("TfrmQryClientLinkDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "客户跟踪分析明细"),
                                  "SqlQryClientLinkDetail", 0, {"ClientCode"})),
        oa,
    };
}

} // namespace tolvex
