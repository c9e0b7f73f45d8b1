#include "masterdata/ui/TfrmGoodsEdit.h"

#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/DataBinder.h"
#include "masterdata/ui/SelectDialogs.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace tolvex {

namespace {
enum ComponentColumn { ColCode, ColName, ColModel, ColUnit, ColQuantity, ColLoseRate, ColumnCount };
}

// ---------------------------------------------------------------------------
// Bar-code input

TfrmBarCodeInPut::TfrmBarCodeInPut(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmBarCodeInPut"));
    setWindowTitle(QString());
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("条形码"), this));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edtBarCode"));
    row->addWidget(m_code, 1);
    layout->addLayout(row);
    auto *units = new QGroupBox(this);
    auto *h = new QHBoxLayout(units);
    m_units = new QButtonGroup(this);
    const char *captions[] = {QT_TR_NOOP("基本单位"), QT_TR_NOOP("小件单位"), QT_TR_NOOP("大件单位")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(tr(captions[i]), units);
        b->setObjectName(QStringLiteral("rbUnit%1").arg(i));
        m_units->addButton(b, i);
        h->addWidget(b);
    }
    layout->addWidget(units);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(tr("确定[F5]"), this);
    m_ok->setObjectName(QStringLiteral("btOk"));
    m_cancel = new QPushButton(tr("取消[Esc]"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton *b : {m_ok, m_cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TfrmBarCodeInPut::btOkClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmBarCodeInPut::btCancelClick);
}

QRadioButton *TfrmBarCodeInPut::unitButton(int unit) const { return qobject_cast<QRadioButton *>(m_units->button(unit)); }

void TfrmBarCodeInPut::IniForm()
{
    TfrmRootDialog::IniForm();
    m_code->setText(strBarCode);
    m_code->setReadOnly(!blnEdit);
    m_code->setEnabled(blnEdit);
    m_ok->setEnabled(blnEdit);
    for (QAbstractButton *b : m_units->buttons())
        b->setEnabled(blnEdit);
    if (QAbstractButton *b = m_units->button(intBarType >= 0 && intBarType <= 2 ? intBarType : 0))
        b->setChecked(true);
    m_code->setFocus();
}

void TfrmBarCodeInPut::btOkClick()
{
    if (!m_ok->isEnabled())
        return;
    if (m_code->text().trimmed().isEmpty()) {
        ShowErrorMsg(tr("条形码不能为空！"), this);
        return;
    }
    intBarType = qMax(0, m_units->checkedId());
    strBarCode = m_code->text().trimmed();
    accept();
}

void TfrmBarCodeInPut::btCancelClick()
{
    strBarCode.clear();
    reject();
}

bool TfrmBarCodeInPut::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        btOkClick();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        btCancelClick();
        return true;
    }
    return TfrmRootDialog::FormKeyDown(event);
}

// ---------------------------------------------------------------------------
// Goods editor

