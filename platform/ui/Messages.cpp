/*
 * Turns a message request into an answer. An installed handler gets the request first; without one
 * the default handler builds a QMessageBox, runs it modally and translates the clicked button's
 * role into a result. The boxes are widened so that their titles are not cut. The handler is one
 * global, shared by every caller.
 */
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QtDebug>

#include <algorithm>

namespace tolvex {

namespace {
MessageHandler g_handler;

MessageResult defaultHandler(const MessageRequest &r)
{
    // Widgets need a QApplication. Without one the text is logged and the affirmative answer of
    // the button set is returned, so the caller goes on without waiting.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning().noquote() << r.title << r.text;
        return r.buttons == MessageButtons::Ok || r.buttons == MessageButtons::OkCancel
                   ? MessageResult::Ok : MessageResult::Yes;
    }
    const std::unique_ptr<QMessageBox> box = makeMessageBox(r);
    box->exec();
    QAbstractButton *clicked = box->clickedButton();
    // The role carries the answer, so it must match the one given in makeMessageBox. A reject
    // button, or no clicked button at all, falls through to the choice by button set below.
    switch (clicked ? box->buttonRole(clicked) : QMessageBox::InvalidRole) {
    case QMessageBox::YesRole: return MessageResult::Yes;
    case QMessageBox::NoRole: return MessageResult::No;
    case QMessageBox::AcceptRole: return MessageResult::Ok;
    default: break;
    }
    if (r.buttons == MessageButtons::OkCancel || r.buttons == MessageButtons::YesNoCancel)
        return MessageResult::Cancel;
    if (r.buttons == MessageButtons::YesNo)
        return MessageResult::No;
    return MessageResult::Ok;
}
} // namespace

QString shownWindowTitle(const QString &title)
{
    // The platform adds the program's display name, when it has one of its
    // own, to every window's title.
    const QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty() || name == QCoreApplication::applicationName() || title.endsWith(name))
        return title;
    return title.isEmpty() ? name : title + QStringLiteral(" \u2014 ") + name;
}

// A window manager cuts a title longer than its window: the box gets at
// least the title's width (as the title bar shows it) plus room for the
// title bar's icon and buttons.
void keepTitleVisible(QMessageBox &box)
{
    if (box.windowTitle().isEmpty())
        return;
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // A title 400 pixels wide in a font 16 pixels high asks for 400 + 64 + 48 = 512 pixels; on a
    // screen 600 pixels wide the limit below cuts that to 480.
    int width = fm.horizontalAdvance(shownWindowTitle(box.windowTitle())) + 4 * fm.height() + 48;
    if (const QScreen *screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() * 4 / 5);
    // QMessageBox takes its size from its grid layout, so the width is forced by a spacer of no
    // height in a new last row across all columns, not by a resize.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// The caller receives the old handler and can put it back later by passing it in again.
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

// The request keeps its default of one OK button, so the answer carries nothing and is dropped.
void showMessage(MessageIcon icon, const QString &title, const QString &text, QWidget *parent)
{
    MessageRequest r;
    r.icon = icon;
    r.title = title;
    r.text = text;
    r.parent = parent;
    showMessage(r);
}

std::unique_ptr<QMessageBox> makeMessageBox(const MessageRequest &r)
{
    auto box = std::make_unique<QMessageBox>(r.parent);
    box->setWindowTitle(r.title);
    box->setText(r.text);
    switch (r.icon) {
    case MessageIcon::Information: box->setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box->setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box->setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box->setIcon(QMessageBox::Question); break;
    }
    // Stays null for button sets without a "No"; defaultNo then has no effect.
    QAbstractButton *no = nullptr;
    switch (r.buttons) {
    case MessageButtons::Ok:
        box->addButton(QObject::tr("确定"), QMessageBox::AcceptRole);
        break;
    case MessageButtons::OkCancel:
        box->addButton(QObject::tr("确定"), QMessageBox::AcceptRole);
        box->addButton(QObject::tr("取消"), QMessageBox::RejectRole);
        break;
    case MessageButtons::YesNo:
        box->addButton(QObject::tr("是"), QMessageBox::YesRole);
        no = box->addButton(QObject::tr("否"), QMessageBox::NoRole);
        break;
    case MessageButtons::YesNoCancel:
        box->addButton(QObject::tr("是"), QMessageBox::YesRole);
        no = box->addButton(QObject::tr("否"), QMessageBox::NoRole);
        box->addButton(QObject::tr("取消"), QMessageBox::RejectRole);
        break;
    }
    if (r.defaultNo && no)
        box->setDefaultButton(qobject_cast<QPushButton *>(no));
    // Must come after the title is set, because a box with an empty title is left as it is.
    keepTitleVisible(*box);
    return box;
}

} // namespace tolvex
