/*
 * Shows one of five till queries in a single window class; the kind given to the constructor
 * decides the filters, columns, buttons and database connection. The first show checks the
 * cashier's right and runs the opening query, and the query button runs later ones. A query fills
 * `rows`, keeps the order read in m_unsorted, applies the header's sort keys and refills the grid.
 * Selecting, printing and sorting rely on `rows` and the grid having the same order, because a
 * grid row number is used directly as an index into `rows`. For sales, a second grid follows the
 * selected row through showLines.
 */
#include "pos/ui/TillQueryWindows.h"

#include "pos/CashierRules.h"
#include "pos/QTIniRoutines.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillState.h"
#include "pos/ui/ReceiptDesigner.h"
#include "pos/ui/SaleScreenSupport.h"
#include "pos/ui/cards/CardWindows.h"
#include "shared/CardRoutines.h"

#include "platform/grid/GridExport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvex::pos {

namespace {

// The texts are only marked for translation here and pass through queryTr when used. A filter's
// field name goes to the query as it stands and also names its edit field.
struct QueryLook
{
    const char *objectName;
    const char *caption;
    QList<QPair<const char *, const char *>> filters; // field, label
};

QueryLook lookOf(TillQuery q)
{
    switch (q) {
    case TillQuery::SaleDetail:
        return {"frmQrySaleDetail", QT_TR_NOOP("前台销售明细表"),
                {{"OrderNo", QT_TR_NOOP("单据编号")}, {"CashierName", QT_TR_NOOP("收银员")},
                 {"EmployeeName", QT_TR_NOOP("导购员")}}};
    case TillQuery::Goods:
        return {"frmQryGoods", QT_TR_NOOP("浏览商品资料"),
                {{"GoodsCode", QT_TR_NOOP("商品编号")}, {"BarCode", QT_TR_NOOP("商品条码")},
                 {"GoodsName", QT_TR_NOOP("商品名称")}}};
    case TillQuery::Cards:
        return {"frmQryCards", QT_TR_NOOP("浏览会员卡/储值卡资料"),
                {{"CardsCode", QT_TR_NOOP("卡号")}, {"HolderNAme", QT_TR_NOOP("持卡人")},
                 {"Telephone", QT_TR_NOOP("电话")}}};
    case TillQuery::PromotionGoods:
        return {"frmQrySPGoods", QT_TR_NOOP("促销商品清单"),
                {{"GoodsCode", QT_TR_NOOP("商品编号")}, {"BarCode", QT_TR_NOOP("商品条码")},
                 {"GoodsName", QT_TR_NOOP("商品名称")}}};
    case TillQuery::Stock:
        return {"frmQryCKCurrStore", QT_TR_NOOP("库存明细"),
                {{"GoodsCode", QT_TR_NOOP("商品编号")}, {"GoodsName", QT_TR_NOOP("商品名称")}}};
    }
    return {};
}

// Decides both how a cell is formatted and which columns are handed to the sort as numbers. The
// match is exact and case-sensitive, so a new numeric column needs its name in this list to be
// treated as one.
bool numericField(const QString &f)
{
    static const QStringList numbers{
        QStringLiteral("Qty"),          QStringLiteral("Amount"),       QStringLiteral("AdjustAmount"),
        QStringLiteral("RealAmount"),   QStringLiteral("MinSPrice"),    QStringLiteral("SRefPrice"),
        QStringLiteral("MemberPrice"),  QStringLiteral("TotalSaleAmount"), QStringLiteral("PointTotal"),
        QStringLiteral("SalesPrice"),   QStringLiteral("SalesQty"),     QStringLiteral("FinishSaleQty"),
        QStringLiteral("Quantity"),     QStringLiteral("OrigPrice"),    QStringLiteral("Price"),
        QStringLiteral("Discount")};
    return numbers.contains(f);
}

// The translation context is "TillQueries"; a text marked with QT_TR_NOOP stays untranslated until
// it comes through here.
QString queryTr(const char *text)
{
    return QCoreApplication::translate("TillQueries", text);
}

// Grid columns follow the order of `columns`, so index i means the same column in both.
// showColumns, sortByHeader and showSortMarks depend on that.
QTableWidget *queryGrid(const QList<QueryColumn> &columns, QWidget *owner)
{
    QStringList captions;
    for (const QueryColumn &c : columns)
        captions << queryTr(c.caption);
    return makeSaleGrid(captions, owner);
}

// A card's kind and mode are stored as texts and shown with their labels.
bool cardTextField(const QString &f)
{
    return f == QLatin1String("CardType") || f == QLatin1String("SalesType");
}

// Replaces the whole content: the row count is set first, so an empty result leaves no old rows.
// Values are collected in column order, numbers and card texts through their own formatting.
void fillQueryGrid(QTableWidget *g, const RowSet &r, const QList<QueryColumn> &columns)
{
    g->setRowCount(r.size());
    for (int i = 0; i < r.size(); ++i) {
        QStringList values;
        for (const QueryColumn &c : columns) {
            const QString field = QLatin1String(c.field);
            if (numericField(field))
                values << saleNumberText(r, i, c.field);
            else if (cardTextField(field))
                values << cardTextLabel(saleCellText(r, i, c.field));
            else
                values << saleCellText(r, i, c.field);
        }
        setSaleGridRow(g, i, values);
    }
}

QStringList numericFieldsOf(const QList<QueryColumn> &columns)
{
    QStringList out;
    for (const QueryColumn &c : columns)
        if (numericField(QLatin1String(c.field)))
            out << QLatin1String(c.field);
    return out;
}

// Adds up in Decimal rather than floating point, so money totals gather no binary rounding error.
Decimal columnSum(const RowSet &r, const char *field)
{
    Decimal sum;
    for (int i = 0; i < r.size(); ++i)
        sum = sum + Decimal::fromVariant(r.value(i, QLatin1String(field)));
    return sum;
}

} // namespace

