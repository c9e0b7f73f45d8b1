/*
 * Drives the type tree windows, their picker mode and the organisation dialog through their own
 * widgets and actions on a test database. A modal dialog holds up its caller until it closes, so a
 * test first gives a ModalScript the steps to run in that dialog and only then triggers the
 * action. Message boxes are collected by the fixture in messages, and replies to questions are
 * queued in answers. After an action the tests compare the tree nodes, the session fields and the
 * tables, because all three have to agree.
 */
#include "database/Schema.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/OrganRules.h"
#include "masterdata/ui/TfrmOrgan.h"
#include "masterdata/ui/TypeTrees.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace tolvex;

namespace {

class TypeTreeWindow : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        // Runs again for each test in the same process, so the registration has to bear being
        // repeated.
        registerMasterDataWindows();
    }
};

} // namespace

TEST_F(TypeTreeWindow, AddsChildrenWithTheKeysTheEditorWrote)
{
    TfrmGoodsType tree;
    ASSERT_TRUE(tree.init());
    QTreeWidgetItem *root = tree.rootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("商品类别"));

    test::ModalScript script;
    // The cast rests on the window name alone: static_cast checks nothing, so this name must
    // belong to a TfrmTypeEdit.
    script.then(QStringLiteral("frmGoodsTypEdit"), [](QWidget *w) {
        auto *e = static_cast<TfrmTypeEdit *>(w);
        e->edtName()->setText(QStringLiteral("饮料"));
        e->btSaveClick();
    });
    // Serves the second add. One step saves twice, because the refused save leaves the same editor
    // open and the add has not returned yet.
    script.then(QStringLiteral("frmGoodsTypEdit"), [](QWidget *w) {
        auto *e = static_cast<TfrmTypeEdit *>(w);
        e->edtCode()->setText(QStringLiteral("001")); // the first type took 001
        e->edtName()->setText(QStringLiteral("果汁"));
        e->btSaveClick();
        EXPECT_TRUE(e->isVisible()); // refused: the editor stays open
        e->edtCode()->setText(QStringLiteral("J1"));
        e->btSaveClick();
    });
    // The new type goes under the current node, so the selection is set before each add: first the
    // root, then the type just made.
    tree.tvType()->setCurrentItem(root);
    tree.bAddExecute();
    // Asserted, because child(0) gives a null pointer when there is no child, and the next steps
    // use it.
    ASSERT_EQ(root->childCount(), 1);
    QTreeWidgetItem *drinks = root->child(0);
    tree.tvType()->setCurrentItem(drinks);
    tree.bAddExecute();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("已存在该编号！")));
    ASSERT_EQ(drinks->childCount(), 1);
    // The nodes carry the keys written, not a guess of the next number.
    EXPECT_EQ(drinks->data(0, Qt::UserRole + 1).toString(), QStringLiteral("11110001"));
    EXPECT_EQ(drinks->child(0)->data(0, Qt::UserRole + 1).toString(), QStringLiteral("11110002"));
    EXPECT_EQ(drinks->child(0)->data(0, Qt::UserRole + 3).toString(), QStringLiteral("1111000111110002"));

    // Maintenance mode: a double click chooses nothing.
    tree.tvType()->setCurrentItem(drinks);
    tree.ReturnSelectedType();
    EXPECT_TRUE(tree.ReturnTypeNo.isEmpty());
}

