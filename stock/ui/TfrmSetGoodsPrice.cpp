/*
 * Shows goods rows in a grid and saves the edits made there. Opening the window reads the
 * operator's two rights and then runs the first query. Each successful query refills the same
 * DataSet and sets the locks again, and saving passes that set on together with both rights. The
 * grid, model and set are connected once in the constructor, so a query never rebuilds them.
 */
#include "stock/ui/TfrmSetGoodsPrice.h"

#include "foundation/rights/Rights.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/grid/DataGrid.h"
#include "stock/bills/GoodsPriceGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvex {

TfrmSetGoodsPrice::TfrmSetGoodsPrice(QWidget *parent) : TfrmRootMDI(parent)
{
    setObjectName(QStringLiteral("frmSetGoodsPrice"));
    setWindowTitle(tr("设置商品价格"));
    // bQueryClick reads this key back through MDataSQL() to set up the grid after each query.
    setMDataSQL(QStringLiteral("SqlSetGoodsPrice"));
    m_rows = new DataSet(this);
    m_model = new DataSetModel(m_rows, this);
    auto *layout = new QVBoxLayout(this);
    auto *filter = new QGridLayout;
    filter->addWidget(new QLabel(tr("商品编号"), this), 0, 0);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edtGoodsCode"));
    filter->addWidget(m_code, 0, 1);
    filter->addWidget(new QLabel(tr("商品名称"), this), 0, 2);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtGoodsName"));
    filter->addWidget(m_name, 0, 3);
    auto *query = new QPushButton(tr("查 询"), this);
    query->setObjectName(QStringLiteral("bQuery"));
    filter->addWidget(query, 0, 4);
    m_save = new QPushButton(tr("保 存"), this);
    m_save->setObjectName(QStringLiteral("tbC"));
    filter->addWidget(m_save, 0, 5);
    layout->addLayout(filter);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgMain"));
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);
    connect(query, &QPushButton::clicked, this, &TfrmSetGoodsPrice::bQueryClick);
    connect(m_save, &QPushButton::clicked, this, &TfrmSetGoodsPrice::tbCClick);
    connect(m_code, &QLineEdit::returnPressed, this, &TfrmSetGoodsPrice::bQueryClick);
    connect(m_name, &QLineEdit::returnPressed, this, &TfrmSetGoodsPrice::bQueryClick);
}

TfrmSetGoodsPrice::~TfrmSetGoodsPrice() = default;

void TfrmSetGoodsPrice::IniForm()
{
    TfrmRootMDI::IniForm();
    try {
        // Both flags start as false, and one that could not be read because of an exception stays
        // so. The query below still runs, with the locks that follow from the flags.
        OperatorRights rights(connection(), session());
        m_mayEdit = rights.hasRight(ModuleNo(), QStringLiteral("bEdit"));
        // An administrator sees costs without holding the module right.
        m_mayCost = rights.isAdministrator() || rights.hasModuleRight(QStringLiteral("CostPriceView"));
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
    }
    bQueryClick();
}

void TfrmSetGoodsPrice::applyRights()
{
    // Runs after the rows are opened, so that hasField looks at the columns of the current query
    // and skips those it lacks.
    m_grid->setCostColumns(stock::goodsCostColumns());
    m_grid->setCostVisible(m_mayCost);
    m_grid->setReadOnly(!m_mayEdit);
    m_save->setEnabled(m_mayEdit);
    // These three stay locked even for an operator with the edit right, who can change the other
    // columns.
    for (const QString &c : {QStringLiteral("GoodsNo"), QStringLiteral("GoodsCode"), QStringLiteral("DownLogNo")})
        if (m_rows->hasField(c))
            m_rows->field(c).setReadOnly(true);
    // Masking acts on the grid, while this lock sits on the field itself. It holds even when
    // m_mayEdit leaves the grid writable.
    if (!m_mayCost)
        for (const QString &c : stock::goodsCostColumns())
            if (m_rows->hasField(c))
                m_rows->field(c).setReadOnly(true);
}

void TfrmSetGoodsPrice::bQueryClick()
{
    try {
        // When the query throws, the grid setup and the locks below are skipped and only the
        // message appears.
        stock::OpenGoodsPrices(connection(), *m_rows, m_code->text(), m_name->text());
        initDbGrid(m_grid, MDataSQL());
        applyRights();
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
    }
}

void TfrmSetGoodsPrice::tbCClick()
{
    try {
        // Both flags go along with the rows, so the save gets the same limits as the grid and does
        // not depend on the disabled button alone.
        stock::SaveGoodsPrices(connection(), *m_rows, m_mayEdit, m_mayCost);
        ShowHintMsg(tr("保存成功！"), this);
    } catch (const Error &e) {
        ShowErrorMsg(tr("保存失败！") + QLatin1Char('\n') + e.text(), this);
    }
}

} // namespace tolvex
