/*
 * Builds the forms for records that belong to a client and adds their loading and saving steps.
 * The constructors lay out the fields and only register pick lists and today fields; IniForm later
 * fills the lists, and initNewRow uses the date fields. The client number has to be set before the
 * form opens, because the lists and a new row depend on it. The sale chance editor also keeps a
 * second dataset for its goods lines, which is opened in IniForm, edited through the grid, posted
 * in beforeSave and written in moreSaveSteps.
 */
#include "masterdata/ui/ClientEditors.h"

#include "foundation/routines/Messages.h"
#include "foundation/routines/PriceLookups.h"
#include "foundation/session/TDMFM.h"
#include "masterdata/ClientRecordRules.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"
#include "shared/PersonTexts.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// COALESCE makes a NULL StopFlag count as 0, so operators whose flag was never set are still
// listed.
const QString kOperatorsSql = QStringLiteral(
    "SELECT UserNo, UserName FROM JBUser WHERE COALESCE(StopFlag, 0) = 0 ORDER BY UserCode");
// The :client parameter is bound in IniForm. LinkManNo as second sort key keeps the order stable
// when two persons share a code.
const QString kContactMenSql = QStringLiteral(
    "SELECT LinkManNo, LinkManName FROM KHContactMan WHERE ClientNo = :client ORDER BY LinkManCode, LinkManNo");

} // namespace

TfrmRootClientSet::TfrmRootClientSet(QWidget *parent, const QString &objectName, const QString &caption)
    : MasterEditor(parent, objectName, caption)
{
}

// The field is fixed to UserNo, so an editor can use this only if its table has that column. The
// combo is just remembered here; IniForm runs the statement.
QComboBox *TfrmRootClientSet::addOperatorList(FormBuilder &f, const QString &label)
{
    QComboBox *c = addKeyList(f, label, QStringLiteral("UserNo"));
    m_operatorLists << c;
    return c;
}

// Kept apart from the operator lists because its statement needs the client as a parameter.
QComboBox *TfrmRootClientSet::addContactManList(FormBuilder &f, const QString &label)
{
    QComboBox *c = addKeyList(f, label, QStringLiteral("LinkManNo"));
    m_contactLists << c;
    return c;
}

// IniForm runs the statement without parameters, so it must not contain any. The callers here
// select the key first and the text second.
QComboBox *TfrmRootClientSet::addCodeList(FormBuilder &f, const QString &label, const QString &field,
                                          const QString &sql)
{
    QComboBox *c = addKeyList(f, label, field);
    m_codeLists.append({c, sql});
    return c;
}

// Only the field name is recorded. initNewRow fills in the date, so an existing record keeps the
// one it was stored with.
QDateEdit *TfrmRootClientSet::addToday(FormBuilder &f, const QString &label, const QString &field)
{
    m_todayFields << field;
    return addDate(f, label, field);
}

// The editor's own client number is also the fallback when the dataset is closed, empty or has no
// ClientNo column.
QString TfrmRootClientSet::recordClient() const
{
    DataSet *ds = dtsBaseInfo();
    if (mode() != RecordMode::New && ds->isActive() && !ds->isEmpty() && ds->hasField(QStringLiteral("ClientNo")))
        return ds->value(QStringLiteral("ClientNo")).toString();
    return m_clientNo;
}

// The base class goes first because recordClient() looks into the record's dataset. For example,
// if an existing record belongs to client 7 while setClientNo was given 3, the contact lists show
// the persons of client 7.
void TfrmRootClientSet::IniForm()
{
    MasterEditor::IniForm();
    for (const auto &[combo, sql] : std::as_const(m_codeLists))
        fillKeyList(combo, sql);
    for (QComboBox *c : std::as_const(m_operatorLists))
        fillKeyList(c, kOperatorsSql);
    // Only the contact persons of this record's client.
    for (QComboBox *c : std::as_const(m_contactLists))
        fillKeyList(c, kContactMenSql, {{QStringLiteral("client"), recordClient()}});
}

