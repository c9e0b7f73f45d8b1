#pragma once

#include <QString>

class QWidget;

namespace tolvex {

// The three message boxes of the back office: modal, information icon, one OK
// button, the text as passed.
void ShowErrorMsg(const QString &text, QWidget *parent = nullptr); // title "错误！"
void ShowHintMsg(const QString &text, QWidget *parent = nullptr);  // title "提示！"
void ShowWarnMsg(const QString &text, QWidget *parent = nullptr);  // title "警告！"
// A question box titled "询问" with Yes and No; true when Yes was chosen.
bool AskYesNo(const QString &text, QWidget *parent = nullptr);
// The same under another title.
bool AskYesNo(const QString &text, const QString &title, QWidget *parent = nullptr);

} // namespace tolvex
