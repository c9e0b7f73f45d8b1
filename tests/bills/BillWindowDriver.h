#pragma once

// Driving a bill window as a person does: keys where the focus is, typing
// into header boxes and grid cells, and the modal pickers the actions open.

#include "bills/ui/TfrmRootOrder.h"
#include "platform/db/Connection.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "tests/foundation/ModalScript.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace tolvex::test {

// Shows a new window of the class, active as a person would have it.
template <typename W>
W *openBillWindow()
{
    auto *w = new W;
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return w;
}

// Types a text into a box and presses Enter.
inline void typeInto(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A hot key pressed where the focus is. When the focus is outside the window
// the key goes to the window itself, where a bill's shortcuts do not reach
// it: a lost focus fails the case instead of being mended here.
inline void pressKey(TfrmRootOrder *w, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWidget *f = QApplication::focusWidget();
    QTest::keyClick(f && w->isAncestorOf(f) ? f : static_cast<QWidget *>(w), key, mods);
}

// A hot key pressed with the focus in the window (on the grid when it is
// not inside the window yet).
inline void hotKey(TfrmRootOrder *w, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWidget *f = QApplication::focusWidget();
    if (!f || !w->isAncestorOf(f))
        w->dbgDetail()->view()->setFocus();
    pressKey(w, key, mods);
}

// Starts typing into a cell of a data grid: the first key opens the cell's
// editor, which takes the rest. Returns the editor (nullptr when none opened).
inline QWidget *typeIntoGridCell(DataGrid *grid, int row, const char *field, const QString &text)
{
    QTableView *view = grid->view();
    const int column = grid->modelColumn(QString::fromLatin1(field));
    EXPECT_GE(column, 0) << field;
    if (column < 0)
        return nullptr;
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, column));
    bool latin = true;
    for (QChar c : text)
        latin = latin && c.unicode() < 0x80;
    // Chinese comes as an input method commits it: into the opened editor at once.
    QTest::keyClick(view, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    EXPECT_NE(editor, view) << "no editor opened";
    EXPECT_NE(editor, nullptr) << "opening the editor left no focus";
    if (editor == view || !editor)
        return nullptr;
    EXPECT_TRUE(grid->isAncestorOf(editor)) << "the keys went outside the grid";
    if (!grid->isAncestorOf(editor))
        return nullptr;
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
    if (latin) {
        QTest::keyClicks(editor, text);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->insert(text);
    } else {
        ADD_FAILURE() << "the editor takes no text";
        return nullptr;
    }
    return editor;
}

// The same into a cell of a bill's lines.
inline QWidget *typeIntoCell(TfrmRootOrder *w, int row, const char *field, const QString &text)
{
    return typeIntoGridCell(w->dbgDetail(), row, field, text);
}

// Types a value into a cell of a data grid and presses Enter.
inline void typeGridCell(DataGrid *grid, int row, const char *field, const QString &text)
{
    if (QWidget *editor = typeIntoGridCell(grid, row, field, text)) {
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
}

// A double click on a cell of a data grid (a row of the data set).
inline void doubleClickGridCell(DataGrid *grid, int row, const char *field)
{
    QTableView *view = grid->view();
    const int column = grid->modelColumn(QString::fromLatin1(field));
    ASSERT_GE(column, 0) << field;
    const QRect cell = view->visualRect(view->model()->index(grid->viewRow(row), column));
    ASSERT_TRUE(cell.isValid()) << "the cell is not on screen";
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

// Ticks rows of a data grid (rows of the data set) in the order given: a
// click on the field's cell of the first, Ctrl and a click on the others.
inline void tickGridRows(DataGrid *grid, const QList<int> &rows, const char *field)
{
    bool first = true;
    QTableView *view = grid->view();
    const int column = grid->modelColumn(QString::fromLatin1(field));
    ASSERT_GE(column, 0) << field;
    for (int row : rows) {
        const QModelIndex index = view->model()->index(grid->viewRow(row), column);
        view->scrollTo(index);
        const QRect cell = view->visualRect(index);
        ASSERT_TRUE(cell.isValid()) << "row " << row << " is not on screen";
        // The first click chooses its row alone, the others add theirs.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier, cell.center());
        first = false;
    }
}

// Types a value into a cell of the lines and presses Enter.
inline void typeCell(TfrmRootOrder *w, int row, const char *field, const QString &text)
{
    typeGridCell(w->dbgDetail(), row, field, text);
}

// Writes a stored, unaudited bill of the window's kind dated today, with the
// fixture's partner and store where the master has them.
inline void insertStoredBill(Connection &conn, const bills::BillDescriptor &d, const QString &orderNo)
{
    DataSet m;
    m.open(conn, QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(d.masterTable));
    QStringList columns{QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("Operator")};
    QVariantMap values{{QStringLiteral("OrderNo"), orderNo},
                       {QStringLiteral("OrderDate"), QDate::currentDate()},
                       {QStringLiteral("Operator"), QStringLiteral("系统管理员")}};
    const std::pair<const char *, const char *> optional[] = {
        {"CheckFlag", "0"},     {"SupplierNo", "S1"}, {"SupplierName", "供应商甲"}, {"ClientNo", "C1"},
        {"ClientName", "客户甲"}, {"StoreNo", "K1"},    {"StoreName", "主仓库"},     {"Amount", "0"}};
    for (const auto &[column, value] : optional) {
        const QString c = QString::fromUtf8(column);
        if (m.hasField(c)) {
            columns << c;
            values.insert(c, QString::fromUtf8(value));
        }
    }
    QStringList marks;
    for (const QString &c : columns)
        marks << QLatin1Char(':') + c;
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.masterTable, columns.join(QLatin1Char(',')),
                                                                    marks.join(QLatin1Char(','))),
              values);
}

// What the window manager does when a modal window closes: the window below
// it is active again (the test platform leaves no window active).
inline void reactivate(QWidget *w)
{
    QApplication::setActiveWindow(w->window());
    QApplication::processEvents();
}

// Fires a window action that opens a modal window and lets `step` act on
// that window (by its object name). False when the window never came.
inline bool answerModal(QAction *action, const QString &modalObject, std::function<void(QWidget *)> step)
{
    ModalScript script(5000);
    script.then(modalObject, std::move(step));
    action->trigger();
    QApplication::processEvents();
    if (auto *w = qobject_cast<QWidget *>(action->parent()))
        reactivate(w);
    return script.finished() && !script.gaveUp();
}

// The same for a picker: `pick` chooses its current (first) row with
// "选择", otherwise Esc closes it.
inline bool answerPicker(QAction *action, const QString &pickerObject, bool pick)
{
    return answerModal(action, pickerObject, [pick](QWidget *dialog) {
        if (pick)
            clickButton(dialog, "btSelect");
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

} // namespace tolvex::test