// Builds the controls the kind needs: dates and the lines grid for sales, the kind box for cards
// and promotions, sortable headers for stock. No data is read here; that waits for the first show.
TfrmTillQuery::TfrmTillQuery(TillQuery q, QWidget *parent)
    : TfrmRootDialog(parent), kind(q)
{
    const QueryLook look = lookOf(q);
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(queryTr(look.caption));
    // Held as a function member, so the file dialog can be replaced. An empty answer means that
    // the choice was cancelled.
    askFile = [this](const QString &caption) {
        return QFileDialog::getSaveFileName(this, caption, QString(), queryTr(QT_TR_NOOP("Excel 文件 (*.xlsx)")));
    };
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    if (q == TillQuery::SaleDetail) {
        auto date = [&](const QString &label, const QDate &d) {
            top->addWidget(new QLabel(label));
            auto *e = new QDateEdit(d);
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            e->setCalendarPopup(true);
            top->addWidget(e);
            return e;
        };
        // The range starts as yesterday to today, and the opening query uses it too.
        edtFrom = date(queryTr(QT_TR_NOOP("开始日期")), QDate::currentDate().addDays(-1));
        edtTo = date(queryTr(QT_TR_NOOP("结束日期")), QDate::currentDate());
    }
    for (const auto &[field, label] : look.filters) {
        top->addWidget(new QLabel(queryTr(label)));
        auto *e = new QLineEdit;
        e->setObjectName(QStringLiteral("edt") + QLatin1String(field));
        top->addWidget(e);
        filters << qMakePair(QLatin1String(field), e);
    }
    if (q == TillQuery::Cards || q == TillQuery::PromotionGoods) {
        top->addWidget(new QLabel(q == TillQuery::Cards ? queryTr(QT_TR_NOOP("卡类型")) : queryTr(QT_TR_NOOP("促销方式"))));
        cmbKind = new QComboBox;
        cmbKind->setObjectName(QStringLiteral("cmbKind"));
        // For promotions the position in the box is the value: query passes index 0, 1 or 2 on as
        // promotionKind and showColumns picks the hidden fields by it, so the entries must keep
        // their order.
        if (q == TillQuery::Cards)
            // The kinds show their labels and filter by the stored texts.
            for (const QString &kind : {cardtext::MemberCard, cardtext::StoredValueCard})
                cmbKind->addItem(cardTextLabel(kind), kind);
        else
            cmbKind->addItems({queryTr(QT_TR_NOOP("按促销时间")), queryTr(QT_TR_NOOP("按促销量")),
                               queryTr(QT_TR_NOOP("按限时限量"))});
        top->addWidget(cmbKind);
        // Connected after the entries are added: adding the first one changes the index and would
        // call showColumns before the grid exists. A later change switches the columns at once,
        // but the rows stay until the next query.
        if (q == TillQuery::PromotionGoods)
            connect(cmbKind, &QComboBox::currentIndexChanged, this, [this] { showColumns(); });
    }
    QPushButton *run = tillButton(q == TillQuery::Stock ? queryTr(QT_TR_NOOP("查询")) : queryTr(QT_TR_NOOP("查 询")),
                                  this, [this] { query(); });
    run->setObjectName(QStringLiteral("btnQuery"));
    top->addWidget(run);
    v->addLayout(top);
    auto *status = new QHBoxLayout;
    if (q == TillQuery::Stock) {
        status->addWidget(new QLabel(queryTr(QT_TR_NOOP("本地仓库："))));
        status->addWidget(new QLabel(till().strStoreName));
    } else {
        status->addWidget(new QLabel(queryTr(QT_TR_NOOP("当前模式："))));
        lblMode = new QLabel(till().blnOnLine ? queryTr(QT_TR_NOOP("连网查看后台")) : queryTr(QT_TR_NOOP("断网查看前台")));
        status->addWidget(lblMode);
    }
    status->addStretch();
    v->addLayout(status);
    grid = queryGrid(tillQueryColumns(q), this);
    grid->setObjectName(QStringLiteral("grid"));
    if (q == TillQuery::Stock) {
        // Sorted by marked columns: a click marks one, Ctrl+click adds one.
        grid->horizontalHeader()->setSectionsClickable(true);
        // Mouse events of a header arrive at its viewport, so the filter has to sit there and not
        // on the header itself.
        grid->horizontalHeader()->viewport()->installEventFilter(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { sortByHeader(s); });
    }
    v->addWidget(grid, 2);
    lblFooter = new QLabel;
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    v->addWidget(lblFooter);
    if (q == TillQuery::SaleDetail) {
        lines = queryGrid(tillSaleLineColumns(), this);
        v->addWidget(lines, 1);
        // The signal also comes when just the column changes, so the lines are then read again for
        // the same sale.
        connect(grid, &QTableWidget::currentCellChanged, this, [this] { showLines(); });
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (q == TillQuery::SaleDetail) {
        QPushButton *print = tillButton(queryTr(QT_TR_NOOP("打 印")), this, [this] { printSale(); });
        print->setObjectName(QStringLiteral("btnPrint"));
        buttons->addWidget(print);
        // The receipt template's designer has no button; this key combination opens it.
        auto *design = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), this);
        connect(design, &QShortcut::activated, this, [this] { designSale(); });
        QPushButton *exMain = tillButton(queryTr(QT_TR_NOOP("导出主表")), this, [this] { exportMain(); });
        exMain->setObjectName(QStringLiteral("btnExportMain"));
        buttons->addWidget(exMain);
        QPushButton *exLines = tillButton(queryTr(QT_TR_NOOP("导出明细")), this, [this] { exportLines(); });
        exLines->setObjectName(QStringLiteral("btnExportLines"));
        buttons->addWidget(exLines);
    } else {
        QPushButton *ex = tillButton(queryTr(QT_TR_NOOP("导出")), this, [this] { exportMain(); });
        ex->setObjectName(QStringLiteral("btnExport"));
        buttons->addWidget(ex);
    }
    if (q == TillQuery::Cards) {
        QPushButton *add = tillButton(queryTr(QT_TR_NOOP("新增会员")), this, [this] { newCard(); });
        add->setObjectName(QStringLiteral("btnNewCard"));
        buttons->addWidget(add);
    }
    buttons->addWidget(tillButton(queryTr(QT_TR_NOOP("关闭")), this, [this] { reject(); }));
    v->addLayout(buttons);
    if (!filters.isEmpty())
        bindScreenKeyPad({filters.first().second});
    // Comes last, as it needs both the grid and the kind box.
    showColumns();
}

