#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/BaseEditors.h"
#include "masterdata/ui/MasterList.h"
#include "platform/dataset/DataSet.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QDialog>
#include <QLineEdit>

#include <functional>
#include <QTreeWidget>

using namespace tolvex;

namespace {

class MasterListWindow : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        registerMasterDataWindows();
        conn().exec(QStringLiteral(
            "INSERT INTO JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES "
            "('11110001', '001', '批发', '0', '11110001'), ('11110002', '002', '华东', '11110001', '1111000111110002'), "
            "('11110003', '003', '零售', '0', '11110003')"));
        conn().exec(QStringLiteral(
            "INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo) VALUES "
            "('1111000001', 'C01', '东方商场', '11110002'), ('1111000002', 'C02', '西湖超市', '11110001'), "
            "('1111000003', 'K03', '小店', '11110003'), ('1111000004', 'K04', '无类别', NULL)"));
    }

    static QStringList codes(DataSet *ds)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldIndex(QStringLiteral("ClientCode"))).toString();
        out.sort();
        return out;
    }
    static QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

} // namespace

TEST_F(MasterListWindow, TreeNodesListTheirSubtreeAndPresetNewRows)
{
    TfrmClientInfo list;
    list.show();
    QTreeWidget *tree = list.tvBaseType();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("客户类别"));
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"C01", "C02", "K03", "K04"}));

    emit tree->itemClicked(node(tree, QStringLiteral("批发")), 0);
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"C01", "C02"}));
    EXPECT_EQ(list.BTypeNoValue(), QStringLiteral("11110001"));
    // A refresh keeps the type's rows.
    list.WMRefreshData();
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"C01", "C02"}));

    // The quick query narrows within the fixed condition.
    list.toggleQuickQuery();
    list.edtQuickCode()->setText(QStringLiteral("k"));
    list.quickQueryClick();
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"K03", "K04"}));

    emit tree->itemClicked(root, 0);
    EXPECT_EQ(codes(list.dtsBaseData()).size(), 4);
    EXPECT_TRUE(list.BTypeNoValue().isEmpty());
}

namespace {

// The client list with its editor driven by the test.
class ScriptedClientList : public TfrmClientInfo
{
public:
    std::function<void(TfrmClientEdit &)> drive;
    int execDialog(QDialog &dialog) override
    {
        auto *editor = qobject_cast<TfrmClientEdit *>(&dialog);
        if (!editor || !editor->init())
            return QDialog::Rejected;
        if (drive)
            drive(*editor);
        if (editor->isInitialised())
            editor->done(QDialog::Rejected);
        return editor->result();
    }
};

} // namespace

TEST_F(MasterListWindow, ANewRowFromATypeNodeGetsThatType)
{
    ScriptedClientList list;
    list.show();
    emit list.tvBaseType()->itemClicked(node(list.tvBaseType(), QStringLiteral("零售")), 0);
    QString shownType;
    list.drive = [&](TfrmClientEdit &editor) {
        shownType = editor.findChild<QLineEdit *>(QStringLiteral("edtTypeName"))->text();
        editor.findChild<QLineEdit *>(QStringLiteral("edtClientName"))->setText(QStringLiteral("新店"));
        editor.suibtSaveClick();
    };
    list.bAddExecute();
    EXPECT_EQ(shownType, QStringLiteral("零售"));
    EXPECT_EQ(value(QStringLiteral("SELECT TypeNo FROM JBClient WHERE ClientName = '新店'")), QStringLiteral("11110003"));
    // The list heard of the save and shows the new client under its type.
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"0001", "K03"}));
}
