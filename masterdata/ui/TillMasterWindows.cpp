/*
 * Builds the windows that maintain shops, counters and cashiers, plus a dialog for the till
 * settings. Each list window names its query, table and key and owns the editor for its rows. The
 * editors fill their pick lists before the base class loads the record, and check the row's values
 * before the base class validates. The cashier editor holds its password and rights outside the
 * bound fields and brings them into the save through beforeSave and moreSaveSteps. The shop and
 * cashier editors can open a further editor to add a store or shop on the spot.
 */
#include "masterdata/ui/TillMasterWindows.h"

#include "foundation/forms/BaseRecordRules.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tolvex {

namespace {

// Reads one field of the current row as text. An inactive or empty set, or an unknown field, gives
// an empty string, so the checks see a blank input instead of reaching value() without a row.
QString textOf(DataSet *ds, const QString &field)
{
    return ds->isActive() && !ds->isEmpty() && ds->hasField(field) ? ds->value(field).toString() : QString();
}

// Puts the last key of a keyed list into the row (after "新增" made one).
void takeLastEntry(MasterEditor &editor, QComboBox *combo, const QString &field)
{
    // The lists are filled in order of their key, so the last entry carries the highest one. An
    // empty list, or a last entry without a key, leaves the row unchanged.
    if (combo->count() == 0)
        return;
    const QString key = combo->itemData(combo->count() - 1).toString();
    if (key.isEmpty())
        return;
    DataSet *ds = editor.dtsBaseInfo();
    if (ds->isActive() && ds->isEmpty())
        ds->append();
    ds->setValue(field, key);
    combo->setCurrentIndex(combo->count() - 1);
}

// Turns a failed check into a message and returns true when the caller has to stop. The focus goes
// to the control bound to check.field; if there is none, it stays where it is.
bool refuse(MasterEditor &editor, const TillMasterCheck &check)
{
    if (check.ok())
        return false;
    ShowHintMsg(check.message, &editor);
    if (QWidget *w = editor.binder()->controlOf(check.field))
        w->setFocus();
    return true;
}

} // namespace

// Opens the registered editor on a new record, set up with the given table, key and query. It
// reports nothing back, so the callers reload their list afterwards to see a new row. A class name
// that yields no TfrmRootSet ends the call quietly.
void openNewRecord(QWidget *parent, const QString &editorClass, const QString &table, const QString &keyColumn,
                   const QString &namedSql)
{
    std::unique_ptr<QWidget> w(WindowRegistry::instance().create(editorClass, parent));
    auto *editor = qobject_cast<TfrmRootSet *>(w.get());
    if (!editor)
        return;
    editor->setWindowFlags(Qt::Dialog);
    editor->setTableName(table);
    editor->setTableKey(keyColumn);
    // The condition 1=2 matches no row, so the query delivers the columns with an empty set for
    // the new record to go into.
    editor->setBaseSQL(FillModuleSQL(GetModuleSQL(namedSql), QStringLiteral("1=2")));
    editor->setTypeNoValue(QString());
    editor->setTypeNameValue(QString());
    editor->setKeyValue(QString());
    editor->setEditFlag(int(RecordMode::New));
    // The calling window's execDialog is preferred; a parent that is no TfrmRoot gets a plain
    // exec. The editor is destroyed when this function returns.
    if (auto *root = qobject_cast<TfrmRoot *>(parent))
        root->execDialog(*editor);
    else
        editor->exec();
}

// ---------------------------------------------------------------------------

TfrmShopInfoEdit::TfrmShopInfoEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmShopInfoEdit"), tr("零售店资料编辑"))
{
    FormBuilder f(pnlBody());
    addText(f, tr("店代码"), QStringLiteral("ShopCode"));
    addText(f, tr("店名称"), QStringLiteral("ShopName"));
    cmbStore = addKeyList(f, tr("店仓库"), QStringLiteral("StoreNo"));
    btnNewStore = new QPushButton(tr("新增"), pnlBody());
    btnNewStore->setObjectName(QStringLiteral("btnNewStore"));
    btnNewStore->setAutoDefault(false);
    f.addBare(btnNewStore);
    addMemo(f, tr("备  注"), QStringLiteral("Memo"));
    chkIsRegist = addFlag(f, tr("已使用"), QStringLiteral("IsRegist"));
    f.addStretch();
    connect(btnNewStore, &QPushButton::clicked, this, &TfrmShopInfoEdit::newStore);
}

