#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <initializer_list>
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

// A dialog's row of buttons, kept to the right edge.
inline QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace tolvex::dialogs