TfrmGoodsEdit::TfrmGoodsEdit(QWidget *parent) : MasterEditor(parent, QStringLiteral("frmGoodsEdit"), tr("商品资料编辑"))
{
    resize(760, 560);
    suichkContinue()->setText(tr("保留数据继续录入"));
    auto *layout = new QVBoxLayout(pnlBody());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QWidget(pnlBody());
    FormBuilder head(header);
    QLineEdit *code = addText(head, tr("商品编号"), QStringLiteral("GoodsCode"));
    addText(head, tr("商品名称"), QStringLiteral("GoodsName"));
    layout->addWidget(header);
    m_tabs = new QTabWidget(pnlBody());
    m_tabs->setObjectName(QStringLiteral("pgcGoods"));
    layout->addWidget(m_tabs, 1);

    // Basic information
    auto *basic = new QWidget(m_tabs);
    m_tabs->addTab(basic, tr("基本信息"));
    FormBuilder b(basic);
    addTypePicker(b, tr("商品类别"), QStringLiteral("GoodsTypeNo"), QStringLiteral("GoodsTypeName"),
                  TypeTreeKind::GoodsType);
    m_brand = addKeyList(b, tr("品牌名称"), QStringLiteral("BrandNo"));
    QLineEdit *barCode = addText(b, tr("条码编号"), QStringLiteral("BarCode"));
    addText(b, tr("型号规格"), QStringLiteral("Model"));
    addText(b, tr("产    地"), QStringLiteral("ProduceArea"));
    addText(b, tr("厂    家"), QStringLiteral("ProduceName"));
    addText(b, tr("颜    色"), QStringLiteral("Clolor"));
    addNumber(b, tr("重    量"), QStringLiteral("Weight"));
    addText(b, tr("基本单位"), QStringLiteral("BaseUnit"));
    b.newRow();
    addText(b, tr("小件单位"), QStringLiteral("SmallUnit"));
    addNumber(b, tr("小件内装数"), QStringLiteral("SmallUnitQty"))->setToolTip(tr("输入基本单位内装小件的数量"));
    addText(b, tr("大件单位"), QStringLiteral("BigUnit"));
    addNumber(b, tr("大件内装数"), QStringLiteral("BigUnitQty"))->setToolTip(tr("输入大件单位内装基本单位数量"));
    addNumber(b, tr("参考进价"), QStringLiteral("BRefPrice"));
    addNumber(b, tr("参考销价"), QStringLiteral("SRefPrice"));
    addMemo(b, tr("备    注"), QStringLiteral("Memo"));
    auto *codes = new QGroupBox(tr("辅助条码"), basic);
    auto *cv = new QHBoxLayout(codes);
    m_codeGrid = new QTableWidget(0, 1, codes);
    m_codeGrid->setObjectName(QStringLiteral("grdBarCode"));
    m_codeGrid->setHorizontalHeaderLabels({tr("条码")});
    m_codeGrid->horizontalHeader()->setStretchLastSection(true);
    m_codeGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_codeGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_codeGrid->setMaximumHeight(110);
    cv->addWidget(m_codeGrid, 1);
    auto *codeButtons = new QVBoxLayout;
    auto *addCode = new QPushButton(tr("新增[F7]"), codes);
    addCode->setObjectName(QStringLiteral("btAddBarCode"));
    auto *delCode = new QPushButton(tr("删除[F8]"), codes);
    delCode->setObjectName(QStringLiteral("btDelBarCode"));
    for (QPushButton *p : {addCode, delCode}) {
        p->setAutoDefault(false);
        codeButtons->addWidget(p);
    }
    codeButtons->addStretch(1);
    cv->addLayout(codeButtons);
    b.addBare(codes, 2);
    b.addStretch();
    connect(addCode, &QPushButton::clicked, this, &TfrmGoodsEdit::addBarCode);
    connect(delCode, &QPushButton::clicked, this, &TfrmGoodsEdit::deleteBarCode);
    connect(m_codeGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) { showBarCode(row); });

    // Other prices
    auto *prices = new QWidget(m_tabs);
    m_tabs->addTab(prices, tr("其它价格"));
    FormBuilder p(prices);
    addNumber(p, tr("最高进价"), QStringLiteral("MaxBPrice"));
    addNumber(p, tr("最低销价"), QStringLiteral("MinSPrice"));
    const char *buyLevels[] = {QT_TR_NOOP("进价级别一"), QT_TR_NOOP("进价级别二"), QT_TR_NOOP("进价级别三"),
                               QT_TR_NOOP("进价级别四")};
    const char *saleLevels[] = {QT_TR_NOOP("销价一级别"), QT_TR_NOOP("销价二级别"), QT_TR_NOOP("销价三级别"),
                                QT_TR_NOOP("销价四级别")};
    for (int i = 0; i < 4; ++i) {
        addNumber(p, tr(buyLevels[i]), QStringLiteral("BPriceLevel%1").arg(i + 1));
        addNumber(p, tr(saleLevels[i]), QStringLiteral("SPriceLevel%1").arg(i + 1));
    }
    m_costPrice = new QLineEdit(prices);
    m_costPrice->setObjectName(QStringLiteral("edtCostPrice"));
    m_costPrice->setReadOnly(true);
    m_costPrice->setAlignment(Qt::AlignRight);
    p.add(tr("成 本 价"), m_costPrice);
    addNumber(p, tr("会 员 价"), QStringLiteral("MemberPrice"));
    p.addStretch();

    // Promotion
    auto *promo = new QWidget(m_tabs);
    m_tabs->addTab(promo, tr("促销设置"));
    FormBuilder s(promo);
    m_salesType = addIndexList(s, tr("促销方式"), QStringLiteral("SalesType"),
                               {tr("按促销时间"), tr("按促销量"), tr("按限时限量")}, 1);
    s.newRow();
    for (const auto &[label, field] : {std::pair{QT_TR_NOOP("开始时间"), "SBeginDate"},
                                       std::pair{QT_TR_NOOP("结束时间"), "SEndDate"}}) {
        auto *d = new QDateTimeEdit(promo);
        d->setObjectName(QStringLiteral("dtp") + QString::fromLatin1(field));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        d->setCalendarPopup(true);
        s.add(tr(label), d);
        binder()->bind(d, QString::fromLatin1(field));
        m_salesDates << d;
    }
    m_salesQty = addNumber(s, tr("促销限量"), QStringLiteral("SalesQty"));
    addNumber(s, tr("促销价格"), QStringLiteral("SalesPrice"));
    addNumber(s, tr("已促销量"), QStringLiteral("FinishSaleQty"))->setReadOnly(true);
    s.addStretch();
    connect(m_salesType, &QComboBox::currentIndexChanged, this, &TfrmGoodsEdit::applySalesType);

    // Other information
    auto *other = new QWidget(m_tabs);
    m_tabs->addTab(other, tr("其他信息"));
    FormBuilder o(other);
    addNumber(o, tr("最高库存"), QStringLiteral("MaxStorage"));
    addNumber(o, tr("最低库存"), QStringLiteral("MinStorage"));
    addNumber(o, tr("小单位参考进价"), QStringLiteral("SUBRefPrice"));
    addNumber(o, tr("大单位参考进价"), QStringLiteral("BUBRefPrice"));
    addNumber(o, tr("小单位参考销价"), QStringLiteral("SUSRefPrice"));
    addNumber(o, tr("大单位参考销价"), QStringLiteral("BUSRefPrice"));
    addNumber(o, tr("小单位会员价"), QStringLiteral("SUMemberPrice"));
    addNumber(o, tr("大单位会员价"), QStringLiteral("BMemberPrice"));
    m_image = new QLabel(other);
    m_image->setObjectName(QStringLiteral("imgPicture"));
    m_image->setMinimumSize(160, 120);
    m_image->setFrameShape(QFrame::Box);
    m_image->setAlignment(Qt::AlignCenter);
    o.add(tr("图片"), m_image);
    auto *picButtons = new QWidget(other);
    auto *ph = new QVBoxLayout(picButtons);
    auto *addPic = new QPushButton(tr("新增图片"), picButtons);
    addPic->setObjectName(QStringLiteral("btAddPicture"));
    auto *delPic = new QPushButton(tr("删除图片"), picButtons);
    delPic->setObjectName(QStringLiteral("btDelPicture"));
    for (QPushButton *q : {addPic, delPic}) {
        q->setAutoDefault(false);
        ph->addWidget(q);
    }
    o.addBare(picButtons);
    o.addStretch();
    connect(addPic, &QPushButton::clicked, this, &TfrmGoodsEdit::addPicture);
    connect(delPic, &QPushButton::clicked, this, &TfrmGoodsEdit::deletePicture);

    // Stock
    auto *stock = new QWidget(m_tabs);
    m_tabs->addTab(stock, tr("库存信息"));
    auto *sv = new QVBoxLayout(stock);
    m_stock = new DataSet(this);
    m_stock->setObjectName(QStringLiteral("dtsStock"));
    m_stockModel = new DataSetModel(m_stock, this);
    m_stockModel->setReadOnly(true);
    m_stockGrid = new DataGrid(stock);
    m_stockGrid->setObjectName(QStringLiteral("dbgStock"));
    m_stockGrid->setModel(m_stockModel);
    m_stockGrid->setReadOnly(true);
    QList<GridColumn> stockColumns;
    auto column = [](const char *field, const QString &caption, int width, bool visible) {
        GridColumn c;
        c.field = QString::fromLatin1(field);
        c.caption = caption;
        c.width = width;
        c.visible = visible;
        return c;
    };
    stockColumns << column("StoreCode", tr("仓库编号"), 80, true) << column("StoreName", tr("仓库名称"), 140, true)
                 << column("Quantity", tr("当前库存数"), 90, true) << column("LoseQty", tr("损坏数量"), 90, true)
                 << column("CostPrice", tr("成本价"), 80, false) << column("Amount", tr("当前库存金额"), 90, false);
    m_stockGrid->setColumns(stockColumns);
    sv->addWidget(m_stockGrid);

    // Components
    m_componentPage = new QWidget(m_tabs);
    m_tabs->addTab(m_componentPage, tr("商品组成"));
    auto *cl = new QVBoxLayout(m_componentPage);
    m_componentGrid = new QTableWidget(0, ColumnCount, m_componentPage);
    m_componentGrid->setObjectName(QStringLiteral("grdCombine"));
    m_componentGrid->setHorizontalHeaderLabels(
        {tr("商品代码"), tr("商品名称"), tr("规格"), tr("基本单位"), tr("数量"), tr("损耗率(%)")});
    m_componentGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    cl->addWidget(m_componentGrid);
    auto *lineMenu = new QMenu(this);
    QAction *deleteLine = lineMenu->addAction(tr("删除行"));
    deleteLine->setObjectName(QStringLiteral("N1DeleteLine"));
    connect(deleteLine, &QAction::triggered, this, &TfrmGoodsEdit::deleteComponentLine);
    connect(m_componentGrid, &QWidget::customContextMenuRequested, this,
            [this, lineMenu](const QPoint &pos) { lineMenu->popup(m_componentGrid->viewport()->mapToGlobal(pos)); });
    connect(m_componentGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col != ColCode || isViewMode())
            return;
        m_componentRow = row;
        pickComponents();
    });
    connect(m_componentGrid, &QTableWidget::cellChanged, this, [this] {
        if (!m_showingComponents)
            readComponentGrid();
    });

    // Flags
    auto *flags = new QWidget(pnlBody());
    FormBuilder fl(flags, 5);
    addFlag(fl, tr("停止"), QStringLiteral("StopFlag"));
    addFlag(fl, tr("新商品"), QStringLiteral("NewFlag"));
    addFlag(fl, tr("非存库商品"), QStringLiteral("StoreFlag"));
    addFlag(fl, tr("非折扣商品"), QStringLiteral("DiscountFlag"));
    QCheckBox *combine = addFlag(fl, tr("可拆分/组装"), QStringLiteral("CombineFlag"));
    layout->addWidget(flags);
    connect(combine, &QCheckBox::toggled, this, [this](bool on) {
        m_tabs->setTabVisible(m_tabs->indexOf(m_componentPage), on);
    });

    setAutoCode(QStringLiteral("GoodsCode"), 5);
    // Enter in the bar-code or code field asks the reference goods file.
    for (QLineEdit *e : {code, barCode}) {
        e->installEventFilter(this);
        e->setProperty("sysGoodsLookup", true);
    }
}

