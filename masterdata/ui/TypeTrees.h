/*
 * Defines six pairs of window classes, a tree and the editor it opens, from one macro. The classes
 * of a pair pass the same TypeTreeKind to typeTreeSpec and hand the result to their base class, so
 * the behaviour sits in TfrmTypeBase and TfrmTypeEdit. The tree's createEditor override is what
 * ties it to its own editor.
 */
#pragma once

#include "masterdata/ui/TfrmTypeBase.h"

namespace tolvex {

// The six type trees and their editors: each names only its table.
#define TOLVEX_TYPE_TREE(Tree, Editor, Kind)                                                         \
    class Editor : public TfrmTypeEdit                                                               \
    {                                                                                                \
    public:                                                                                          \
        explicit Editor(QWidget *parent = nullptr) : TfrmTypeEdit(typeTreeSpec(TypeTreeKind::Kind), parent) {} \
    };                                                                                               \
    class Tree : public TfrmTypeBase                                                                 \
    {                                                                                                \
    public:                                                                                          \
        explicit Tree(QWidget *parent = nullptr) : TfrmTypeBase(typeTreeSpec(TypeTreeKind::Kind), parent) {} \
                                                                                                     \
    protected:                                                                                       \
        TfrmTypeEdit *createEditor() override { return new Editor(this); }                           \
    };

// The arguments are the tree, its editor and the enumerator without TypeTreeKind::. The macro
// defines the editor first because the tree's inline createEditor constructs it. These classes
// carry no Q_OBJECT, so metaObject()->className() names a base class.
TOLVEX_TYPE_TREE(TfrmSupplierType, TfrmSupplierTypeEdit, SupplierType)
TOLVEX_TYPE_TREE(TfrmClientTpye, TfrmClientTypEdit, ClientType)
TOLVEX_TYPE_TREE(TfrmGoodsType, TfrmGoodsTypEdit, GoodsType)
TOLVEX_TYPE_TREE(TfrmDepartMent, TfrmDepartmentEdit, Department)
TOLVEX_TYPE_TREE(TfrmExpenseType, TfrmExpenseTypeEdit, ExpenseType)
TOLVEX_TYPE_TREE(TfrmAccountObj, TfrmAccountObjEdit, AccountObj)

#undef TOLVEX_TYPE_TREE

// Registers the six trees (opened from the main menu in maintenance mode).
void registerTypeTrees();

} // namespace tolvex