// Stock is read from the server connection, whatever the till's mode; the other kinds follow
// dm().current().
Connection &TfrmTillQuery::connection()
{
    return kind == TillQuery::Stock ? dm().conServer : dm().current();
}

void TfrmTillQuery::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    // A window can get several show events, for instance when it is hidden and shown again; the
    // right and the opening query belong to the first.
    if (m_shown)
        return;
    m_shown = true;
    // The right comes first: without it nothing is read.
    if (!HasCashierRight(till().strCashierNo, tillQueryRight(kind))) {
        QTShowHintMsg(tillQueryRefusal(kind));
        // Closes from the event loop, after the show has finished; ending the dialog inside its
        // own show event would interfere with the showing.
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    query(true);
}

// With `opening` set, the text filters and the kind box are ignored: cards start with member cards
// and promotions with kind 0. The date range counts in both cases, and an invalid date stops the
// query before anything is read.
void TfrmTillQuery::query(bool opening)
{
    TillQueryFilter f;
    if (kind == TillQuery::SaleDetail) {
        if (!edtFrom->date().isValid() || !edtTo->date().isValid()) {
            QTShowHintMsg(queryTr(QT_TR_NOOP("请选择开始日期和结束日期")));
            return;
        }
        f.from = edtFrom->date();
        f.to = edtTo->date();
    }
    if (!opening)
        for (const auto &[field, edit] : std::as_const(filters))
            f.contains << qMakePair(field, edit->text().trimmed());
    // Takes the stored text from the item's data, not the label shown, which may be translated.
    if (kind == TillQuery::Cards)
        f.cardKind = opening ? cardtext::MemberCard : cmbKind->currentData().toString();
    if (kind == TillQuery::PromotionGoods)
        f.promotionKind = opening ? 0 : cmbKind->currentIndex();
    try {
        // When the read throws, `rows` has not been assigned yet, so the old rows and the grid
        // stay as they were and still match.
        rows = runTillQuery(connection(), kind, f);
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    // Sorted from the order read, so that a sort never depends on the ones before.
    m_unsorted = rows;
    // The sort keys outlast a query, so new rows are put in the order the header marks already
    // show.
    if (!sortKeys.isEmpty())
        sortTillRows(rows, sortKeys, numericFieldsOf(tillQueryColumns(kind)));
    {
        // Blocked so that refilling does not trigger showLines for a half-filled grid; the lines
        // are read once the grid is complete.
        const QSignalBlocker block(grid);
        fillQueryGrid(grid, rows, tillQueryColumns(kind));
    }
    // The totals cover all rows read. Kinds other than sales and stock leave the footer empty.
    if (kind == TillQuery::SaleDetail)
        lblFooter->setText(queryTr(QT_TR_NOOP("合计")) + QStringLiteral("  ") + queryTr(QT_TR_NOOP("数量")) + QLatin1Char(':')
                           + columnSum(rows, "Qty").toString() + QStringLiteral("  ") + queryTr(QT_TR_NOOP("金额"))
                           + QLatin1Char(':') + columnSum(rows, "Amount").toString() + QStringLiteral("  ")
                           + queryTr(QT_TR_NOOP("抹零")) + QLatin1Char(':') + columnSum(rows, "AdjustAmount").toString()
                           + QStringLiteral("  ") + queryTr(QT_TR_NOOP("实收金额")) + QLatin1Char(':')
                           + columnSum(rows, "RealAmount").toString());
    else if (kind == TillQuery::Stock)
        lblFooter->setText(queryTr(QT_TR_NOOP("合计")) + QStringLiteral("  ") + columnSum(rows, "Quantity").toString());
    if (rows.size() > 0)
        grid->selectRow(0);
    // Called directly because selectRow sends no signal when row 0 was already current, and
    // because an empty result must clear the old lines.
    showLines();
}

// Hides columns in the grid only; exportMain still hands over the full column list.
void TfrmTillQuery::showColumns()
{
    if (kind != TillQuery::PromotionGoods)
        return;
    const QStringList hidden = promotionHiddenFields(cmbKind->currentIndex());
    const QList<QueryColumn> columns = tillQueryColumns(kind);
    for (int i = 0; i < columns.size(); ++i)
        grid->setColumnHidden(i, hidden.contains(QLatin1String(columns.at(i).field)));
}

// Empties m_lines before reading, so with no row or after a failed read the lower grid is blank
// instead of showing another sale's lines.
void TfrmTillQuery::showLines()
{
    if (!lines)
        return;
    const int row = grid->currentRow();
    m_lines = RowSet();
    if (row >= 0 && row < rows.size()) {
        try {
            m_lines = tillSaleLines(connection(), rows.value(row, QStringLiteral("OrderNo")).toString());
        } catch (const std::exception &e) {
            QTShowErrorMsg(errorText(e));
        }
    }
    fillQueryGrid(lines, m_lines, tillSaleLineColumns());
}

bool TfrmTillQuery::exportable(const RowSet &r)
{
    // An empty grid writes no file of captions alone.
    if (r.size() > 0)
        return true;
    QTShowHintMsg(queryTr(QT_TR_NOOP("没有可导出的数据")));
    return false;
}

// Writes the rows as last read, in the order shown, without asking the database again.
void TfrmTillQuery::exportMain()
{
    if (!exportable(rows))
        return;
    const QString chosen = askFile(windowTitle());
    if (chosen.isEmpty())
        return;
    QString error;
    if (!exportQueryRows(rows, tillQueryColumns(kind), xlsxFileName(chosen), &error))
        QTShowErrorMsg(error);
}

// Exports the lines of the selected sale, not those of all sales in the upper grid.
void TfrmTillQuery::exportLines()
{
    if (!exportable(m_lines))
        return;
    const QString chosen = askFile(windowTitle());
    if (chosen.isEmpty())
        return;
    QString error;
    if (!exportQueryRows(m_lines, tillSaleLineColumns(), xlsxFileName(chosen), &error))
        QTShowErrorMsg(error);
}

// The query runs again however the card window was closed. It uses the present filters, so a new
// card appears only if it fits them.
void TfrmTillQuery::newCard()
{
    if (!till().blnOnLine) {
        QTShowHintMsg(queryTr(QT_TR_NOOP("新增会员必须在连网下进行！")));
        return;
    }
    TfrmQTAddCards d(this);
    d.exec();
    query();
}

// The filter runs before the header handles the event. The header reports a click at the release,
// so the keys noted then are the ones sortByHeader sees.
bool TfrmTillQuery::eventFilter(QObject *watched, QEvent *event)
{
    // The header reports a click without its keys: keep them from the press.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        m_headerModifiers = static_cast<QMouseEvent *>(event)->modifiers();
    // The event is only looked at and passed on; swallowing it would stop the header from
    // reporting clicks.
    return TfrmRootDialog::eventFilter(watched, event);
}

// Starts again from m_unsorted and sorts by all marked keys together. `rows` is replaced before
// the grid is filled, so row numbers keep matching.
void TfrmTillQuery::sortByHeader(int section)
{
    const QList<QueryColumn> columns = tillQueryColumns(kind);
    if (section < 0 || section >= columns.size())
        return;
    markTillSortColumn(sortKeys, QLatin1String(columns.at(section).field), m_headerModifiers & Qt::ControlModifier);
    rows = m_unsorted;
    sortTillRows(rows, sortKeys, numericFieldsOf(columns));
    {
        const QSignalBlocker block(grid);
        fillQueryGrid(grid, rows, columns);
    }
    showSortMarks();
}

// Starts each caption from its plain text, so old marks vanish. With one key the caption gets just
// the arrow; with two, an ascending second key shows the up arrow followed by 2, its rank.
void TfrmTillQuery::showSortMarks()
{
    const QList<QueryColumn> columns = tillQueryColumns(kind);
    for (int i = 0; i < columns.size(); ++i) {
        QString caption = queryTr(columns.at(i).caption);
        for (qsizetype k = 0; k < sortKeys.size(); ++k) {
            if (sortKeys.at(k).field != QLatin1String(columns.at(i).field))
                continue;
            caption += sortKeys.at(k).order == Qt::AscendingOrder ? QStringLiteral(" \u25B2") : QStringLiteral(" \u25BC");
            if (sortKeys.size() > 1)
                caption += QString::number(k + 1);
        }
        if (QTableWidgetItem *item = grid->horizontalHeaderItem(i))
            item->setText(caption);
    }
}

// Without a selected row it gives a sale holding just the till's people, which lets the designer
// open on an empty list. Otherwise the sale is read from the database, which can throw; both
// callers catch that.
ReceiptSale TfrmTillQuery::currentSale()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= rows.size()) {
        ReceiptSale none;
        none.people = receiptPeopleFromTill();
        return none;
    }
    return readStoredSale(connection(), rows.value(row, QStringLiteral("OrderNo")).toString());
}

void TfrmTillQuery::printSale()
{
    // Checked here because currentSale would answer with an empty sale, and that would be printed.
    if (grid->currentRow() < 0 || grid->currentRow() >= rows.size())
        return;
    try {
        // The receipt options are read from the settings file for each print, so a change counts
        // from the next one.
        printReceiptTemplateOf(ReceiptTemplateKind::SaleList, readReceiptOptions(till().strQTIniFile), currentSale());
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
    }
}

// Needs no selected row, unlike printSale: a template can be designed without a sale.
void TfrmTillQuery::designSale()
{
    try {
        DesignReceiptTemplate(this, currentSale(), ReceiptTemplateKind::SaleList);
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
    }
}

} // namespace tolvex::pos