// The hasField checks let one routine serve tables with different columns. The date comes from the
// workstation's clock, not from the database server.
void TfrmRootClientSet::initNewRow(DataSet &ds)
{
    MasterEditor::initNewRow(ds);
    if (ds.hasField(QStringLiteral("ClientNo")))
        ds.setValue(QStringLiteral("ClientNo"), m_clientNo);
    for (const QString &field : std::as_const(m_todayFields))
        if (ds.hasField(field))
            ds.setValue(field, QDate::currentDate());
}

// The client is written once more just before a new record is saved, so a setClientNo made after
// initNewRow still counts. In other modes the stored client is left alone, so saving here doesn't
// move a record to another client.
void TfrmRootClientSet::beforeSave(DataSet &ds)
{
    MasterEditor::beforeSave(ds);
    if (mode() == RecordMode::New && ds.hasField(QStringLiteral("ClientNo")))
        ds.setValue(QStringLiteral("ClientNo"), m_clientNo);
}

// Runs the base step first, then puts the client back and moves the focus to the first field, if
// there is one, for the next entry.
void TfrmRootClientSet::AfterAddData()
{
    MasterEditor::AfterAddData();
    DataSet *ds = dtsBaseInfo();
    // A continued entry stays with the same client.
    if (ds->isActive() && !ds->isEmpty() && ds->hasField(QStringLiteral("ClientNo")))
        ds->setValue(QStringLiteral("ClientNo"), m_clientNo);
    if (QWidget *first = firstField())
        first->setFocus();
}

QString TfrmRootClientSet::saveFailureText() const { return tr("保存失败！原因："); }

// ---------------------------------------------------------------------------

TfrmContactEdit::TfrmContactEdit(QWidget *parent)
    : TfrmRootClientSet(parent, QStringLiteral("frmContactEdit"), tr("编辑联系记录"))
{
    FormBuilder f(pnlBody());
    QLineEdit *no = addText(f, tr("编  号"), QStringLiteral("ContactNo"));
    // The number is shown but can't be typed over.
    no->setReadOnly(true);
    addToday(f, tr("联系日期"), QStringLiteral("ContactDate"));
    addCodeList(f, tr("联系方式"), QStringLiteral("CMeansNo"),
                QStringLiteral("SELECT CMeansNo, CMeansName FROM KHContactMeans ORDER BY CMeansNo"));
    addCodeList(f, tr("联系性质"), QStringLiteral("CKindNo"),
                QStringLiteral("SELECT CKindNo, CKindNAme FROM KHContactKind ORDER BY CKindNo"));
    addContactManList(f, tr("客户联系人"));
    addDate(f, tr("下次联系日期"), QStringLiteral("NextDdate"));
    addMemo(f, tr("联系内容"), QStringLiteral("Content"));
    addMemo(f, tr("反馈信息"), QStringLiteral("BackMsg"));
    f.addStretch();
    setRequired({{QStringLiteral("CMeansNo"), tr("联系人方式不能为空")},
                 {QStringLiteral("CKindNo"), tr("联系性质名称不能为空")},
                 {QStringLiteral("Content"), tr("联系内容不能为空")}});
}

