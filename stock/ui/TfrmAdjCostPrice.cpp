/*
 * Leads the user through a cost recalculation by a chain of gates: administrator check, yes/no
 * question, optional backup dialog, then the run under a progress window. A refused gate returns
 * before stock::RecalculateCosts is called. The calculation itself lies in that routine; the code
 * here hands it the connection and a step callback, and turns its return or its exception into a
 * message.
 */
#include "stock/ui/TfrmAdjCostPrice.h"

#include "foundation/forms/ui/TfrmProgressForm.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "stock/bills/CostAdjust.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tolvex {

TfrmAdjCostPrice::TfrmAdjCostPrice(QWidget *parent) : TfrmRootDialog(parent)
{
    setWindowTitle(tr("重算成本"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("注意："), this));
    // QT_TR_NOOP only marks the literals for the translation tools; the translation itself happens
    // at tr(note) in the loop. A new note needs the same wrapping to be picked up.
    for (const char *note : {QT_TR_NOOP(" 1、重算成本之后，系统将对所有的商品的成本重新核算。所有的商品的成本将更新，请确认。"),
                             QT_TR_NOOP("2、重算成本之后，所有销售单、零售单的商品成本将更新为最新成本价与成本金额。"),
                             QT_TR_NOOP("3、重算成本后，所有商品的销售毛利与利润重新核算")}) {
        auto *l = new QLabel(tr(note), this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto *buttons = new QHBoxLayout;
    m_start = new QPushButton(tr("开始重算"), this);
    m_start->setObjectName(QStringLiteral("suiButton1"));
    auto *cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("suiButton2"));
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &TfrmAdjCostPrice::suiButton1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAdjCostPrice::suiButton1Click()
{
    Connection &conn = connection();
    try {
        if (!IsAdminUser(conn, session().strUserCode)) {
            ShowHintMsg(tr("对不起，只有系统管理员才拥有此权限！"), this);
            return;
        }
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return;
    }
    MessageRequest ask;
    ask.icon = MessageIcon::Question;
    ask.buttons = MessageButtons::YesNo;
    ask.title = tr("提示");
    ask.text = tr("重算成本后将更新为最新成本，旧成本将无法恢复！是否需要重算？");
    ask.parent = this;
    if (showMessage(ask) != MessageResult::Yes)
        return;
    // The earlier costs are kept nowhere else: a backup is offered first.
    if (WindowRegistry::instance().contains(QStringLiteral("TfrmBackUp"))
        && AskYesNo(tr("重算前是否先备份数据？"), this)) {
        // The window has both a Qt parent and this unique_ptr. Deleting it at the end of the block
        // takes it off the parent's child list, so it is not deleted twice.
        std::unique_ptr<QWidget> backup(WindowRegistry::instance().create(QStringLiteral("TfrmBackUp"), this));
        if (auto *d = qobject_cast<QDialog *>(backup.get()))
            d->exec();
    }
    auto progress = std::make_unique<TfrmProgressForm>(this);
    progress->setProgressMax(100);
    progress->show();
    try {
        // The callback refers to the local progress pointer, so it may be used only while this
        // call runs.
        stock::RecalculateCosts(conn, [&progress](int step) { progress->advance(step); });
        // The progress window goes before the message box opens, here and in the failure branch,
        // so it does not stay up beside a modal message.
        progress.reset();
        ShowHintMsg(tr("重算完成!"), this);
    } catch (const std::exception &e) {
        progress.reset();
        // The pointer form of dynamic_cast gives null for exceptions of other kinds. Those, and an
        // Error with an empty reason, are reported by what().
        const auto *err = dynamic_cast<const Error *>(&e);
        const QString reason = err && !err->reason().isEmpty() ? err->reason() : QString::fromUtf8(e.what());
        showMessage(MessageIcon::Critical, tr("错误"), tr("重算失败！原因：") + reason, this);
    }
}

} // namespace tolvex
