/*
 * Copies type nodes into tree items and reads them back, with the keys stored under item roles.
 */
#include "foundation/forms/ui/TypeTreeItems.h"

#include <QTreeWidget>

namespace tolvex {

namespace {
void fillItem(QTreeWidgetItem *item, const TNodeData &n)
{
    item->setText(0, n.Soncaption);
    item->setData(0, SonIdRole, n.SonID);
    item->setData(0, ParentIdRole, n.ParentID);
    item->setData(0, AutoValueRole, n.AutoValue);
    // fillItem() and addTypeTreeItems() call each other once per level; a node without children
    // ends the descent.
    addTypeTreeItems(item, n.children);
}
} // namespace

void addTypeTreeItems(QTreeWidgetItem *parent, const QList<TNodeData> &nodes)
{
    // Constructing an item with its parent appends it there and hands over ownership, so sibling
    // order follows the list.
    for (const TNodeData &n : nodes)
        fillItem(new QTreeWidgetItem(parent), n);
}

void addTypeTreeItems(QTreeWidget *tree, const QList<TNodeData> &nodes)
{
    for (const TNodeData &n : nodes)
        fillItem(new QTreeWidgetItem(tree), n);
}

TNodeData typeNodeOf(const QTreeWidgetItem *item)
{
    TNodeData n;
    n.SonID = item->data(0, SonIdRole).toString();
    n.ParentID = item->data(0, ParentIdRole).toString();
    n.AutoValue = item->data(0, AutoValueRole).toString();
    n.Soncaption = item->text(0);
    return n;
}

} // namespace tolvex