// This form registers no pick list and no today field, so the loops in the base class have nothing
// to do for it; only the handling of the client number applies.
TfrmContactManEdit::TfrmContactManEdit(QWidget *parent)
    : TfrmRootClientSet(parent, QStringLiteral("frmContactManEdit"), tr("编辑联系人"))
{
    FormBuilder f(pnlBody());
    addText(f, tr("编  号"), QStringLiteral("LinkManCode"));
    addText(f, tr("姓  名"), QStringLiteral("LinkManName"));
    addText(f, tr("部  门"), QStringLiteral("Department"));
    addStoredTextList(f, tr("性  别"), QStringLiteral("Sex"), sexTexts(), sexLabel);
    addText(f, tr("职  务"), QStringLiteral("Duty"));
    addText(f, tr("电  话"), QStringLiteral("TelePhone"));
    addDate(f, tr("生  日"), QStringLiteral("BirthDate"));
    addText(f, tr("手  机"), QStringLiteral("MobilPhone"));
    addText(f, QStringLiteral("E_Mail"), QStringLiteral("Email"));
    addText(f, QStringLiteral("QQ"), QStringLiteral("QQ"));
    addText(f, QStringLiteral("MSN"), QStringLiteral("MSN"));
    addText(f, tr("地  址"), QStringLiteral("Address"));
    addMemo(f, tr("备  注"), QStringLiteral("Memo"));
    addFlag(f, tr("主联系人"), QStringLiteral("MainFlag"));
    f.addStretch();
    setRequired({{QStringLiteral("LinkManCode"), tr("联系人编号不能为空")},
                 {QStringLiteral("LinkManName"), tr("联系人名称不能为空")}});
}

TfrmKHServer::TfrmKHServer(QWidget *parent)
    : TfrmRootClientSet(parent, QStringLiteral("frmKHServer"), tr("客户服务记录"))
{
    FormBuilder f(pnlBody());
    addToday(f, tr("服务日期"), QStringLiteral("ServerDate"));
    addNumber(f, tr("服务天数"), QStringLiteral("ServerDays"));
    addText(f, tr("电  话"), QStringLiteral("ContactPhone"));
    addText(f, tr("手   机"), QStringLiteral("MobilePohne"));
    addOperatorList(f, tr("受理人"));
    addContactManList(f, tr("客户联系人"));
    addMemo(f, tr("服务内容"), QStringLiteral("ServerContent"));
    addMemo(f, tr("解决方法"), QStringLiteral("Method"));
    f.addStretch();
    setRequired({{QStringLiteral("UserNo"), tr("受理人编号不能为空")},
                 {QStringLiteral("ServerContent"), tr("服务内容不能为空")}});
}

TfrmKHInterview::TfrmKHInterview(QWidget *parent)
    : TfrmRootClientSet(parent, QStringLiteral("frmKHInterview"), tr("客户回访记录编辑"))
{
    FormBuilder f(pnlBody());
    addToday(f, tr("回访日期"), QStringLiteral("InterviewDate"));
    addTime(f, tr("回访时间"), QStringLiteral("InterViewTime"));
    addOperatorList(f, tr("受理人"));
    addContactManList(f, tr("客户联系人"));
    // The key column of the statement is also the name of the edited field, so the two spellings
    // have to stay the same.
    addCodeList(f, tr("回访类型"), QStringLiteral("InteviewTypeNo"),
                QStringLiteral("SELECT InteviewTypeNo, InteviewTypeName FROM KHBInterviewType ORDER BY InteviewTypeNo"));
    f.newRow();
    addMemo(f, tr("回访内容"), QStringLiteral("InterviewContent"));
    addMemo(f, tr("反馈信息"), QStringLiteral("BackMSG"));
    f.addStretch();
    setRequired({{QStringLiteral("UserNo"), tr("受理人编号不能为空")},
                 {QStringLiteral("InterviewContent"), tr("回访内容不能为空")}});
}

TfrmKHCompact::TfrmKHCompact(QWidget *parent)
    : TfrmRootClientSet(parent, QStringLiteral("frmKHCompact"), tr("客户相关合同编辑"))
{
    FormBuilder f(pnlBody());
    addToday(f, tr("签订日期"), QStringLiteral("EndorseDate"));
    addDate(f, tr("生效日期"), QStringLiteral("ExcueDate"));
    addDate(f, tr("结束日期"), QStringLiteral("EndDate"));
    addText(f, tr("合同主题"), QStringLiteral("CompactName"));
    addOperatorList(f, tr("我方签订人"));
    addContactManList(f, tr("客户签订人"));
    addMemo(f, tr("合同内容"), QStringLiteral("CompactContent"));
    f.addStretch();
    setRequired({{QStringLiteral("CompactName"), tr("合同主题不能为空")},
                 {QStringLiteral("CompactContent"), tr("合同内容不能为空")}});
}

