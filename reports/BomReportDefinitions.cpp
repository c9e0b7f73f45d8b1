/*
 * Defines three report windows over bills of materials as plain data, which the report window
 * reads to know what to do. The two structure reports cover the whole data and filter by item code
 * or name, while the material analysis keeps the default period. Captions pass through bomDefTr(),
 * whose context has to match the one in the QT_TRANSLATE_NOOP marks for a translation to be found.
 */
#include "reports/ReportDefinition.h"

#include <QCoreApplication>

namespace tolvex {

namespace {

QString bomDefTr(const char *text)
{
    return QCoreApplication::translate("ReportDefinitions", text);
}

PanelField bomPanelField(const char *caption, const char *hint, int tag)
{
    return PanelField{QString::fromLatin1(hint), bomDefTr(caption), tag, 0};
}

} // namespace

QList<ReportDefinition> bomReports()
{
    ReportDefinition tree;
    tree.className = QStringLiteral("TfrmSCBom");
    tree.caption = bomDefTr(QT_TRANSLATE_NOOP("ReportDefinitions", "物料清单"));
    tree.sqlKey = QStringLiteral("SQLQrySCBOM");
    // Has to be emptied explicitly, because a new definition starts with "OrderDate" and would get
    // a default period.
    tree.periodField.clear();
    tree.hidesPeriodMenu = true;
    tree.sortsByColumnTitle = false;
    tree.panel = {bomPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "成品编号"), "GoodsCode", 23),
                  bomPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "成品名称"), "GoodsName", 23)};

    ReportDefinition whereUsed;
    whereUsed.className = QStringLiteral("TfrmSCCBOM");
    whereUsed.caption = bomDefTr(QT_TRANSLATE_NOOP("ReportDefinitions", "产品结构逆向展开"));
    whereUsed.sqlKey = QStringLiteral("SQLQryCSCBOM");
    whereUsed.periodField.clear();
    whereUsed.hidesPeriodMenu = true;
    whereUsed.sortsByColumnTitle = false;
    whereUsed.panel = {bomPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "半成品编号"), "CGoodsCode", 23),
                       bomPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "半成品名称"), "CGoodsName", 21)};

    ReportDefinition materials;
    materials.className = QStringLiteral("TfrmQryMaterialAny");
    materials.caption = bomDefTr(QT_TRANSLATE_NOOP("ReportDefinitions", "物料需求分析"));
    materials.sqlKey = QStringLiteral("SQLQryMaterialAny");
    // The first name is the column that carries the total's label; only the three quantities after
    // it are summed.
    materials.sumFields = {QStringLiteral("GoodsCode"), QStringLiteral("MaterialQty"), QStringLiteral("StQty"),
                           QStringLiteral("DiffQty")};
    // periodField still holds its default "OrderDate" here, so the date pair comes first and the
    // order number follows.
    materials.panel = periodPanel(materials.periodField)
                      + QList<PanelField>{bomPanelField(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 23)};
    return {tree, whereUsed, materials};
}

} // namespace tolvex