void TfrmShopInfoEdit::loadStores()
{
    fillKeyList(cmbStore, QStringLiteral("SELECT StoreNo, StoreName FROM JBStore ORDER BY StoreNo"));
}

void TfrmShopInfoEdit::IniForm()
{
    // The stores are loaded before the base class runs, so the list already holds the entry for
    // the record's StoreNo when the record is brought in.
    loadStores();
    MasterEditor::IniForm();
    btnNewStore->setEnabled(!isViewMode());
}

// Opens the store editor over the shop, then reloads the list and takes its last entry into the
// row. The reload has to come first, as takeLastEntry looks at the box and not at the database.
void TfrmShopInfoEdit::newStore()
{
    if (isViewMode())
        return;
    openNewRecord(this, QStringLiteral("TfrmStoreEdit"), QStringLiteral("JBStore"), QStringLiteral("StoreNo"),
                  QStringLiteral("SQLStore"));
    loadStores();
    takeLastEntry(*this, cmbStore, QStringLiteral("StoreNo"));
}

// Runs the shop rules on the row's values first; the base class validates only after they pass.
bool TfrmShopInfoEdit::ValidateRecord()
{
    DataSet *ds = dtsBaseInfo();
    if (refuse(*this, checkShop(textOf(ds, QStringLiteral("ShopCode")), textOf(ds, QStringLiteral("ShopName")),
                                textOf(ds, QStringLiteral("StoreNo")))))
        return false;
    return MasterEditor::ValidateRecord();
}

void TfrmShopInfoEdit::AfterAddData()
{
    MasterEditor::AfterAddData();
    // Reloading picks up stores added since the list was last filled, and the cursor returns to
    // the code for the next shop.
    loadStores();
    focusField(QStringLiteral("ShopCode"));
}

QString TfrmShopInfoEdit::saveFailureText() const
{
    return tr("保存失败，已存在相同编号");
}

// ---------------------------------------------------------------------------

TfrmShopTemEdit::TfrmShopTemEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmShopTemEdit"), tr("柜组资料编辑"))
{
    FormBuilder f(pnlBody());
    addText(f, tr("柜组代码"), QStringLiteral("ShopTemCode"));
    addText(f, tr("柜组名称"), QStringLiteral("ShopTemName"));
    cmbShop = addKeyList(f, tr("所属零售店"), QStringLiteral("ShopNo"));
    f.addStretch();
}

void TfrmShopTemEdit::IniForm()
{
    // As in the shop editor, the list is filled before the base class brings in the record that
    // refers to it.
    fillKeyList(cmbShop, QStringLiteral("SELECT ShopNo, ShopName FROM QTShop ORDER BY ShopNo"));
    MasterEditor::IniForm();
}

bool TfrmShopTemEdit::ValidateRecord()
{
    DataSet *ds = dtsBaseInfo();
    const TillMasterCheck check = checkShopTem(textOf(ds, QStringLiteral("ShopTemCode")),
                                               textOf(ds, QStringLiteral("ShopTemName")),
                                               textOf(ds, QStringLiteral("ShopNo")));
    if (refuse(*this, check))
        return false;
    return MasterEditor::ValidateRecord();
}

void TfrmShopTemEdit::AfterAddData()
{
    MasterEditor::AfterAddData();
    fillKeyList(cmbShop, QStringLiteral("SELECT ShopNo, ShopName FROM QTShop ORDER BY ShopNo"));
    focusField(QStringLiteral("ShopTemCode"));
}

QString TfrmShopTemEdit::saveFailureText() const
{
    return tr("保存失败，已存在相同编号");
}

// ---------------------------------------------------------------------------

