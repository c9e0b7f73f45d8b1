/*
 * Runs six type trees through one set of load, save and delete routines, driven by a spec per tree
 * that names its table and columns. A caller looks up a spec by kind, dialog class or table and
 * hands it on; names from the spec go into the statement text, while values are bound as
 * parameters. Both saves trim the record in place, settle the code, take the table's lock section
 * and only then test for a duplicate, in one transaction. A refusal comes back as a message with
 * or without a field to focus, a database failure as DbError.
 */
#include "masterdata/TypeTreeRules.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>

#include <array>

namespace tolvex {

namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks below, or their captions would not
// be found in the translation.
QString tr(const char *text) { return QCoreApplication::translate("TypeTree", text); }

// The order here is the order allTypeTrees returns, and the first entry is the fallback of
// typeTreeSpec. Captions are only marked for translation and stay in the source language. The two
// closing flags tell which optional columns exist: Memo and SysFlag, both only for the account
// subjects.
const std::array<TypeTreeSpec, 6> kTrees{{
    {TypeTreeKind::SupplierType, "TfrmSupplierType", QT_TRANSLATE_NOOP("TypeTree", "供应商类别"), "JBSupplierType",
     "SupplierTypeNo", "SupplierTypeCode", "SupplierTypeName", "TfrmSupplierTypeEdit",
     QT_TRANSLATE_NOOP("TypeTree", "供应商类别编辑"), false, false},
    {TypeTreeKind::ClientType, "TfrmClientTpye", QT_TRANSLATE_NOOP("TypeTree", "客户类别"), "JBClientType", "TypeNo",
     "TypeCode", "TypeName", "TfrmClientTypEdit", QT_TRANSLATE_NOOP("TypeTree", "客户类别编辑"), false, false},
    {TypeTreeKind::GoodsType, "TfrmGoodsType", QT_TRANSLATE_NOOP("TypeTree", "商品类别"), "JBGoodsType", "GoodsTypeNo",
     "GoodsTypeCode", "GoodsTypeName", "TfrmGoodsTypEdit", QT_TRANSLATE_NOOP("TypeTree", "商品类别编辑"), false, false},
    {TypeTreeKind::Department, "TfrmDepartMent", QT_TRANSLATE_NOOP("TypeTree", "部门资料"), "JBDepartMent",
     "DepartmentNo", "DepartmentCode", "DepartmentName", "TfrmDepartmentEdit",
     QT_TRANSLATE_NOOP("TypeTree", "部门编辑"), false, false},
    {TypeTreeKind::ExpenseType, "TfrmExpenseType", QT_TRANSLATE_NOOP("TypeTree", "费用/收入类别"), "JBExpenseType",
     "TypeNo", "TypeCode", "TypeName", "TfrmExpenseTypeEdit", QT_TRANSLATE_NOOP("TypeTree", "费用项目类别编辑"), false,
     false},
    {TypeTreeKind::AccountObj, "TfrmAccountObj", QT_TRANSLATE_NOOP("TypeTree", "会计科目"), "JBAccountObj", "TypeNo",
     "TypeCode", "TypeName", "TfrmAccountObjEdit", QT_TRANSLATE_NOOP("TypeTree", "会计科目编辑"), true, true},
}};

// For the ASCII table, field and class names only; the Chinese captions are not Latin-1 and would
// come out garbled.
QString S(const char *text) { return QString::fromLatin1(text); }

// Whether another row than `exceptKey` uses the code (case ignored by the column).
bool codeInUse(Connection &conn, const TypeTreeSpec &spec, const QString &code, const QString &exceptKey)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :Code").arg(S(spec.table), S(spec.codeField));
    QVariantMap params{{QStringLiteral("Code"), code}};
    // Without this exclusion a type saved with an unchanged code would collide with itself. A new
    // type passes an empty key and is tested against the whole table.
    if (!exceptKey.isEmpty()) {
        sql += QStringLiteral(" AND %1 <> :Key").arg(S(spec.keyField));
        params.insert(QStringLiteral("Key"), exceptKey);
    }
    const QVariant v = conn.scalar(sql + conn.dialect().limit(1), params);
    return v.isValid() && !v.isNull();
}