TEST_F(TypeTreeWindow, PickerChoosesATypeButNotTheRoot)
{
    // Written past the save rules, so the parent and the path are filled by hand: a top-level row
    // has parent 0 and its own key as its path.
    conn().exec(QStringLiteral("INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, "
                               "AutoCode) VALUES ('11110001', '001', '销售部', '0', '11110001')"));
    TfrmDepartMent tree;
    tree.setPickerMode(true);
    test::ModalScript script;
    // The choices are made inside the step because exec() returns only once the window has closed.
    script.then(QStringLiteral("frmDepartMent"), [&](QWidget *) {
        tree.tvType()->setCurrentItem(tree.rootNode());
        tree.ReturnSelectedType();
        // Choosing the root is ignored and the window stays open; the choice of a real type below
        // is what ends exec().
        EXPECT_TRUE(tree.isVisible());
        tree.tvType()->setCurrentItem(tree.findNode(QStringLiteral("11110001")));
        tree.ReturnSelectedType();
    });
    tree.exec();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(tree.ReturnTypeNo, QStringLiteral("11110001"));
    EXPECT_EQ(tree.ReturnTypeName, QStringLiteral("销售部"));
    // The choice is left in two places, the window's own Return fields and the session.
    EXPECT_EQ(session().SelectedTypeNo, QStringLiteral("11110001"));

    // A new tree forgets the last choice; closing it chooses nothing.
    TfrmDepartMent again;
    again.setPickerMode(true);
    EXPECT_TRUE(session().SelectedTypeNo.isEmpty());
    // Without this step nothing would close the second window and its exec() would not return.
    test::ModalScript close;
    close.then(QStringLiteral("frmDepartMent"), [&](QWidget *) { again.close(); });
    again.exec();
    EXPECT_TRUE(again.ReturnTypeNo.isEmpty());
}

TEST_F(TypeTreeWindow, DeleteAsksAndRefusesParentsAndTypesInUse)
{
    // Three nodes for three outcomes: the first has a child, the third is used by a client, and
    // the second has neither and can go.
    conn().exec(QStringLiteral(
        "INSERT INTO JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES "
        "('11110001', '001', '批发', '0', '11110001'), ('11110002', '002', '华东', '11110001', '1111000111110002'), "
        "('11110003', '003', '零售', '0', '11110003')"));
    conn().exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo) VALUES "
                               "('1111000001', 'C1', '甲', '11110003')"));
    TfrmClientTpye tree;
    ASSERT_TRUE(tree.init());
    tree.tvType()->setCurrentItem(tree.findNode(QStringLiteral("11110001")));
    tree.bDeleteOrderExecute();
    EXPECT_EQ(messages.last().text, QStringLiteral("该结点包含下级子结点,不能删除！ "));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    tree.tvType()->setCurrentItem(tree.findNode(QStringLiteral("11110003")));
    tree.bDeleteOrderExecute();
    // Only the start is compared, which leaves the text after it free to vary.
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("该结点已产生业务关系,不能删除！ ")));
    EXPECT_NE(tree.findNode(QStringLiteral("11110003")), nullptr);
    // One No is queued, so the question for the free node is declined and all three rows stay.
    answers << MessageResult::No;
    tree.tvType()->setCurrentItem(tree.findNode(QStringLiteral("11110002")));
    tree.bDeleteOrderExecute();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBClientType")), 3);
    tree.tvType()->setCurrentItem(tree.findNode(QStringLiteral("11110002")));
    // No reply is queued this time and the row goes, so the fixture answers such a question with
    // consent. The node has to leave the tree along with the row.
    tree.bDeleteOrderExecute();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBClientType")), 2);
    EXPECT_EQ(tree.findNode(QStringLiteral("11110002")), nullptr);
}

TEST_F(TypeTreeWindow, AddingNeedsTheOrganisationCode)
{
    session().strOrgDptNo.clear();
    TfrmSupplierType tree;
    ASSERT_TRUE(tree.init());
    // No script is prepared, because the refusal has to come before an editor opens. The list must
    // hold this one message and nothing else.
    tree.bAddExecute();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("请在本单位信息中设置机构标志")});
}

namespace {

// The organisation dialog on a catalogue of the test's own.
class TestOrgan : public TfrmOrgan
{
public:
    // Keeps a reference and not a copy, so the catalogue connection has to outlive the dialog. The
    // test declares its catalogue database first for that.
    explicit TestOrgan(Connection &catalogue) : m_catalogue(catalogue) {}
    Connection &catalogue() override { return m_catalogue; }

private:
    Connection &m_catalogue;
};

} // namespace