TfrmKHStop::TfrmKHStop(QWidget *parent) : TfrmRootClientSet(parent, QStringLiteral("frmKHStop"), tr("终止合作编辑"))
{
    FormBuilder f(pnlBody(), 1);
    addToday(f, tr("终止日期"), QStringLiteral("StopDate"));
    addMemo(f, tr("终止原因"), QStringLiteral("Reasons"), 1);
    f.addStretch();
    setRequired({{QStringLiteral("Reasons"), tr("终止原因不能为空")}});
    // The editor stays open; after the first save it changes that record.
    useOwnSave(true);
}

// Passes on the key given to the save step, not the editor's client number.
void TfrmKHStop::moreSaveSteps(const QString &key) { markClientStopped(connection(), key); }

// ---------------------------------------------------------------------------

TfrmKHSaleChance::TfrmKHSaleChance(QWidget *parent)
    : TfrmRootClientSet(parent, QStringLiteral("frmKHSaleChance"), tr("销售机会编辑"))
{
    FormBuilder f(pnlBody());
    addText(f, tr("机会主题"), QStringLiteral("Theme"), 2);
    f.newRow();
    addToday(f, tr("录入时间"), QStringLiteral("CreateDate"));
    addDate(f, tr("预计成交日"), QStringLiteral("PreDate"));
    addNumber(f, tr("预计成交额"), QStringLiteral("PreAmount"));
    addNumber(f, tr("双方报价差额"), QStringLiteral("DiffAmount"));
    addCodeList(f, tr("机会等级"), QStringLiteral("ChanceLevelNo"),
                QStringLiteral("SELECT ChanceLevelNo, ChanceLeveName FROM KHBChanceLevel ORDER BY ChanceLevelNo"));
    addFlag(f, tr("是否已完成"), QStringLiteral("FinishFlag"));
    addOperatorList(f, tr("我方报价人"));
    addContactManList(f, tr("客户报价人"));
    addMemo(f, tr("销售机会描述"), QStringLiteral("Description"));

    // The editor owns the lines and their model through the Qt parent, so neither is deleted by
    // hand. The dataset has to exist before the model that wraps it.
    m_lines = new DataSet(this);
    m_lines->setObjectName(QStringLiteral("dtsDetail"));
    m_model = new DataSetModel(m_lines, this);
    m_grid = new DataGrid(pnlBody());
    m_grid->setObjectName(QStringLiteral("dbgDetail"));
    m_grid->setModel(m_model);
    // Without this policy Qt doesn't emit customContextMenuRequested, and the popup connected
    // below would not open.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // QT_TR_NOOP only marks the captions for translation; the tr() call in the loop below does the
    // translating. Goods name and cost price are read-only because addLine fills them from the
    // picked goods.
    const struct
    {
        const char *field;
        const char *caption;
        bool readOnly;
    } cols[] = {{"GoodsName", QT_TR_NOOP("商品名称"), true},
                {"CPrice", QT_TR_NOOP("成本价"), true},
                {"Quantity", QT_TR_NOOP("数量"), false},
                {"CAmount", QT_TR_NOOP("成本金额"), true},
                {"WePrice", QT_TR_NOOP("我方报价\n单价"), false},
                {"WeAmount", QT_TR_NOOP("我方报价\n金额"), false},
                {"ClientPrice", QT_TR_NOOP("客户报价\n单价"), false},
                {"ClientAmount", QT_TR_NOOP("客户报价\n金额"), false},
                {"DiffAmount", QT_TR_NOOP("报价差额"), true},
                {"Memo", QT_TR_NOOP("备注"), false}};
    QList<GridColumn> columns;
    for (const auto &c : cols) {
        GridColumn g;
        g.field = QString::fromLatin1(c.field);
        g.caption = tr(c.caption);
        g.readOnly = c.readOnly;
        g.width = g.field == QLatin1String("GoodsName") ? 160 : 80;
        columns << g;
    }
    m_grid->setColumns(columns);
    auto *title = new QLabel(tr("销售机会商品"), pnlBody());
    f.add(QString(), title, 2);
    f.newRow();
    f.add(QString(), m_grid, 2);

    m_popup = new QMenu(this);
    QAction *add = m_popup->addAction(tr("新增"));
    add->setObjectName(QStringLiteral("NAddLine"));
    QAction *del = m_popup->addAction(tr("删除行"));
    del->setObjectName(QStringLiteral("NDeleteLine"));
    connect(add, &QAction::triggered, this, &TfrmKHSaleChance::addLine);
    connect(del, &QAction::triggered, this, &TfrmKHSaleChance::deleteLine);
    // The position arrives in the grid's coordinates, while a popup needs screen coordinates.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_grid->mapToGlobal(pos)); });
    // The signal brings only the row, so the column is taken from the view's current index. It is
    // -1 when there is no current cell, which the check rules out before the field name is asked
    // for.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) {
        const int column = m_grid->view()->currentIndex().column();
        if (column >= 0 && m_grid->fieldName(column).compare(QLatin1String("GoodsName"), Qt::CaseInsensitive) == 0)
            addLine();
    });
    // Keeps the dataset's current row in step with the grid, so that deleteLine works on the
    // selected line. A negative row means no selection, and a row that is already current needs no
    // move.
    connect(m_grid, &DataGrid::currentSourceRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_lines->row())
            m_lines->moveToRow(row);
    });
    // Only these fields start the arithmetic. The handler captures its field name by value because
    // it runs long after the loop variable is gone, and the name tells the arithmetic which entry
    // was changed.
    for (const char *field : {"Quantity", "WePrice", "ClientPrice", "WeAmount", "ClientAmount"}) {
        const QString name = QString::fromLatin1(field);
        m_lines->onFieldChange(name, [this, name](DataField) { fieldChanged(name); });
    }
    setRequired({{QStringLiteral("Theme"), tr("主题不能为空")},
                 {QStringLiteral("ChanceLevelNo"), tr("机会等级不能为空")}});
}

