/*
 * Connects the grids of a root window with the column sets stored under a module key (dataNo).
 * initDbGrid() turns stored rows into grid columns, SaveGridColumns() writes the on-screen layout
 * back, and EditGridColumns() opens the column dialog; AddGridColumnsMenu() puts these last two on
 * a grid's right-click menu. primeGridColumns() leaves rows in two members that the next matching
 * initDbGrid() call uses up, which spares it a query.
 */
#include "foundation/metadata/ModuleColumns.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/TfrmRoot.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/ui/TfrmSetColumns.h"
#include "shared/CardRoutines.h"
#include "shared/PersonTexts.h"
#include "shared/ReceiptLayouts.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPalette>

#include <utility>
#include <QTableView>

// The grid services of the root window.
namespace tolvex {

namespace {

// The fields whose stored texts the lists show by their labels: the books
// keep the same texts in either edition.
struct RootGridLabelledField
{
    const char *field;
    QString (*labelOf)(const QString &);
};
const RootGridLabelledField kRootGridLabelledFields[] = {
    {"Sex", sexLabel},
    {"Diploma", schoolingLabel},
    {"CardType", cardTextLabel},
    {"SalesType", cardTextLabel},
    {"PrintContent", receiptContentLabel},
};

} // namespace

void TfrmRoot::SetGridTitleColor()
{
    // Title cells in blue (red 57, green 115, blue 196) on every grid of the window.
    const QColor title(57, 115, 196);
    // The search covers every depth but finds only grids that exist now; a grid created later
    // keeps its own title colour.
    const auto grids = findChildren<DataGrid *>();
    for (DataGrid *g : grids) {
        for (QTableView *v : {g->view(), g->frozenView()}) {
            if (!v)
                continue;
            QPalette p = v->horizontalHeader()->palette();
            // Both roles are set because widget styles differ in which of them they fill a header
            // with.
            p.setColor(QPalette::Button, title);
            p.setColor(QPalette::Window, title);
            v->horizontalHeader()->setPalette(p);
        }
    }
}

// Keeps rows already read for dataNo until initDbGrid() asks for the same key. A call with another
// key leaves them waiting, and an empty dataNo is never matched.
void TfrmRoot::primeGridColumns(const QString &dataNo, const QList<SqlFieldRow> &rows)
{
    m_primedDataNo = dataNo;
    m_primedRows = rows;
}

void TfrmRoot::initDbGrid(DataGrid *grid, const QString &dataNo)
{
    if (!grid)
        return;
    // Labels are set before the columns are read, so they are in place even when the function
    // returns early and the designed columns stay.
    for (const RootGridLabelledField &f : kRootGridLabelledFields)
        grid->setColumnLabels(QString::fromLatin1(f.field), f.labelOf);
    QList<SqlFieldRow> rows;
    if (!m_primedDataNo.isEmpty() && m_primedDataNo == dataNo) {
        // Taking the rows and clearing the key makes the match good for one call; the next one
        // reads the database again.
        rows = std::exchange(m_primedRows, {});
        m_primedDataNo.clear();
    } else {
        try {
            rows = OpenModuleFields(connection(), dataNo);
        } catch (const DbError &e) {
            ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
            return;
        }
    }
    // A key without stored columns leaves the designed columns.
    if (rows.isEmpty())
        return;
    grid->setColumns(columnsFromSqlFields(rows));
}

void TfrmRoot::SaveGridColumns(DataGrid *grid, const QString &dataNo)
{
    if (!grid)
        return;
    try {
        if (!IsAdminUser(connection(), session().strUserCode)) {
            ShowHintMsg(tr("对不起，只有系统管理员才拥有这个权限！"), this);
            return;
        }
        const QList<SqlFieldRow> stored = OpenModuleFields(connection(), dataNo);
        // A layout is saved only over an existing column set, since the grid's columns are matched
        // against the stored rows.
        if (stored.isEmpty()) {
            ShowErrorMsg(tr("该模块没有SQL语句！"), this);
            return;
        }
        // On-screen order and widths; stored rows no column matches are kept.
        ReplaceModuleFields(connection(), dataNo, sqlFieldsForSavedLayout(grid->columns(), stored));
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
}

void TfrmRoot::EditGridColumns(const QString &dataNo)
{
    QList<SqlDataKey> keys;
    try {
        if (!IsAdminUser(connection(), session().strUserCode)) {
            ShowHintMsg(tr("对不起，只有系统管理才有该权限！"), this);
            return;
        }
        keys = ReadSqlDataKeys(connection());
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    TfrmSetColumns dialog(keys, moduleColumnStore(connection()), this);
    dialog.setIniDataNo(dataNo);
    execDialog(dialog);
    // The open grid is not rebuilt here; the saved columns are picked up by a later initDbGrid().
    if (dialog.isSaved())
        ShowHintMsg(tr("模块列已保存，重新打开此窗体可改变列设置！"), this);
}

// The grid must not be null, as its name is read at once. The window owns the menu, and the save
// action keeps a plain pointer to the grid, so the grid has to live as long as that action can be
// triggered.
QMenu *TfrmRoot::AddGridColumnsMenu(DataGrid *grid, const QString &dataNo, const QString &editCaption)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(grid->objectName() + QStringLiteral("Menu"));
    QAction *save = menu->addAction(tr("保存界面"));
    save->setObjectName(QStringLiteral("N1"));
    QAction *edit = menu->addAction(editCaption);
    edit->setObjectName(QStringLiteral("N2"));
    connect(save, &QAction::triggered, this, [this, grid, dataNo] { SaveGridColumns(grid, dataNo); });
    connect(edit, &QAction::triggered, this, [this, dataNo] {
        if (!dataNo.isEmpty())
            EditGridColumns(dataNo);
    });
    // Qt emits customContextMenuRequested only under this policy; the position arrives in the
    // grid's own coordinates and is mapped to the screen for popup().
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, menu,
            [menu, grid](const QPoint &pos) { menu->popup(grid->mapToGlobal(pos)); });
    return menu;
}

void TfrmRoot::DrawSerialColumn(DataGrid *grid)
{
    if (grid)
        grid->setRowNumbersVisible(true);
}

} // namespace tolvex
