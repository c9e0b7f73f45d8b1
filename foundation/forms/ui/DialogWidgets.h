#pragma once

#include <QPushButton>
#include <QString>

namespace tolvex::dialogs {

// A push button of a dialog page, named for tests and key handling; never the
// page's automatic default (Enter moves between boxes).
inline QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace tolvex::dialogs
