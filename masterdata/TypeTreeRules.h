#pragma once

#include "foundation/forms/BaseRecordRules.h"

#include <QList>
#include <QString>

namespace tolvex {

class Connection;

// The six type trees of the books and their rules, without widgets. Every
// type table has a key (organisation code + 4-digit serial), a code, a name,
// `ParentNo` ("0" at the top) and `AutoCode`, the path of keys from the top
// down; a subtree is the rows whose `AutoCode` starts with the node's.

enum class TypeTreeKind { SupplierType, ClientType, GoodsType, Department, ExpenseType, AccountObj };

struct TypeTreeSpec
{
    TypeTreeKind kind;
    const char *className;     // tree dialog class
    const char *caption;       // its caption and root node text (translated by the caller)
    const char *table;
    const char *keyField;
    const char *codeField;
    const char *nameField;
    const char *editorClass;
    const char *editorCaption;
    bool hasMemo;              // the account subjects' note
    bool hasSysFlag;           // rows the system created (account subjects)
};

const TypeTreeSpec &typeTreeSpec(TypeTreeKind kind);
// What a tree dialog class or a type table is made of (names compared ignoring case).
const TypeTreeSpec *typeTreeSpecOfClass(const QString &className);
const TypeTreeSpec *typeTreeSpecOfTable(const QString &table);
QList<TypeTreeKind> allTypeTrees();

// The `AutoCode` of the row whose key equals `key`; empty when none.
QString GetTypeAutoCode(Connection &conn, const QString &table, const QString &keyField, const QString &key);

// What a type editor saves.
struct TypeRecord
{
    QString code;
    QString name;
    QString memo;
};

// The outcome of a save: the key written, or the message that refused it
// (and the field to focus: "code" or "name").
struct TypeSaveResult
{
    QString key;
    QString message;
    QString focus;
    bool ok() const { return message.isEmpty(); }
};

// Adds a type under `parentNo` ("0" or empty for the top) in one serialised
// transaction: an empty code becomes the next three-digit code; a code in use
// (ignoring case) is refused with "已存在该编号！"; the key is the next one of
// width 4 and `AutoCode` the parent's path (read from the table) followed by
// the key. Returns the key written. `rec.code` gets the code written.
// Database errors propagate (DbError).
TypeSaveResult SaveNewType(Connection &conn, const TypeTreeSpec &spec, const QString &parentNo, TypeRecord &rec);

// Changes code, name (and note) of an existing type; a code another row
// uses is refused, and so is a system row ("该科目系统默认,不能修改!").
TypeSaveResult SaveTypeChange(Connection &conn, const TypeTreeSpec &spec, const QString &key, TypeRecord &rec);

enum class TypeDeleteResult { Deleted, HasChildren, InUse, SystemRow, Missing };
// Deletes one type: refused before any statement when it has children or
// is a system row; a type other rows refer to is refused by the database
// (`reason` gets its text).
TypeDeleteResult DeleteType(Connection &conn, const TypeTreeSpec &spec, const QString &key, QString *reason = nullptr);

// Whether a type is a system row (`SysFlag` 1) of a tree that has them.
bool IsSystemType(Connection &conn, const TypeTreeSpec &spec, const QString &key);

// The whole tree under the top (parent "0").
QList<TNodeData> LoadTypeTree(Connection &conn, const TypeTreeSpec &spec);

} // namespace tolvex
