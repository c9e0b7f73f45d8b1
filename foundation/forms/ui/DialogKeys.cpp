/*
 * Lets Enter press the focused push button or carry the focus to the next usable control, working
 * from the application's focus widget rather than from the event's receiver.
 */
#include "foundation/forms/ui/DialogKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace tolvex {

bool dialogEnterKey(QWidget *dialog, QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QWidget *f = QApplication::focusWidget();
    if (!f || !dialog->isAncestorOf(f))
        return false;
    if (qobject_cast<QPlainTextEdit *>(f) || qobject_cast<QTextEdit *>(f) || qobject_cast<QAbstractItemView *>(f))
        return false;
    if (auto *b = qobject_cast<QPushButton *>(f)) {
        b->click();
        return true;
    }
    // Next enabled, visible control that takes the focus by Tab.
    QWidget *w = f;
    // The focus chain is a ring, so the walk ends back at the start; the bound only stops a chain
    // that never returns there.
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == f)
            break;
        if (w == dialog || !dialog->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        w->setFocus(Qt::TabFocusReason);
        break;
    }
    // Enter counts as used even when no other control could take the focus.
    return true;
}

} // namespace tolvex