// The single test for changing lines: IniForm, addLine and deleteLine all use it.
bool TfrmKHSaleChance::linesEditable() const { return mode() != RecordMode::View; }

void TfrmKHSaleChance::IniForm()
{
    TfrmRootClientSet::IniForm();
    try {
        // The lines are opened for a new record too, since addLine does nothing on an inactive
        // dataset. The LEFT JOIN keeps a line whose goods row is missing, with empty code and
        // name. After a database error the message is shown and the form still opens.
        m_lines->open(connection(),
                      QStringLiteral("SELECT d.*, g.GoodsCode, g.GoodsName FROM KHSaleChanceDetail d "
                                     "LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo WHERE d.SaleChanceNo = :no "
                                     "ORDER BY g.GoodsCode"),
                      {{QStringLiteral("no"), mode() == RecordMode::New ? QString() : strKeyValue}});
    } catch (const DbError &e) {
        ShowErrorMsg(tr("打开数据失败！原因：") + e.reason(), this);
    }
    m_model->setReadOnly(!linesEditable());
    m_grid->setReadOnly(!linesEditable());
    ShowCostPrice(*m_grid, QStringLiteral("CPrice"), QStringLiteral("CAmount"));
}

// A handler can be entered again while it runs: if the arithmetic for Quantity writes WeAmount,
// the handler for WeAmount calls this method, finds the flag set and returns at once.
void TfrmKHSaleChance::fieldChanged(const QString &field)
{
    // The arithmetic writes fields of its own line: no second round.
    if (m_computing)
        return;
    m_computing = true;
    recomputeSaleChanceRow(*m_lines, field);
    m_computing = false;
}

