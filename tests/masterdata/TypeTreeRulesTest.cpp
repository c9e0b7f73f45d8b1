/*
 * Checks the rule functions behind the type trees and the organisation row directly, without
 * opening a window. The tree tests add types through one helper that calls SaveNewType, then use
 * the returned keys as parents of later rows or as targets of SaveTypeChange and DeleteType.
 * Outcomes are read from the returned result and again from the table by SQL, so a right message
 * with a wrong row still fails. Several keys and codes are written out literally, which makes the
 * order of the inserts within a test matter. The organisation checks work on rows in memory.
 */
#include "masterdata/OrganRules.h"
#include "masterdata/TypeTreeRules.h"
#include "tests/masterdata/MasterDataFixture.h"

using namespace tolvex;

namespace {

class TypeTreeRules : public test::MasterDataDb
{
protected:
    QString add(TypeTreeKind kind, const QString &parent, const QString &code, const QString &name)
    {
        // The record is a named variable because a save may write into it: a code chosen for an
        // empty one comes back in it, as the supplier test shows.
        TypeRecord rec{code, name, QString()};
        const TypeSaveResult r = SaveNewType(conn(), typeTreeSpec(kind), parent, rec);
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value. A refused save is reported here and its key is still handed to the caller.
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.key;
    }
};

} // namespace

TEST_F(TypeTreeRules, KeysPathsAndCodesOfNewTypes)
{
    const TypeTreeSpec &goods = typeTreeSpec(TypeTreeKind::GoodsType);
    // A parent of "0" puts the type at the top level.
    const QString top = add(TypeTreeKind::GoodsType, QStringLiteral("0"), QString(), QStringLiteral("文具"));
    EXPECT_EQ(top, QStringLiteral("11110001"));
    const QString child = add(TypeTreeKind::GoodsType, top, QString(), QStringLiteral("笔"));
    // Numbers run through the whole table and not per parent: this type is the first under its
    // parent, yet it gets 11110002.
    EXPECT_EQ(child, QStringLiteral("11110002"));
    const QString grandChild = add(TypeTreeKind::GoodsType, child, QStringLiteral("X9"), QStringLiteral("铅笔"));

    EXPECT_EQ(GetTypeAutoCode(conn(), QStringLiteral("JBGoodsType"), QStringLiteral("GoodsTypeNo"), top), top);
    // The path is built from the keys from the top down, so the child's is 1111000111110002, and
    // the top type's path is just its own key.
    EXPECT_EQ(GetTypeAutoCode(conn(), QStringLiteral("JBGoodsType"), QStringLiteral("GoodsTypeNo"), child), top + child);
    EXPECT_EQ(GetTypeAutoCode(conn(), QStringLiteral("JBGoodsType"), QStringLiteral("GoodsTypeNo"), grandChild),
              top + child + grandChild);
    EXPECT_EQ(value(QStringLiteral("SELECT ParentNo FROM JBGoodsType WHERE GoodsTypeNo = :k"), {{"k", child}}), top);
    // Empty codes became the next three-digit codes; the typed one stays.
    EXPECT_EQ(value(QStringLiteral("SELECT GoodsTypeCode FROM JBGoodsType WHERE GoodsTypeNo = :k"), {{"k", top}}),
              QStringLiteral("001"));
    EXPECT_EQ(value(QStringLiteral("SELECT GoodsTypeCode FROM JBGoodsType WHERE GoodsTypeNo = :k"), {{"k", child}}),
              QStringLiteral("002"));
    // A key that no row has gives an empty path, not an error.
    EXPECT_EQ(GetTypeAutoCode(conn(), QStringLiteral("JBGoodsType"), QStringLiteral("GoodsTypeNo"), QStringLiteral("x")),
              QString());

    // The subtree of the top type is every row whose path starts with its own.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsType WHERE AutoCode LIKE :p"), {{"p", top + "%"}}), 3);

    const QList<TNodeData> tree = LoadTypeTree(conn(), goods);
    // Asserted, because first() on an empty list is undefined. One root with one child is the
    // chain of three types added above, read back as nested nodes.
    ASSERT_EQ(tree.size(), 1);
    ASSERT_EQ(tree.first().children.size(), 1);
    EXPECT_EQ(tree.first().children.first().children.first().Soncaption, QStringLiteral("铅笔"));
}