TEST_F(TypeTreeWindow, OrganisationSavesRowAndCatalogueAndFreezesTheCodeOnceBillsExist)
{
    test::ScratchDatabase catalogue(QStringLiteral("catalog"));
    // The statements are made for the dialect of the connection, so the same test runs on either
    // kind of server.
    for (const QString &statement : database::catalogueDdl(catalogue.conn().dialect()))
        catalogue.conn().exec(statement);
    catalogue.conn().exec(QStringLiteral("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, OrgDptNo) "
                                         "VALUES (7, '本店', 'shop', '1111')"));
    // Leaves the row inserted next as the only one, which lets the queries below do without a
    // WHERE.
    conn().exec(QStringLiteral("DELETE FROM JBOrgan"));
    conn().exec(QStringLiteral("INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) VALUES ('001', '1111', 'Velko')"));
    // The save finds its catalogue row by this number; it has to match the AccountNo inserted
    // above.
    session().intCurAccountNo = 7;

    TestOrgan organ(catalogue.conn());
    ASSERT_TRUE(organ.init());
    EXPECT_FALSE(organ.edit(QStringLiteral("OrganCode"))->isReadOnly());
    organ.edit(QStringLiteral("OrganCode"))->setText(QStringLiteral("2000"));
    organ.btOkClick();
    EXPECT_EQ(messages.last().text, QStringLiteral("机构标志不能大于1999！"));
    organ.edit(QStringLiteral("OrganCode"))->setText(QStringLiteral("1200"));
    organ.edit(QStringLiteral("OrganName"))->setText(QStringLiteral("新店"));
    organ.btOkClick();
    EXPECT_EQ(value(QStringLiteral("SELECT OrganCode FROM JBOrgan")), QStringLiteral("1200"));
    EXPECT_EQ(value(QStringLiteral("SELECT OrganName FROM JBOrgan")), QStringLiteral("新店"));
    EXPECT_EQ(catalogue.conn().scalar(QStringLiteral("SELECT OrgDptNo FROM AccountInfo WHERE AccountNo = 7")).toString(),
              QStringLiteral("1200"));
    // One save carries the code to three places: the JBOrgan row, the catalogue's AccountInfo row
    // and the session. If one were left behind, they would disagree about the code.
    EXPECT_EQ(session().strOrgDptNo, QStringLiteral("1200"));

    // Business data freezes the code, in the dialog and in the save.
    conn().exec(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('1', 'S', 'S')"));
    conn().exec(QStringLiteral("INSERT INTO JHOrder (OrderNo, SupplierNo) VALUES ('JH0001', '1')"));
    EXPECT_TRUE(CheckUsedFlag(conn()));
    // A second dialog, so that its init() meets the order that now exists; the first one was
    // initialised before it.
    TestOrgan frozen(catalogue.conn());
    ASSERT_TRUE(frozen.init());
    EXPECT_TRUE(frozen.edit(QStringLiteral("OrganCode"))->isReadOnly());
    OrganRow row = ReadOrgan(conn());
    row.OrganCode = QStringLiteral("1300");
    // Calls the save directly, past the read-only field, so the refusal can't depend on the
    // dialog.
    EXPECT_THROW(SaveOrgan(conn(), catalogue.conn(), 7, row.OrganNO, row), DbError);
    // The refusal leaves both databases at 1200; a save that had changed just one would show here
    // or in the next check.
    EXPECT_EQ(value(QStringLiteral("SELECT OrganCode FROM JBOrgan")), QStringLiteral("1200"));
    EXPECT_EQ(catalogue.conn().scalar(QStringLiteral("SELECT OrgDptNo FROM AccountInfo WHERE AccountNo = 7")).toString(),
              QStringLiteral("1200"));
    conn().exec(QStringLiteral("DELETE FROM JHOrder"));
}