void TfrmKHSaleChance::appendEmptyLine()
{
    m_lines->append();
}

// Picks a goods, refuses one already in the lines, fills a free or new line and leaves an empty
// line behind for the next pick. Nothing is changed when the pick is cancelled or brings no goods.
void TfrmKHSaleChance::addLine()
{
    if (!linesEditable() || !m_lines->isActive())
        return;
    DataSet goods;
    try {
        if (!FindOrSelectGoods(QStringLiteral("GoodsName"), QString(), QString(), goods) || goods.isEmpty())
            return;
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    const QString goodsNo = goods.value(QStringLiteral("GoodsNo")).toString();
    // An open edit is posted before the lines are searched and the current row is moved.
    if (m_lines->isEditing())
        m_lines->post();
    if (saleChanceHasGoods(*m_lines, goodsNo)) {
        ShowHintMsg(tr("已存在该商品！"), this);
        return;
    }
    // An empty line left by the last pick takes the goods.
    const int goodsField = m_lines->fieldIndex(QStringLiteral("GoodsNo"));
    bool reuse = false;
    // The search starts at the end because the last pick left its empty line there. With goods in
    // rows 0 and 1 and row 2 empty, row 2 is filled and row 3 is appended as the next empty line.
    // With no rows the loop is skipped and a line is appended.
    for (int r = m_lines->recordCount() - 1; r >= 0; --r) {
        if (m_lines->rowRef(r).value(goodsField).toString().isEmpty()) {
            m_lines->moveToRow(r);
            m_lines->edit();
            reuse = true;
            break;
        }
    }
    if (!reuse)
        m_lines->append();
    // Quantity has a change handler, so the flag keeps the arithmetic from running while the line
    // is being filled. It has to be cleared before the user types again, or later entries would
    // not be calculated.
    m_computing = true;
    m_lines->setValue(QStringLiteral("GoodsNo"), goodsNo);
    m_lines->setValue(QStringLiteral("GoodsCode"), goods.value(QStringLiteral("GoodsCode")));
    m_lines->setValue(QStringLiteral("GoodsName"), goods.value(QStringLiteral("GoodsName")));
    m_lines->setValue(QStringLiteral("CPrice"), Decimal::fromVariant(goods.value(QStringLiteral("CostPrice"))).toVariant());
    m_lines->setValue(QStringLiteral("Quantity"), Decimal().toVariant());
    m_computing = false;
    m_lines->post();
    appendEmptyLine();
}

void TfrmKHSaleChance::deleteLine()
{
    if (!linesEditable() || !m_lines->isActive() || m_lines->isEmpty())
        return;
    // A line still being inserted is not yet a posted row, so it is cancelled; a posted one is
    // deleted.
    if (m_lines->state() == DataSet::State::Insert)
        m_lines->cancel();
    else
        m_lines->deleteRow();
}

void TfrmKHSaleChance::beforeSave(DataSet &ds)
{
    TfrmRootClientSet::beforeSave(ds);
    // Posts the line still being typed, so that its values are in the dataset before the
    // difference is taken and the lines are written.
    if (m_lines->isActive() && m_lines->isEditing())
        m_lines->post();
    const Decimal typed = Decimal::fromVariant(ds.value(QStringLiteral("DiffAmount")));
    // If the header says 50 and two lines differ by 30 and 15, the record is saved with 45;
    // without lines the typed 50 stays. The field is written only when the result differs from
    // what was there.
    const Decimal diff = saleChanceDiffAmount(*m_lines, typed);
    if (diff != typed)
        ds.setValue(QStringLiteral("DiffAmount"), diff.toVariant());
}

// The lines are written under the key handed in here, because a new record had no number when
// IniForm opened them. This relies on beforeSave having posted the last edit.
void TfrmKHSaleChance::moreSaveSteps(const QString &key)
{
    writeSaleChanceLines(connection(), key, *m_lines);
}

} // namespace tolvex
