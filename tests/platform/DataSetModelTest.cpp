/*
 * Checks a table model over a data set in both directions: changes in the set must reach the
 * model's rows, columns and signals, and edits or moves made through the model must reach the set.
 * The fixture opens a set of three rows and five fields, one hidden and one read-only, puts the
 * model on top and collects the error texts it reports. Signal spies count the notices, since a
 * full reset makes attached views lose their selection where a small row change does not. Rows and
 * columns of the model count from 0, while recNo() counts from 1.
 */
#include "platform/dataset/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hidden first field makes column and field numbers differ: field 1 is shown in column
        // 0.
        DataFieldDef no;
        no.name = QStringLiteral("GoodsNo");
        no.visible = false;
        ds.addField(no);
        DataFieldDef code;
        code.name = QStringLiteral("GoodsCode");
        code.displayLabel = QStringLiteral("商品编号");
        ds.addField(code);
        DataFieldDef name;
        name.name = QStringLiteral("GoodsName");
        name.readOnly = true;
        ds.addField(name);
        ds.addField(QStringLiteral("Quantity"), DataFieldType::Decimal);
        ds.addField(QStringLiteral("OrderDate"), DataFieldType::Date);
        ds.createDataSet();
        for (int i = 1; i <= 3; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("GoodsNo"), QStringLiteral("N%1").arg(i));
            ds.setValue(QStringLiteral("GoodsCode"), QStringLiteral("C%1").arg(i));
            // The read-only mark does not stop writes made by code; it is the model that refuses
            // edits in this column.
            ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("Name %1").arg(i));
            ds.setValue(QStringLiteral("Quantity"), i * 1.5);
            ds.setValue(QStringLiteral("OrderDate"), QDate(2024, 1, i));
            ds.post();
        }
        ds.first();
        model = std::make_unique<DataSetModel>(&ds);
        // Watches the model's signals while a test runs; in Fatal mode an inconsistent insertion
        // or removal ends the program instead of failing one expectation.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QObject::connect(model.get(), &DataSetModel::errorOccurred,
                         [this](const QString &text) { messages << text; });
    }

    QString cell(int row, int column) const { return model->data(model->index(row, column)).toString(); }

    // Members are destroyed in reverse order, so the model goes before the set it was given a
    // pointer to, and the tester before the model it watches. Keep the set first.
    DataSet ds;
    std::unique_ptr<DataSetModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList messages;
};

} // namespace