QString TfrmGoodsEdit::askPictureFile()
{
    return QFileDialog::getOpenFileName(
        this, tr("新增图片"), QString(),
        tr("All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp").section(QLatin1Char('|'), 0, 0).replace(QLatin1Char(';'), QLatin1Char(' ')));
}

int TfrmGoodsEdit::runBarCodeInput(TfrmBarCodeInPut &dialog) { return execDialog(dialog); }

void TfrmGoodsEdit::IniForm()
{
    fillKeyList(m_brand, QStringLiteral("SELECT BrandNo, BrandName FROM JBBrand WHERE COALESCE(StopFlag,0) <> 1 "
                                        "ORDER BY BrandCode"));
    try {
        m_costVisible = HasModuleRight(connection(), QStringLiteral("CostPriceView"));
    } catch (const DbError &) {
        m_costVisible = false;
    }
    MasterEditor::IniForm();
    loadAttachments();
    const bool view = isViewMode();
    m_salesType->setEnabled(!view);
    m_componentGrid->setEditTriggers(view ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
    m_tabs->setCurrentIndex(0);
}

void TfrmGoodsEdit::loadAttachments()
{
    const QString goodsNo = mode() == RecordMode::New ? QString() : strKeyValue;
    m_codes.clear();
    m_components.clear();
    m_picture.clear();
    m_pictureChanged = false;
    try {
        if (!goodsNo.isEmpty()) {
            m_codes = ReadAuxBarCodes(connection(), goodsNo);
            m_components = ReadComponents(connection(), goodsNo);
            m_picture = ReadPicture(connection(), goodsNo);
        }
        OpenGoodsStock(connection(), goodsNo, *m_stock);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
    showCodes();
    showComponents();
    showPicture();
}

void TfrmGoodsEdit::initNewRow(DataSet &ds)
{
    MasterEditor::initNewRow(ds);
    ds.setValue(QStringLiteral("SalesType"), 1);
}

void TfrmGoodsEdit::refreshOwnControls()
{
    MasterEditor::refreshOwnControls();
    DataSet *ds = dtsBaseInfo();
    const bool hasRow = ds->isActive() && !ds->isEmpty();
    const QVariant cost = hasRow ? ds->value(QStringLiteral("CostPrice")) : QVariant();
    if (cost.isNull())
        m_costPrice->clear();
    else
        m_costPrice->setText(m_costVisible ? Decimal::fromVariant(cost).round(3).toString() : QStringLiteral("******"));
    const bool combine = hasRow && ds->value(QStringLiteral("CombineFlag")).toInt() != 0;
    m_tabs->setTabVisible(m_tabs->indexOf(m_componentPage), combine);
    applySalesType(m_salesType->currentIndex());
}

void TfrmGoodsEdit::applySalesType(int index)
{
    // 0 by period, 1 by quantity, 2 by period and quantity.
    const bool view = isViewMode();
    m_salesQty->setEnabled(!view && index != 0);
    for (QDateTimeEdit *d : std::as_const(m_salesDates))
        d->setEnabled(!view && index != 1);
}

// ---- auxiliary bar codes --------------------------------------------------

void TfrmGoodsEdit::showCodes()
{
    m_codeGrid->setRowCount(int(m_codes.size()));
    for (int i = 0; i < m_codes.size(); ++i)
        m_codeGrid->setItem(i, 0, new QTableWidgetItem(m_codes.at(i).barCode));
}

void TfrmGoodsEdit::addBarCode()
{
    if (isViewMode())
        return;
    TfrmBarCodeInPut dialog(this);
    dialog.blnEdit = true;
    dialog.intBarType = 0;
    runBarCodeInput(dialog);
    if (dialog.strBarCode.trimmed().isEmpty())
        return;
    m_codes << AuxBarCode{dialog.strBarCode.trimmed(), dialog.intBarType};
    showCodes();
    m_codeGrid->setCurrentCell(int(m_codes.size()) - 1, 0);
}

void TfrmGoodsEdit::deleteBarCode()
{
    const int row = m_codeGrid->currentRow();
    if (isViewMode() || row < 0 || row >= m_codes.size())
        return;
    m_codes.removeAt(row);
    showCodes();
}

void TfrmGoodsEdit::showBarCode(int row)
{
    if (row < 0 || row >= m_codes.size())
        return;
    TfrmBarCodeInPut dialog(this);
    dialog.strBarCode = m_codes.at(row).barCode;
    dialog.intBarType = m_codes.at(row).unitType;
    dialog.blnEdit = false;
    runBarCodeInput(dialog);
}

// ---- components -------------------------------------------------------------

void TfrmGoodsEdit::showComponents()
{
    m_showingComponents = true;
    m_componentGrid->setRowCount(int(m_components.size()) + 1);
    for (int i = 0; i <= m_components.size(); ++i) {
        const GoodsComponent c = i < m_components.size() ? m_components.at(i) : GoodsComponent{};
        const bool empty = i == m_components.size();
        const QStringList cells{c.goodsCode, c.goodsName, c.model, c.baseUnit,
                                empty ? QString() : c.quantity.toString(), empty ? QString() : c.loseRate.toString()};
        for (int col = 0; col < ColumnCount; ++col) {
            auto *item = new QTableWidgetItem(cells.at(col));
            if (col < ColQuantity || empty)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_componentGrid->setItem(i, col, item);
        }
    }
    m_showingComponents = false;
}

void TfrmGoodsEdit::readComponentGrid()
{
    for (int i = 0; i < m_components.size() && i < m_componentGrid->rowCount(); ++i) {
        auto cell = [&](int col) { return m_componentGrid->item(i, col) ? m_componentGrid->item(i, col)->text() : QString(); };
        if (const auto q = Decimal::parse(cell(ColQuantity)))
            m_components[i].quantity = *q;
        if (const auto l = Decimal::parse(cell(ColLoseRate)))
            m_components[i].loseRate = *l;
    }
}

void TfrmGoodsEdit::pickComponents(const QString &text)
{
    if (isViewMode())
        return;
    const QString value = text.trimmed();
    if (!value.isEmpty()) {
        // A goods that is not stopped and may be assembled: by name, then by code.
        for (const char *field : {"GoodsName", "GoodsCode"}) {
            const QVariant goods = connection().scalar(
                QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE COALESCE(StopFlag,0) = 0 AND CombineFlag = 1 AND %1 = :V")
                        .arg(QString::fromLatin1(field))
                    + connection().dialect().limit(1),
                {{QStringLiteral("V"), value}});
            if (goods.isValid() && !goods.isNull()) {
                AddCombineGoods(goods.toString());
                return;
            }
        }
    }
    std::unique_ptr<QWidget> w(WindowRegistry::instance().create(QStringLiteral("TfrmSelectGoods"), this));
    auto *dialog = qobject_cast<TfrmSelectGoods *>(w.get());
    if (!dialog)
        return;
    dialog->CodeFieldValue = value;
    dialog->NameFieldValue = value;
    dialog->WhereSelect = QStringLiteral(" CombineFlag=1 ");
    connect(dialog, &TfrmSelectGoods::goodsSelected, this, [this](const QString &goodsNo) {
        AddCombineGoods(goodsNo);
    });
    execDialog(*dialog);
}

void TfrmGoodsEdit::AddCombineGoods(const QString &goodsNo)
{
    readComponentGrid();
    GoodsComponent line;
    try {
        if (!ReadComponentGoods(connection(), goodsNo, line))
            return;
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    int row = m_componentRow;
    if (row < 0 || row > m_components.size())
        row = int(m_components.size());
    for (int i = 0; i < m_components.size(); ++i) {
        if (i != row && m_components.at(i).cGoodsNo == goodsNo) {
            // The component is a line already: one line of it stays.
            ShowHintMsg(tr("商品") + line.goodsName + tr(" 已存在！"), this);
            if (row < m_components.size())
                m_components.removeAt(row);
            m_componentRow = int(m_components.size());
            showComponents();
            return;
        }
    }
    if (row < m_components.size())
        m_components[row] = line;
    else
        m_components << line;
    // The next line, with an empty one at the end.
    m_componentRow = row + 1;
    showComponents();
    m_componentGrid->setCurrentCell(m_componentRow, ColCode);
}

void TfrmGoodsEdit::deleteComponentLine()
{
    const int row = m_componentGrid->currentRow();
    if (isViewMode() || row < 0 || row >= m_components.size())
        return;
    readComponentGrid();
    m_components.removeAt(row);
    showComponents();
}

// ---- picture ------------------------------------------------------------------

void TfrmGoodsEdit::showPicture()
{
    QPixmap p;
    if (!m_picture.isEmpty())
        p.loadFromData(m_picture);
    m_image->setPixmap(p.isNull() ? QPixmap() : p.scaled(m_image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmGoodsEdit::addPicture()
{
    if (isViewMode())
        return;
    const QString file = askPictureFile();
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) {
        ShowErrorMsg(tr("无法读取图片：") + reader.errorString(), this);
        return;
    }
    // Pictures are kept as JPEG.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    m_picture = jpeg;
    m_pictureChanged = true;
    showPicture();
}

void TfrmGoodsEdit::deletePicture()
{
    if (isViewMode())
        return;
    m_picture.clear();
    m_pictureChanged = true;
    showPicture();
}

// ---- reference goods ------------------------------------------------------------

void TfrmGoodsEdit::LookupSysGoods(const QString &text)
{
    ReferenceGoods g;
    if (isViewMode() || !::tolvex::LookupSysGoods(sysGoodsFile(), text, g))
        return;
    DataSet *ds = dtsBaseInfo();
    if (!ds->isActive())
        return;
    ds->setValue(QStringLiteral("GoodsName"), g.goodsName);
    ds->setValue(QStringLiteral("BarCode"), g.barcode);
    if (ds->value(QStringLiteral("GoodsCode")).toString().trimmed().isEmpty())
        ds->setValue(QStringLiteral("GoodsCode"), g.barcode);
    ds->setValue(QStringLiteral("Model"), g.model);
    ds->setValue(QStringLiteral("BaseUnit"), g.unit);
    ds->setValue(QStringLiteral("ProduceArea"), g.produceArea);
}

bool TfrmGoodsEdit::FormKeyDown(QKeyEvent *event)
{
    QWidget *f = QApplication::focusWidget();
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && f && f->property("sysGoodsLookup").toBool()) {
        if (auto *e = qobject_cast<QLineEdit *>(f))
            LookupSysGoods(e->text());
    }
    if (key == Qt::Key_F7) {
        addBarCode();
        return true;
    }
    if (key == Qt::Key_F8) {
        deleteBarCode();
        return true;
    }
    return MasterEditor::FormKeyDown(event);
}

// ---- save -------------------------------------------------------------------------

bool TfrmGoodsEdit::ValidateRecord()
{
    if (!MasterEditor::ValidateRecord())
        return false;
    DataSet *ds = dtsBaseInfo();
    const GoodsCheck check = ValidateGoodsRow(*ds);
    if (!check.ok()) {
        ShowHintMsg(check.message, this);
        focusField(check.focus);
        return false;
    }
    readComponentGrid();
    const QString goodsNo = mode() == RecordMode::New ? QString() : ds->value(QStringLiteral("GoodsNo")).toString();
    try {
        if (IsBarCodeUsed(connection(), ds->value(QStringLiteral("BarCode")).toString(), goodsNo)) {
            ShowHintMsg(tr("输入的条码已存在！"), this);
            focusField(QStringLiteral("BarCode"));
            return false;
        }
        QString conflict = BarCodeConflict(connection(), goodsNo, ds->value(QStringLiteral("BarCode")).toString(), m_codes);
        if (conflict.isEmpty() && ds->value(QStringLiteral("CombineFlag")).toInt() != 0)
            conflict = ComponentConflict(connection(), goodsNo, m_components);
        if (!conflict.isEmpty()) {
            ShowHintMsg(conflict, this);
            return false;
        }
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return false;
    }
    return true;
}

void TfrmGoodsEdit::SaveRecord()
{
    readComponentGrid();
    GoodsSaveInput in;
    in.mode = mode();
    in.codes = m_codes;
    in.components = m_components;
    in.pictureChanged = m_pictureChanged;
    in.picture = m_picture;
    const QString key = SaveGoods(connection(), *dtsBaseInfo(), in);
    strKeyValue = key;
    if (in.mode == RecordMode::New)
        intEdit = int(RecordMode::Edit);
    m_pictureChanged = false;
    emit baseInfoSaved();
    WriteUserLog((in.mode == RecordMode::New ? tr("新增完毕") : tr("修改完毕")) + ModuleCName());
}

void TfrmGoodsEdit::AfterAddData()
{
    DataSet *ds = dtsBaseInfo();
    for (const char *f : {"GoodsCode", "BarCode", "GoodsNo"}) {
        const QString field = QString::fromLatin1(f);
        if (ds->hasField(field) && !ds->isNull(field))
            ds->setValue(field, QVariant());
    }
    // Auxiliary codes belong to one goods; components and picture carry over.
    m_codes.clear();
    showCodes();
    m_pictureChanged = !m_picture.isEmpty();
    try {
        OpenGoodsStock(connection(), QString(), *m_stock);
    } catch (const DbError &) {
    }
    MasterEditor::AfterAddData();
}

} // namespace tolvex