TfrmCashierEdit::TfrmCashierEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmCashierEdit"), tr("收银员资料编辑"))
{
    FormBuilder f(pnlBody());
    addText(f, tr("收银员代码"), QStringLiteral("CashierCode"));
    addText(f, tr("收银员名称"), QStringLiteral("CashierName"));
    cmbShop = addKeyList(f, tr("所属零售店"), QStringLiteral("ShopNo"));
    btnNewShop = new QPushButton(tr("新增"), pnlBody());
    btnNewShop->setObjectName(QStringLiteral("btnNewShop"));
    btnNewShop->setAutoDefault(false);
    f.addBare(btnNewShop);
    // The password is never shown: a typed one is stored as a salted hash.
    edtPassword = new QLineEdit(pnlBody());
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    // Added without a field name, unlike the inputs around it: the typed text reaches the row only
    // through beforeSave.
    f.add(tr("收银员密码"), edtPassword);
    addIndexList(f, tr("奖金 依据"), QStringLiteral("PremiumType"), {tr("毛销售额"), tr("净销售额")});
    addNumber(f, tr("奖金率(%)"), QStringLiteral("PremiumRate"));
    f.newRow();

    grpRights = new QGroupBox(tr("收银员权限设置"), pnlBody());
    grpRights->setObjectName(QStringLiteral("grpRights"));
    auto *grid = new QGridLayout(grpRights);
    int i = 0;
    // The boxes follow the order of cashierRightBoxes, and loadRights and tickedRights match the
    // two lists by index, so order and length have to stay the same. They fill rows of four: with
    // i = 5 a box lands in row 1, column 1.
    for (const CashierRightBox &box : cashierRightBoxes()) {
        auto *k = new QCheckBox(box.caption, grpRights);
        k->setObjectName(box.boxName);
        rightBoxes << k;
        grid->addWidget(k, i / 4, i % 4);
        ++i;
    }
    auto *all = new QPushButton(tr("全选"), grpRights);
    auto *none = new QPushButton(tr("全清"), grpRights);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    none->setObjectName(QStringLiteral("btnClearAll"));
    for (QPushButton *b : {all, none})
        b->setAutoDefault(false);
    // After the loop i is the number of boxes. Ten boxes would fill rows 0 to 2, and 10 / 4 + 1
    // puts the two buttons in row 3, below them.
    grid->addWidget(all, i / 4 + 1, 2);
    grid->addWidget(none, i / 4 + 1, 3);
    connect(all, &QPushButton::clicked, this, [this] { selectAllRights(true); });
    connect(none, &QPushButton::clicked, this, [this] { selectAllRights(false); });
    f.addBare(grpRights, 2);
    f.addStretch();
    connect(btnNewShop, &QPushButton::clicked, this, &TfrmCashierEdit::newShop);
}

void TfrmCashierEdit::loadShops()
{
    fillKeyList(cmbShop, QStringLiteral("SELECT ShopNo, ShopName FROM QTShop ORDER BY ShopNo"));
}

