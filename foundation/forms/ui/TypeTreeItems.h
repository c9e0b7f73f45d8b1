#pragma once

#include "foundation/forms/BaseRecordRules.h"

#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

namespace tolvex {

// A type tree on screen: each item carries its node's key, parent key and
// hierarchical code in these roles of column 0, its name as text.
inline constexpr int SonIdRole = Qt::UserRole + 1;
inline constexpr int ParentIdRole = Qt::UserRole + 2;
inline constexpr int AutoValueRole = Qt::UserRole + 3;

// Adds the nodes and their children below `parent`, or at the top of `tree`.
void addTypeTreeItems(QTreeWidgetItem *parent, const QList<TNodeData> &nodes);
void addTypeTreeItems(QTreeWidget *tree, const QList<TNodeData> &nodes);
// The node an item shows (without its children).
TNodeData typeNodeOf(const QTreeWidgetItem *item);

} // namespace tolvex