TEST_F(ModelTest, ShowsVisibleFieldsWithTheirLabels)
{
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("商品编号"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("GoodsName"));
    EXPECT_EQ(model->fieldOfColumn(0), 1);
    EXPECT_EQ(model->columnOf(QStringLiteral("goodsno")), -1);
    EXPECT_EQ(model->columnOf(QStringLiteral("quantity")), 2);
    EXPECT_EQ(cell(1, 0), QStringLiteral("C2"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("3"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("2024-01-03"));
    // The edit role hands out the date itself, the display role a text made from it.
    EXPECT_EQ(model->data(model->index(2, 3), Qt::EditRole), QVariant(QDate(2024, 1, 3)));
    EXPECT_EQ(model->data(model->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    model->setReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);

    // Changing a label or hiding a field rebuilds the columns.
    ds.field(QStringLiteral("GoodsNo")).setVisible(true);
    // GoodsNo takes column 0, which pushes GoodsName from column 1 to 2.
    EXPECT_EQ(model->columnCount(), 5);
    ds.field(QStringLiteral("GoodsName")).setDisplayLabel(QStringLiteral("商品名称"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("商品名称"));
}

TEST_F(ModelTest, EditsGoToTheRowAndMovingOnPosts)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy current(model.get(), &DataSetModel::currentRowChanged);

    // The set stands on record 1, so the write first moves it to record 2, which gives the single
    // currentRowChanged, and then starts an edit there.
    EXPECT_TRUE(model->setData(model->index(1, 0), QStringLiteral("X2")));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex(), model->index(1, 0));
    EXPECT_EQ(current.count(), 1);

    // Read-only cells refuse; an unchanged value writes nothing.
    EXPECT_FALSE(model->setData(model->index(1, 1), QStringLiteral("x")));
    // 3.0 equals the stored 3, so the call succeeds without another dataChanged.
    EXPECT_TRUE(model->setData(model->index(1, 2), QStringLiteral("3.0")));
    EXPECT_EQ(changed.count(), 1);

    // A view moving to another row posts the edit.
    model->setCurrentRow(2);
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.valueAt(1, 1).toString(), QStringLiteral("X2"));

    // A value the field cannot take is reported and refused.
    EXPECT_FALSE(model->setData(model->index(0, 2), QStringLiteral("abc")));
    // The set's exception does not leave setData(): the caller gets false and the text arrives
    // through errorOccurred.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(resets.count(), 0);

    // submit() posts, revert() cancels.
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("Y")));
    model->revert();
    EXPECT_EQ(cell(0, 0), QStringLiteral("C1"));
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("Y")));
    EXPECT_TRUE(model->submit());
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(ModelTest, FollowsRowsInsertedAndRemovedWithoutReset)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    ds.moveTo(2);
    ds.insert();
    EXPECT_EQ(model->rowCount(), 4);
    ds.setValue(QStringLiteral("GoodsCode"), QStringLiteral("new"));
    ds.post();
    EXPECT_EQ(cell(1, 0), QStringLiteral("new"));
    ds.append();
    ds.cancel();
    ds.first();
    ds.deleteRow();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(cell(0, 0), QStringLiteral("new"));
    // insert() and append() give the two insertions, cancel() of the appended row and deleteRow()
    // the two removals.
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(resets.count(), 0);

    // A filter, a sort or controls disabled around bulk work reset once.
    ds.setFilter(QStringLiteral("GoodsCode LIKE 'C%'"));
    ds.setFiltered(true);
    EXPECT_EQ(model->rowCount(), 2);
    // Setting the filter text while filtering was off caused no reset; switching it on caused this
    // one.
    EXPECT_EQ(resets.count(), 1);
    {
        DataSet::ControlsDisabler off(ds);
        for (int i = 0; i < 10; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("GoodsCode"), QStringLiteral("C-%1").arg(i));
            ds.post();
        }
    }
    // The ten appended rows are announced by one reset when the block ends. Their codes start with
    // C, so the filter keeps them: 2 + 10 = 12.
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model->rowCount(), 12);
    ds.close();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ModelTest, KeepsTheViewAndTheSetOnTheSameRow)
{
    QItemSelectionModel selection(model.get());
    model->attachSelectionModel(&selection);
    EXPECT_EQ(selection.currentIndex().row(), 0);

    ds.last();
    EXPECT_EQ(selection.currentIndex().row(), 2);
    EXPECT_TRUE(selection.isRowSelected(2, QModelIndex()));

    // The set follows the view's row, and the view keeps the column it chose.
    selection.setCurrentIndex(model->index(1, 2), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(selection.currentIndex().column(), 2);

    // A refused post keeps the set where it is and puts the view back.
    ds.setHandler(DataSet::Event::BeforePost, [](DataSet &) { throw DataSetError(QStringLiteral("不行")); });
    ds.setValue(QStringLiteral("GoodsCode"), QStringLiteral("Z"));
    // Leaving record 2 would post its edit. The handler throws, so the set stays and the
    // selection, already on row 0, has to be moved back to row 1.
    selection.setCurrentIndex(model->index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(selection.currentIndex().row(), 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("不行")});
    ds.setHandler(DataSet::Event::BeforePost, {});

    // Leaving an untouched new row drops it and the view lands on a real row.
    ds.cancel();
    ds.append();
    EXPECT_EQ(selection.currentIndex().row(), 3);
    selection.setCurrentIndex(model->index(0, 0), QItemSelectionModel::ClearAndSelect);
    // The appended row at index 3 had no values written, so moving off it removes it and the count
    // returns to 3.
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(selection.currentIndex().row(), 0);
}