// Shows the rights stored for the cashier. The boxes are cleared first, because the editor may
// have shown another cashier before, and a new record has no rights to read.
void TfrmCashierEdit::loadRights()
{
    selectAllRights(false);
    if (mode() == RecordMode::New || strKeyValue.isEmpty())
        return;
    try {
        const QList<int> held = readCashierRights(connection(), strKeyValue);
        for (int i = 0; i < rightBoxes.size(); ++i)
            rightBoxes[i]->setChecked(held.contains(cashierRightBoxes().at(i).rightId));
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
}

void TfrmCashierEdit::IniForm()
{
    loadShops();
    MasterEditor::IniForm();
    edtPassword->clear();
    // The stored password is not shown, so the empty box needs a hint: when changing a cashier,
    // leaving it blank keeps the present one.
    edtPassword->setPlaceholderText(mode() == RecordMode::New ? QString() : tr("不修改请留空"));
    loadRights();
    const bool editable = !isViewMode();
    btnNewShop->setEnabled(editable);
    edtPassword->setEnabled(editable);
    grpRights->setEnabled(editable);
}

void TfrmCashierEdit::selectAllRights(bool on)
{
    for (QCheckBox *k : std::as_const(rightBoxes))
        k->setChecked(on);
}

// Collects the right ids of the ticked boxes by position, the reverse of loadRights; moreSaveSteps
// writes the result.
QList<int> TfrmCashierEdit::tickedRights() const
{
    QList<int> rights;
    for (int i = 0; i < rightBoxes.size(); ++i)
        if (rightBoxes[i]->isChecked())
            rights << cashierRightBoxes().at(i).rightId;
    return rights;
}

void TfrmCashierEdit::newShop()
{
    if (isViewMode())
        return;
    openNewRecord(this, QStringLiteral("TfrmShopInfoEdit"), QStringLiteral("QTShop"), QStringLiteral("ShopNo"),
                  QStringLiteral("SQLShopInfo"));
    loadShops();
    takeLastEntry(*this, cmbShop, QStringLiteral("ShopNo"));
}

bool TfrmCashierEdit::ValidateRecord()
{
    DataSet *ds = dtsBaseInfo();
    const TillMasterCheck check =
        checkCashier(textOf(ds, QStringLiteral("CashierCode")), textOf(ds, QStringLiteral("CashierName")),
                     edtPassword->text(), textOf(ds, QStringLiteral("ShopNo")), mode() == RecordMode::New);
    // The password box is not bound to a field, so refuse is not used to find it by name; the
    // message and the focus are handled here.
    if (check.field == QLatin1String("Password")) {
        ShowHintMsg(check.message, this);
        edtPassword->setFocus();
        return false;
    }
    if (refuse(*this, check))
        return false;
    return MasterEditor::ValidateRecord();
}

void TfrmCashierEdit::initNewRow(DataSet &ds)
{
    MasterEditor::initNewRow(ds);
    // A new cashier starts with the first bonus basis in the list, 毛销售额, at index 0.
    ds.setValue(QStringLiteral("PremiumType"), 0);
}

void TfrmCashierEdit::beforeSave(DataSet &ds)
{
    MasterEditor::beforeSave(ds);
    // An empty box leaves the field untouched, so changing other data keeps the old password. What
    // goes into the row is the hash, not the typed text.
    if (!edtPassword->text().isEmpty())
        ds.setValue(QStringLiteral("Password"), cashierPasswordHash(edtPassword->text()));
}

void TfrmCashierEdit::moreSaveSteps(const QString &key)
{
    // Inside the save's transaction: the rights are replaced as a whole.
    writeCashierRights(connection(), key, tickedRights());
}

// Rights and password are not part of the bound row, so they are cleared by hand; otherwise the
// next cashier would inherit those of the one just saved.
void TfrmCashierEdit::AfterAddData()
{
    MasterEditor::AfterAddData();
    selectAllRights(false);
    edtPassword->clear();
    loadShops();
    focusField(QStringLiteral("CashierCode"));
}

QString TfrmCashierEdit::saveFailureText() const
{
    return tr("保存失败，已存在相同编号");
}

// ---------------------------------------------------------------------------

TfrmShopInfo::TfrmShopInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmShopInfo"), tr("零售店资料"))
{
    // Query, table and key column belong together; newShop in the cashier editor passes the same
    // three to openNewRecord. The editor is a child of the list window and is destroyed with it.
    setMDataSQL(QStringLiteral("SQLShopInfo"));
    setMTableName(QStringLiteral("QTShop"));
    setBTableKey(QStringLiteral("ShopNo"));
    setRootSetForm(new TfrmShopInfoEdit(this));
}

TfrmShopTemInfo::TfrmShopTemInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmShopTemInfo"), tr("柜组资料"))
{
    setMDataSQL(QStringLiteral("SQLShopTemInfo"));
    setMTableName(QStringLiteral("QTShopTem"));
    setBTableKey(QStringLiteral("ShopTemNo"));
    setRootSetForm(new TfrmShopTemEdit(this));
}

TfrmCashierInfo::TfrmCashierInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmCashierInfo"), tr("收银员资料"))
{
    setMDataSQL(QStringLiteral("SQLCashier"));
    setMTableName(QStringLiteral("QTCashier"));
    setBTableKey(QStringLiteral("CashierNo"));
    setRootSetForm(new TfrmCashierEdit(this));
}

// The base version is not called, so DeleteCashierRecord does the whole deletion.
void TfrmCashierInfo::DeleteRecord(const QVariant &key)
{
    DeleteCashierRecord(connection(), key.toString());
}

// ---------------------------------------------------------------------------

TfrmSHOPSysSet::TfrmSHOPSysSet(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSHOPSysSet"));
    setWindowTitle(tr("零售店设置"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtHeader = new QLineEdit;
    edtHeaderExplain = new QLineEdit;
    edtFooterExplain = new QLineEdit;
    edtFooter = new QLineEdit;
    cmbPrintContent = new QComboBox;
    cmbPrintContent->setObjectName(QStringLiteral("cmbPrintContent"));
    // Each entry shows a label but carries the content value as its data. IniForm and save work
    // with the data, so the wording does not affect what is stored.
    for (const QString &content : receiptContents())
        cmbPrintContent->addItem(receiptContentLabel(content), content);
    edtAmountPoint = new QLineEdit;
    edtAmountPoint->setObjectName(QStringLiteral("edtAmountPoint"));
    edtPerJFAmount = new QLineEdit;
    edtPerJFAmount->setObjectName(QStringLiteral("edtPerJFAmount"));
    form->addRow(tr("报表标题"), edtHeader);
    form->addRow(tr("附属说明"), edtHeaderExplain);
    form->addRow(tr("附属脚注"), edtFooterExplain);
    form->addRow(tr("报表脚注"), edtFooter);
    form->addRow(tr("小票内容"), cmbPrintContent);
    form->addRow(tr("金额小数位数"), edtAmountPoint);
    form->addRow(tr("每一积分金额"), edtPerJFAmount);
    layout->addLayout(form);
    auto *flags = new QGridLayout;
    chkPrintDiscount = new QCheckBox(tr("打印折扣"));
    chkPrintCardNo = new QCheckBox(tr("打印会员卡号"));
    chkPrintOrderNo = new QCheckBox(tr("打印流水号"));
    chkPrintDisAmount = new QCheckBox(tr("打印优惠金额"));
    chkPrintPOSEmployee = new QCheckBox(tr("打印导购员"));
    chkSPNotDiscount = new QCheckBox(tr("促销商品不积分"));
    chkVIPNotDiscount = new QCheckBox(tr("会员价销售不积分"));
    chkVoucher = new QCheckBox(tr("礼卷消费必须输编号"));
    int i = 0;
    for (QCheckBox *k : {chkPrintDiscount, chkPrintCardNo, chkPrintOrderNo, chkPrintDisAmount, chkPrintPOSEmployee,
                         chkSPNotDiscount, chkVIPNotDiscount, chkVoucher}) {
        flags->addWidget(k, i / 3, i % 3);
        ++i;
    }
    layout->addLayout(flags);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *save = new QPushButton(tr("保存"));
    auto *cancel = new QPushButton(tr("取消"));
    save->setObjectName(QStringLiteral("btnSave"));
    for (QPushButton *b : {save, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // The explicit this-> is needed, since the local button named save hides the method of that
    // name. The dialog closes only after a successful save.
    connect(save, &QPushButton::clicked, this, [this] {
        if (this->save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads the settings into m_row and shows them. If reading fails, an error is shown and the boxes
// get the values of a default TillSettingsRow.
void TfrmSHOPSysSet::IniForm()
{
    TfrmRootDialog::IniForm();
    try {
        m_row = readTillSettings(connection());
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        m_row = TillSettingsRow{};
    }
    edtHeader->setText(m_row.header);
    edtHeaderExplain->setText(m_row.headerExplain);
    edtFooter->setText(m_row.footer);
    edtFooterExplain->setText(m_row.footerExplain);
    // findData gives -1 for a stored value that is not in the list; the first entry is then
    // selected, so that save finds a value in the box.
    cmbPrintContent->setCurrentIndex(cmbPrintContent->findData(m_row.printContent));
    if (cmbPrintContent->currentIndex() < 0)
        cmbPrintContent->setCurrentIndex(0);
    edtAmountPoint->setText(QString::number(m_row.amountPoint));
    // A null amount is shown as an empty box, and save turns an empty box back into null, so unset
    // is kept apart from zero.
    edtPerJFAmount->setText(m_row.perJFAmount.isNull() ? QString()
                                                       : Decimal::fromVariant(m_row.perJFAmount).toString());
    chkPrintDiscount->setChecked(m_row.printDiscount);
    chkPrintCardNo->setChecked(m_row.printCardNo);
    chkPrintOrderNo->setChecked(m_row.printOrderNo);
    chkPrintDisAmount->setChecked(m_row.printDisAmount);
    chkPrintPOSEmployee->setChecked(m_row.printPOSEmployee);
    chkSPNotDiscount->setChecked(m_row.spNotDiscount);
    chkVIPNotDiscount->setChecked(m_row.vipNotDiscount);
    chkVoucher->setChecked(m_row.voucher);
}

// Reads and checks the boxes, then writes them, and returns true only when the settings are
// stored. It works on a copy, so m_row keeps its earlier values if a check or the database
// refuses.
bool TfrmSHOPSysSet::save()
{
    TillSettingsRow row = m_row;
    row.header = edtHeader->text();
    row.headerExplain = edtHeaderExplain->text();
    row.footer = edtFooter->text();
    row.footerExplain = edtFooterExplain->text();
    row.printContent = cmbPrintContent->currentData().toString();
    row.printDiscount = chkPrintDiscount->isChecked();
    row.printCardNo = chkPrintCardNo->isChecked();
    row.printOrderNo = chkPrintOrderNo->isChecked();
    row.printDisAmount = chkPrintDisAmount->isChecked();
    row.printPOSEmployee = chkPrintPOSEmployee->isChecked();
    row.spNotDiscount = chkSPNotDiscount->isChecked();
    row.vipNotDiscount = chkVIPNotDiscount->isChecked();
    row.voucher = chkVoucher->isChecked();
    bool ok = false;
    // toInt clears ok for empty or non-numeric text, so those are refused with the same message as
    // a number out of range: 4 passes, 5 and -1 do not.
    const int places = edtAmountPoint->text().trimmed().toInt(&ok);
    if (!ok || places < 0 || places > 4) {
        ShowHintMsg(tr("金额小数位数必须是0到4的整数！"), this);
        edtAmountPoint->setFocus();
        return false;
    }
    row.amountPoint = places;
    // There are three cases: empty means unset, a number is stored as a decimal, and text that
    // Decimal::parse rejects stops the save.
    const QString perPoint = edtPerJFAmount->text().trimmed();
    if (perPoint.isEmpty()) {
        row.perJFAmount = QVariant();
    } else if (const std::optional<Decimal> d = Decimal::parse(perPoint)) {
        row.perJFAmount = d->toVariant();
    } else {
        ShowHintMsg(tr("每一积分金额必须是数值！"), this);
        edtPerJFAmount->setFocus();
        return false;
    }
    try {
        const TillMasterCheck check = saveTillSettings(connection(), row);
        if (!check.ok()) {
            ShowHintMsg(check.message, this);
            cmbPrintContent->setFocus();
            return false;
        }
    } catch (const DbError &e) {
        ShowErrorMsg(tr("保存失败！") + QLatin1Char('\n') + e.reason(), this);
        return false;
    }
    m_row = row;
    return true;
}

// Makes the windows available by class name. The strings are the lookup keys: newShop asks for
// TfrmShopInfoEdit by this exact text, so a name changed here has to be changed there too.
void registerTillMasterWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmShopInfo>(QStringLiteral("TfrmShopInfo"));
    r.registerWindow<TfrmShopTemInfo>(QStringLiteral("TfrmShopTemInfo"));
    r.registerWindow<TfrmCashierInfo>(QStringLiteral("TfrmCashierInfo"));
    r.registerWindow<TfrmShopInfoEdit>(QStringLiteral("TfrmShopInfoEdit"));
    r.registerWindow<TfrmShopTemEdit>(QStringLiteral("TfrmShopTemEdit"));
    r.registerWindow<TfrmCashierEdit>(QStringLiteral("TfrmCashierEdit"));
    r.registerWindow<TfrmSHOPSysSet>(QStringLiteral("TfrmSHOPSysSet"));
}

} // namespace tolvex
