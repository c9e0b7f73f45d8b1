/*
 * Runs the goods list: configures the shared list form for goods, then replaces its delete and
 * export commands and adds an import of auxiliary bar codes. Each command gathers its input and
 * confirmations here, leaves the data work to a routine taking the list's connection, and turns
 * the outcome into a message. Export is a chain: the inherited export asks for a file name, the
 * override here remembers it, and the bar codes are then written to the same folder.
 */
#include "masterdata/ui/TfrmGoodsInfo.h"

#include "foundation/routines/Messages.h"
#include "masterdata/GoodsRules.h"
#include "masterdata/ui/TfrmGoodsEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/spreadsheet/SpreadsheetReader.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QToolBar>
#include <QToolButton>

namespace tolvex {

TfrmGoodsInfo::TfrmGoodsInfo(QWidget *parent) : MasterList(parent, QStringLiteral("frmGoodsInfo"), tr("商品资料"))
{
    setMDataSQL(QStringLiteral("SQLGoods"));
    setMTableName(QStringLiteral("JBGoods"));
    setBTableKey(QStringLiteral("GoodsNo"));
    setTypeTree(QStringLiteral("JBGoodsType"));
    setQuickQuery(QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"));
    setCostFields({QStringLiteral("CostPrice")});
    setRootSetForm(new TfrmGoodsEdit(this));
    QStringList reports;
    for (const char *c : {"商品采购汇总表", "商品采购明细表", "-", "商品销售汇总表", "商品销售明细表", "商品销售毛利汇总表",
                          "-", "商品采购价格分析", "商品销售价格分析", "-", "滞销商品统计表", "新商品进销存统计"})
        reports << QString::fromUtf8(c);
    setReportItems(reports);
    action(QStringLiteral("bQuery"))->setText(tr("高级查询"));

    // The existing receivers of triggered are dropped first; otherwise one click would run the
    // inherited handler as well as the one connected here.
    QAction *del = action(QStringLiteral("bDeleteOrder"));
    disconnect(del, &QAction::triggered, nullptr, nullptr);
    connect(del, &QAction::triggered, this, &TfrmGoodsInfo::deleteGoods);
    QAction *excel = action(QStringLiteral("bExcel"));
    disconnect(excel, &QAction::triggered, nullptr, nullptr);
    connect(excel, &QAction::triggered, this, &TfrmGoodsInfo::exportGoods);

    auto *import = new QToolButton(suitbHead());
    import->setObjectName(QStringLiteral("tbImportBarCode"));
    import->setText(tr("导入辅助条码"));
    import->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(import, &QToolButton::clicked, this, &TfrmGoodsInfo::importAuxBarCodes);
    suitbHead()->addWidget(import);
}

void TfrmGoodsInfo::deleteGoods()
{
    DataSet *ds = dtsBaseData();
    if (!ds->isActive() || ds->isEmpty() || ds->isNull(QStringLiteral("GoodsNo")))
        return;
    // The key is copied before the delete and the refresh, because it is needed afterwards to find
    // the row again.
    const QString goodsNo = ds->value(QStringLiteral("GoodsNo")).toString();
    // Tested on the loaded row so that a system row is turned down before the question is asked; a
    // null flag converts to 0 and passes. The SystemRow result below covers a refusal that comes
    // from the delete itself.
    if (ds->value(QStringLiteral("SysFlag")).toInt() == 1) {
        ShowErrorMsg(tr("系统默认，不能删除"), this);
        return;
    }
    if (!AskYesNo(tr("确实要删除该资料吗？"), this))
        return;
    WriteUserLog(tr("删除") + ModuleCName() + goodsNo);
    QString reason;
    GoodsDeleteResult r = GoodsDeleteResult::Missing;
    try {
        r = DeleteGoods(connection(), goodsNo, &reason);
    } catch (const DbError &e) {
        // A database error is shown like a business reference, with the driver's reason on the
        // second line.
        r = GoodsDeleteResult::InUse;
        reason = e.reason();
    }
    if (r == GoodsDeleteResult::SystemRow)
        ShowErrorMsg(tr("系统默认，不能删除"), this);
    else if (r == GoodsDeleteResult::InUse)
        ShowHintMsg(tr("该记录可能已经发生业务关系！，不能删除") + QLatin1Char('\n') + reason, this);
    const int row = ds->row();
    WMRefreshData();
    // A refused row is still there, so locate returns to it. After a real delete the cursor takes
    // the old position, clamped to the end: deleting row 9 of 10 leaves 9 records, and qBound(0,
    // 9, 8) gives 8.
    if (!ds->isEmpty() && !ds->locate(QStringLiteral("GoodsNo"), goodsNo))
        ds->moveToRow(qBound(0, row, ds->recordCount() - 1));
}

QString TfrmGoodsInfo::askExportFileName()
{
    m_lastExportName = MasterList::askExportFileName();
    return m_lastExportName;
}

void TfrmGoodsInfo::exportGoods()
{
    // Cleared first so that a cancelled dialog leaves it empty; a name kept from an earlier export
    // would otherwise send the codes to that old folder.
    m_lastExportName.clear();
    bExcelExecute();
    if (m_lastExportName.isEmpty())
        return;
    // The auxiliary codes go beside the chosen file.
    const QString folder = QFileInfo(m_lastExportName).absolutePath();
    const QString file = QDir(folder).filePath(tr("辅助条码") + QStringLiteral(".xlsx"));
    // The user chose only the goods file name, so replacing this second file needs its own
    // question. Answering no keeps the old codes file and does not undo the goods export.
    if (QFileInfo::exists(file)) {
        if (!AskYesNo(tr("文件“%1”已存在，是否替换？").arg(file), this))
            return;
    }
    QString error;
    if (!ExportAuxBarCodes(connection(), file, &error))
        ShowErrorMsg(error, this);
}

QString TfrmGoodsInfo::askImportFile()
{
    return QFileDialog::getOpenFileName(this, tr("导入辅助条码"), QString(),
                                        tr("电子表格 (*.xlsx *.xls *.csv)"));
}

void TfrmGoodsInfo::importAuxBarCodes()
{
    const QString file = askImportFile();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    SheetTable sheet;
    QString error;
    // Failure can arrive in three ways, each ending the import with a message: an unreadable sheet
    // returns false, a database failure throws, and a rejected import fills r.error. Refused rows
    // are different: they are listed under the added and skipped counts.
    if (!ReadFirstSheet(file, sheet, &error)) {
        ShowErrorMsg(error, this);
        return;
    }
    AuxImportResult r;
    try {
        r = ImportAuxBarCodes(connection(), sheet);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("导入失败") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    if (!r.error.isEmpty()) {
        ShowErrorMsg(r.error, this);
        return;
    }
    QString text = tr("导入完毕：新增 %1 条辅助条码，跳过 %2 行。").arg(r.added).arg(r.skipped);
    if (!r.refused.isEmpty())
        text += QLatin1Char('\n') + tr("以下各行未导入：") + QLatin1Char('\n') + r.refused.join(QLatin1Char('\n'));
    ShowHintMsg(text, this);
}

} // namespace tolvex
