#pragma once

// Answering the select dialogs of the base tables as a person does.

#include "masterdata/ui/TfrmSelect.h"
#include "platform/dataset/DataSet.h"
#include "tests/foundation/ModalScript.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace tolvex::test {

// Types the text into the dialog's search box, runs the search with Enter
// and presses "选择" on the first row found. False when the window is no
// select dialog or the search found nothing.
inline bool pickInSelectDialog(QWidget *dialog, const QString &search)
{
    auto *select = qobject_cast<TfrmSelect *>(dialog);
    if (!select)
        return false;
    // The window manager makes the modal window the active one.
    QApplication::setActiveWindow(dialog);
    QLineEdit *key = select->edtKey();
    key->setFocus();
    key->selectAll();
    QTest::keyClicks(key, search);
    QTest::keyClick(key, Qt::Key_Return);
    if (select->dtsSelect()->isEmpty())
        return false;
    return clickButton(dialog, "btSelect");
}

// Double-clicks the node of that name in a type tree opened as a picker
// (the tree "tvType"). False when the window has no such node.
inline bool pickInTypeTree(QWidget *dialog, const QString &name)
{
    auto *tree = dialog ? dialog->findChild<QTreeWidget *>(QStringLiteral("tvType")) : nullptr;
    if (!tree)
        return false;
    QApplication::setActiveWindow(dialog);
    const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    QTreeWidgetItem *node = found.first();
    for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        up->setExpanded(true);
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    return true;
}

} // namespace tolvex::test
