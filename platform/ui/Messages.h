#pragma once

#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace tolvex {

// Every message box of the suite goes through here, so that tests and
// windowless runs can record what the user would have been told.
enum class MessageIcon { Information, Warning, Critical, Question };

enum class MessageButtons { Ok, YesNo, OkCancel, YesNoCancel };

enum class MessageResult { Ok, Yes, No, Cancel };

struct MessageRequest
{
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    QString title;
    QString text;
    QWidget *parent = nullptr;
    bool defaultNo = false; // question boxes: "No" is the default button
};

using MessageHandler = std::function<MessageResult(const MessageRequest &)>;

// Installs a handler; returns the previous one. An empty handler restores the
// default, which shows a modal box when a GUI application runs and otherwise
// writes the text to the log and answers Ok/Yes.
MessageHandler setMessageHandler(MessageHandler handler);
MessageResult showMessage(const MessageRequest &request);
// A box with one OK button.
void showMessage(MessageIcon icon, const QString &title, const QString &text, QWidget *parent = nullptr);

// The box the default handler shows for a request, not yet shown: wide enough
// for its whole title even when its text is short.
std::unique_ptr<QMessageBox> makeMessageBox(const MessageRequest &request);
// Makes a box wide enough for its whole title as the title bar shows it
// (with the program's display name the platform adds); every box of both
// programs goes through it.
void keepTitleVisible(QMessageBox &box);
// A window title as the title bar shows it.
QString shownWindowTitle(const QString &title);

} // namespace tolvex