TEST_F(TypeTreeRules, CodesAreUniqueIgnoringCaseAlsoWhenChanged)
{
    const TypeTreeSpec &spec = typeTreeSpec(TypeTreeKind::SupplierType);
    // The parent is left empty here, and the save accepts that as it does "0".
    const QString a = add(TypeTreeKind::SupplierType, QString(), QStringLiteral("ab"), QStringLiteral("甲"));
    const QString b = add(TypeTreeKind::SupplierType, QString(), QStringLiteral("cd"), QStringLiteral("乙"));

    TypeRecord dup{QStringLiteral("AB"), QStringLiteral("丙"), QString()};
    TypeSaveResult r = SaveNewType(conn(), spec, QStringLiteral("0"), dup);
    EXPECT_EQ(r.message, QStringLiteral("已存在该编号！"));
    // A refused save hands back no key, so a caller can't go on with a row that was never written.
    EXPECT_TRUE(r.key.isEmpty());

    TypeRecord change{QStringLiteral("Ab"), QStringLiteral("乙"), QString()};
    // The check on a change looks at the other rows: "Ab" belongs to the first type, and case
    // makes no difference.
    r = SaveTypeChange(conn(), spec, b, change);
    EXPECT_EQ(r.message, QStringLiteral("已存在该编号！"));
    // A row keeps its own code (in another case) without a refusal.
    TypeRecord own{QStringLiteral("AB"), QStringLiteral("甲二"), QString()};
    r = SaveTypeChange(conn(), spec, a, own);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(value(QStringLiteral("SELECT SupplierTypeName FROM JBSupplierType WHERE SupplierTypeNo = :k"), {{"k", a}}),
              QStringLiteral("甲二"));

    // An emptied code on an existing type gets the next code.
    TypeRecord emptied{QStringLiteral("  "), QStringLiteral("乙"), QString()};
    r = SaveTypeChange(conn(), spec, b, emptied);
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    // The chosen code is written back into the caller's record. It is 001 although two types
    // exist, so codes made of letters don't move the numbering, and a code of blanks counts as
    // empty.
    EXPECT_EQ(emptied.code, QStringLiteral("001"));
    EXPECT_EQ(value(QStringLiteral("SELECT SupplierTypeCode FROM JBSupplierType WHERE SupplierTypeNo = :k"), {{"k", b}}),
              QStringLiteral("001"));

    // The code zz is free, so the blank name is the one thing left to refuse. The result also
    // names the field to focus.
    TypeRecord noName{QStringLiteral("zz"), QStringLiteral("  "), QString()};
    r = SaveNewType(conn(), spec, QStringLiteral("0"), noName);
    EXPECT_EQ(r.message, QStringLiteral("名称不能为空！"));
    EXPECT_EQ(r.focus, QStringLiteral("name"));
}

TEST_F(TypeTreeRules, DeleteRefusesParentsTypesInUseAndSystemSubjects)
{
    const TypeTreeSpec &spec = typeTreeSpec(TypeTreeKind::ClientType);
    const QString top = add(TypeTreeKind::ClientType, QString(), QString(), QStringLiteral("批发"));
    const QString child = add(TypeTreeKind::ClientType, top, QString(), QStringLiteral("华东"));
    // The client hangs on the child alone, so the two refusals below have different causes: the
    // parent has a child, the child has a client.
    conn().exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo) VALUES "
                               "('1111000001', 'C1', '客户', :t)"),
                {{"t", child}});
    EXPECT_EQ(DeleteType(conn(), spec, top), TypeDeleteResult::HasChildren);
    QString reason;
    EXPECT_EQ(DeleteType(conn(), spec, child, &reason), TypeDeleteResult::InUse);
    EXPECT_FALSE(reason.isEmpty());
    conn().exec(QStringLiteral("UPDATE JBClient SET TypeNo = NULL"));
    // The leaf goes first, because the parent is refused for as long as a child is left.
    EXPECT_EQ(DeleteType(conn(), spec, child), TypeDeleteResult::Deleted);
    EXPECT_EQ(DeleteType(conn(), spec, top), TypeDeleteResult::Deleted);

    const TypeTreeSpec &subjects = typeTreeSpec(TypeTreeKind::AccountObj);
    // This subject is not added by the test; it has to come with the database the fixture sets up.
    EXPECT_EQ(DeleteType(conn(), subjects, QStringLiteral("21120015")), TypeDeleteResult::SystemRow);
    TypeRecord rename{QStringLiteral("1001"), QStringLiteral("现钞"), QString()};
    EXPECT_EQ(SaveTypeChange(conn(), subjects, QStringLiteral("21120015"), rename).message,
              QStringLiteral("该科目系统默认,不能修改!"));
    // Subjects may be added under a system subject, with their note.
    TypeRecord sub{QString(), QStringLiteral("备用金"), QStringLiteral("零用现金")};
    const TypeSaveResult r = SaveNewType(conn(), subjects, QStringLiteral("21120014"), sub);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(value(QStringLiteral("SELECT Memo FROM JBAccountObj WHERE TypeNo = :k"), {{"k", r.key}}),
              QStringLiteral("零用现金"));
    // The path is the parent's key followed by the new one, so 21120014 is itself a top-level
    // subject.
    EXPECT_EQ(GetTypeAutoCode(conn(), QStringLiteral("JBAccountObj"), QStringLiteral("TypeNo"), r.key),
              QStringLiteral("21120014") + r.key);
}

TEST_F(TypeTreeRules, OrganisationCodeChecks)
{
    struct Case
    {
        const char *code;
        const char *message;
        // Set for 12a4 alone among these cases, so a caller has to look at this flag as well as at
        // the message.
        bool silent;
    };
    const Case cases[] = {
        {"1000", "", false},
        {"1999", "", false},
        {"0999", "机构标志第一位数不能为0 ！", false},
        {"2000", "机构标志不能大于1999！", false},
        {"123", "机构标志应为4位数！", false},
        {"12a4", "", true},
        {"", "机构标志不能为空", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        OrganRow row;
        row.OrganNO = QStringLiteral("001");
        row.OrganName = QStringLiteral("本店");
        row.OrganCode = QString::fromLatin1(c.code);
        const OrganCheck check = ValidateOrgan(row);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.silent, c.silent);
    }
    OrganRow noName;
    noName.OrganNO = QStringLiteral("001");
    // 1200 is a valid code, which leaves the missing name as the cause of the refusal.
    noName.OrganCode = QStringLiteral("1200");
    EXPECT_EQ(ValidateOrgan(noName).message, QStringLiteral("单位名称不能为空"));
}