// Refuses a type without code or name: the message and the field to focus.
bool refuseEmpty(const TypeRecord &rec, TypeSaveResult &r)
{
    // The code is tested first, so with both fields empty only the code is reported. A filled
    // message is the sign of refusal, so the result must arrive with an empty one.
    if (rec.code.isEmpty()) {
        r.message = tr("编号不能为空！");
        r.focus = QStringLiteral("code");
    } else if (rec.name.isEmpty()) {
        r.message = tr("名称不能为空！");
        r.focus = QStringLiteral("name");
    }
    return !r.message.isEmpty();
}

} // namespace

const TypeTreeSpec &typeTreeSpec(TypeTreeKind kind)
{
    for (const TypeTreeSpec &s : kTrees) {
        if (s.kind == kind)
            return s;
    }
    // A kind without an entry gets the supplier types, since a reference cannot say that nothing
    // was found.
    return kTrees.front();
}

// The pointer leads into the static table and stays valid; an unknown name gives null, which the
// caller has to test.
const TypeTreeSpec *typeTreeSpecOfClass(const QString &className)
{
    for (const TypeTreeSpec &s : kTrees) {
        if (className.compare(S(s.className), Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

const TypeTreeSpec *typeTreeSpecOfTable(const QString &table)
{
    for (const TypeTreeSpec &s : kTrees) {
        if (table.compare(S(s.table), Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

QList<TypeTreeKind> allTypeTrees()
{
    QList<TypeTreeKind> out;
    for (const TypeTreeSpec &s : kTrees)
        out << s.kind;
    return out;
}

QString GetTypeAutoCode(Connection &conn, const QString &table, const QString &keyField, const QString &key)
{
    // The names come from the caller as free strings here, not from a spec, so they pass through
    // checkedIdentifier before entering the SQL.
    const QVariant v = conn.scalar(QStringLiteral("SELECT AutoCode FROM %1 WHERE %2 = :Key")
                                       .arg(checkedIdentifier(table), checkedIdentifier(keyField)),
                                   {{QStringLiteral("Key"), key}});
    // No row and a NULL path both end as an empty string. Trimming keeps padding out of the paths
    // built on this one.
    return v.isNull() ? QString() : v.toString().trimmed();
}

TypeSaveResult SaveNewType(Connection &conn, const TypeTreeSpec &spec, const QString &parentNo, TypeRecord &rec)
{
    TypeSaveResult r;
    // Trimming comes before the tests, so a code or name of blanks counts as empty.
    rec.code = rec.code.trimmed();
    rec.name = rec.name.trimmed();
    Transaction tx(conn);
    if (rec.code.isEmpty())
        rec.code = GetNextCode(conn, S(spec.table), S(spec.codeField), 3);
    if (refuseEmpty(rec, r))
        return r;
    // The code test and the key are taken in the numbering section, so two
    // operators adding at once cannot both pass the test.
    conn.lockSection(QStringLiteral("GetNewTableNo:") + S(spec.table).toLower());
    // The empty key means that no row is exempt from the test.
    if (codeInUse(conn, spec, rec.code, QString())) {
        r.message = tr("已存在该编号！");
        r.focus = QStringLiteral("code");
        return r;
    }
    const QString parent = parentNo.trimmed().isEmpty() ? QStringLiteral("0") : parentNo.trimmed();
    const QString key = GetNewTableNo(conn, S(spec.table), S(spec.keyField), 4);
    // The operator cannot cure this by changing a field, so it is raised instead of returned as a
    // refusal.
    if (key.isEmpty())
        throw DbError(tr("无法取得新的编号"));
    // No row is read for the top, so a top type's path is its own key. Under a parent with path
    // 010001, the new key 010003 is stored with the path 010001010003.
    const QString parentPath = parent == QLatin1String("0")
                                   ? QString()
                                   : GetTypeAutoCode(conn, S(spec.table), S(spec.keyField), parent);
    const QString columns = QStringLiteral("%1, %2, %3, ParentNo, AutoCode%4")
                                .arg(S(spec.keyField), S(spec.codeField), S(spec.nameField),
                                     spec.hasMemo ? QStringLiteral(", Memo") : QString());
    const QString values = QStringLiteral(":Key, :Code, :Name, :Parent, :Auto%1")
                               .arg(spec.hasMemo ? QStringLiteral(", :Memo") : QString());
    QVariantMap params{{QStringLiteral("Key"), key},
                       {QStringLiteral("Code"), rec.code},
                       {QStringLiteral("Name"), rec.name},
                       {QStringLiteral("Parent"), parent},
                       {QStringLiteral("Auto"), parentPath + key}};
    // Column list, value list and parameters must agree on Memo; the other five tables are written
    // without it.
    if (spec.hasMemo)
        params.insert(QStringLiteral("Memo"), rec.memo);
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(S(spec.table), columns, values), params);
    tx.commit();
    r.key = key;
    return r;
}

bool IsSystemType(Connection &conn, const TypeTreeSpec &spec, const QString &key)
{
    // Trees without the flag answer here, because the query would name a column their spec does
    // not claim.
    if (!spec.hasSysFlag)
        return false;
    const QVariant v = conn.scalar(QStringLiteral("SELECT SysFlag FROM %1 WHERE %2 = :Key")
                                       .arg(S(spec.table), S(spec.keyField)),
                                   {{QStringLiteral("Key"), key}});
    return v.isValid() && v.toInt() == 1;
}

// ParentNo and AutoCode are left alone, so the type keeps its place and the paths of its
// descendants stay valid.
TypeSaveResult SaveTypeChange(Connection &conn, const TypeTreeSpec &spec, const QString &key, TypeRecord &rec)
{
    TypeSaveResult r;
    rec.code = rec.code.trimmed();
    rec.name = rec.name.trimmed();
    Transaction tx(conn);
    // An emptied code gets the next one, as a new type does.
    if (rec.code.isEmpty())
        rec.code = GetNextCode(conn, S(spec.table), S(spec.codeField), 3);
    if (refuseEmpty(rec, r))
        return r;
    if (IsSystemType(conn, spec, key)) {
        r.message = tr("该科目系统默认,不能修改!");
        return r;
    }
    // This is the section SaveNewType uses for the table, so an insert and a change cannot both
    // pass the code test at once.
    conn.lockSection(QStringLiteral("GetNewTableNo:") + S(spec.table).toLower());
    if (codeInUse(conn, spec, rec.code, key)) {
        r.message = tr("已存在该编号！");
        r.focus = QStringLiteral("code");
        return r;
    }
    QVariantMap params{{QStringLiteral("Key"), key}, {QStringLiteral("Code"), rec.code}, {QStringLiteral("Name"), rec.name}};
    QString sets = QStringLiteral("%1 = :Code, %2 = :Name").arg(S(spec.codeField), S(spec.nameField));
    if (spec.hasMemo) {
        sets += QStringLiteral(", Memo = :Memo");
        params.insert(QStringLiteral("Memo"), rec.memo);
    }
    const int n = conn.execUpdate(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :Key").arg(S(spec.table), sets, S(spec.keyField)), params);
    // No row matched the key, for instance because the type was deleted while its editor was open.
    if (n != 1)
        throw DbError(tr("要保存的类别已不存在"));
    tx.commit();
    r.key = key;
    return r;
}

TypeDeleteResult DeleteType(Connection &conn, const TypeTreeSpec &spec, const QString &key, QString *reason)
{
    // Direct children are enough to look for: a type with deeper descendants has a child as well.
    const QVariant child = conn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE ParentNo = :Key").arg(S(spec.table))
                                           + conn.dialect().limit(1),
                                       {{QStringLiteral("Key"), key}});
    if (child.isValid() && !child.isNull())
        return TypeDeleteResult::HasChildren;
    if (IsSystemType(conn, spec, key))
        return TypeDeleteResult::SystemRow;
    // The two reads above lie outside the try, so their errors reach the caller, while a DbError
    // from the delete becomes InUse with its reason.
    try {
        Transaction tx(conn);
        const int n = conn.execUpdate(
            QStringLiteral("DELETE FROM %1 WHERE %2 = :Key").arg(S(spec.table), S(spec.keyField)),
            {{QStringLiteral("Key"), key}});
        tx.commit();
        return n == 0 ? TypeDeleteResult::Missing : TypeDeleteResult::Deleted;
    } catch (const DbError &e) {
        if (reason)
            *reason = e.reason();
        return TypeDeleteResult::InUse;
    }
}

QList<TNodeData> LoadTypeTree(Connection &conn, const TypeTreeSpec &spec)
{
    return ReadTypeTree(conn, S(spec.table), S(spec.keyField), S(spec.nameField), QStringLiteral("ParentNo"),
                        QStringLiteral("0"));
}

} // namespace tolvex
