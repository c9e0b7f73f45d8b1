/*
 * Lets an operator change goods prices in the grid of a report window and write them back in one
 * go. The edit right is read once in IniForm and kept in m_mayEdit, which then governs the grid,
 * the save button, the save itself and the question at closing. Column locks belong to the open
 * data set, so they wait for reportOpened.
 */
#include "reports/ui/TfrmSetGoodsPrice.h"

#include "foundation/rights/Rights.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "stock/bills/GoodsPriceGrid.h"

#include <QToolBar>
#include <QToolButton>

namespace tolvex {

TfrmSetGoodsPrice::TfrmSetGoodsPrice(QWidget *parent)
    : TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmSetGoodsPrice")), parent)
{
    m_save = new QToolButton(this);
    m_save->setObjectName(QStringLiteral("tbC"));
    m_save->setText(tr("保 存"));
    m_save->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Without that tool bar the button stays a plain child of the window.
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("suitbHead")))
        bar->addWidget(m_save);
    connect(m_save, &QToolButton::clicked, this, &TfrmSetGoodsPrice::tbCClick);
}

TfrmSetGoodsPrice::~TfrmSetGoodsPrice() = default;

void TfrmSetGoodsPrice::IniForm()
{
    try {
        OperatorRights rights(connection(), session());
        m_mayEdit = rights.hasRight(ModuleNo(), QStringLiteral("bEdit"));
    } catch (const Error &e) {
        // A failed look-up counts as no right, so the window still opens, but read-only.
        m_mayEdit = false;
        ShowErrorMsg(e.text(), this);
    }
    setGridEditable(m_mayEdit);
    m_save->setEnabled(m_mayEdit);
    TfrmRootReport::IniForm();
}

void TfrmSetGoodsPrice::reportOpened()
{
    DataSet *rows = dtsReport();
    for (const QString &c : {QStringLiteral("GoodsNo"), QStringLiteral("GoodsCode"), QStringLiteral("DownLogNo")})
        if (rows->hasField(c))
            rows->field(c).setReadOnly(true);
    // The save is given the same costVisible() answer as this lock.
    if (!costVisible())
        for (const QString &c : stock::goodsCostColumns())
            if (rows->hasField(c))
                rows->field(c).setReadOnly(true);
}

void TfrmSetGoodsPrice::tbCClick()
{
    if (!dtsReport()->isActive())
        return;
    try {
        stock::SaveGoodsPrices(connection(), *dtsReport(), m_mayEdit, costVisible());
        ShowHintMsg(tr("保存成功！"), this);
    } catch (const Error &e) {
        ShowErrorMsg(tr("保存失败！") + QLatin1Char('\n') + e.text(), this);
    }
}

bool TfrmSetGoodsPrice::FormCloseQuery()
{
    DataSet *rows = dtsReport();
    // A row still being edited counts as unsaved, even when hasUpdates() reports nothing.
    if (!m_mayEdit || !rows->isActive() || !(rows->isEditing() || rows->hasUpdates()))
        return TfrmRootReport::FormCloseQuery();
    if (!AskYesNo(tr("数据没有保存，确实要退出吗？"), tr("提示"), this))
        return false;
    // The open row is abandoned first; cancelUpdates() then drops the changes the data set already
    // holds.
    if (rows->isEditing())
        rows->cancel();
    rows->cancelUpdates();
    return TfrmRootReport::FormCloseQuery();
}

} // namespace tolvex
