/*
 * Builds the back office's message and question boxes on top of showMessage. The three notices
 * differ only in their translated title and share one helper, which gives them all the information
 * icon.
 */
#include "foundation/routines/Messages.h"

#include "platform/ui/Messages.h"

#include <QCoreApplication>

namespace tolvex {

namespace {
void show(const QString &title, const QString &text, QWidget *parent)
{
    showMessage(MessageIcon::Information, title, text, parent);
}
} // namespace

void ShowErrorMsg(const QString &text, QWidget *parent)
{
    show(QCoreApplication::translate("ProAndFunc", "错误！"), text, parent);
}

void ShowHintMsg(const QString &text, QWidget *parent)
{
    show(QCoreApplication::translate("ProAndFunc", "提示！"), text, parent);
}

void ShowWarnMsg(const QString &text, QWidget *parent)
{
    show(QCoreApplication::translate("ProAndFunc", "警告！"), text, parent);
}

bool AskYesNo(const QString &text, QWidget *parent)
{
    // The text in second place selects the overload with a title, so this does not call itself.
    return AskYesNo(text, QCoreApplication::translate("ProAndFunc", "询问"), parent);
}

bool AskYesNo(const QString &text, const QString &title, QWidget *parent)
{
    MessageRequest r;
    r.icon = MessageIcon::Question;
    r.buttons = MessageButtons::YesNo;
    r.title = title;
    r.text = text;
    r.parent = parent;
    // Any result other than Yes counts as a refusal.
    return showMessage(r) == MessageResult::Yes;
}

} // namespace tolvex
