#include "platform/ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtDebug>

namespace tolvex {

namespace {
MessageHandler g_handler;

MessageResult defaultHandler(const MessageRequest &r)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning().noquote() << r.title << r.text;
        return r.buttons == MessageButtons::Ok || r.buttons == MessageButtons::OkCancel
                   ? MessageResult::Ok : MessageResult::Yes;
    }
    QMessageBox box(r.parent);
    box.setWindowTitle(r.title);
    box.setText(r.text);
    switch (r.icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QAbstractButton *ok = nullptr, *yes = nullptr, *no = nullptr, *cancel = nullptr;
    switch (r.buttons) {
    case MessageButtons::Ok:
        ok = box.addButton(QObject::tr("确定"), QMessageBox::AcceptRole);
        break;
    case MessageButtons::OkCancel:
        ok = box.addButton(QObject::tr("确定"), QMessageBox::AcceptRole);
        cancel = box.addButton(QObject::tr("取消"), QMessageBox::RejectRole);
        break;
    case MessageButtons::YesNo:
        yes = box.addButton(QObject::tr("是"), QMessageBox::YesRole);
        no = box.addButton(QObject::tr("否"), QMessageBox::NoRole);
        break;
    case MessageButtons::YesNoCancel:
        yes = box.addButton(QObject::tr("是"), QMessageBox::YesRole);
        no = box.addButton(QObject::tr("否"), QMessageBox::NoRole);
        cancel = box.addButton(QObject::tr("取消"), QMessageBox::RejectRole);
        break;
    }
    if (r.defaultNo && no)
        box.setDefaultButton(qobject_cast<QPushButton *>(no));
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == yes) return MessageResult::Yes;
    if (clicked && clicked == no) return MessageResult::No;
    if (clicked && clicked == ok) return MessageResult::Ok;
    if (cancel) return MessageResult::Cancel;
    if (no) return MessageResult::No;
    return MessageResult::Ok;
}
} // namespace

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

MessageResult showMessage(const MessageRequest &request)
{
    if (g_handler)
        return g_handler(request);
    return defaultHandler(request);
}

void showMessage(MessageIcon icon, const QString &title, const QString &text, QWidget *parent)
{
    MessageRequest r;
    r.icon = icon;
    r.title = title;
    r.text = text;
    r.parent = parent;
    showMessage(r);
}

} // namespace tolvex
