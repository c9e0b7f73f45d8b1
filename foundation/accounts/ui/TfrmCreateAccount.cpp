/*
 * Builds the two-page account set dialog and carries out its actions. On page 0 the names are
 * checked, the source of the database is chosen and CreateAccountSet is run; the operator may then
 * go straight on to page 1 for the new row. Page 1 is filled by openOptions from a catalogue row,
 * and its widgets are written back by suibtSaveClick to the row number kept in m_accountNo. When
 * the dialog is shown, showEvent checks the operator's right and, if page 1 is current, loads the
 * open account set, so the page has to be chosen before showing.
 */
#include "foundation/accounts/ui/TfrmCreateAccount.h"
#include "foundation/forms/ui/DialogWidgets.h"

#include "foundation/forms/ui/DialogKeys.h"

#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/accounts/AccountCatalogue.h"
#include "foundation/accounts/AccountSetService.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/TfrmProgressForm.h"
#include "platform/core/Decimal.h"
#include "platform/ui/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvex {

namespace {

using dialogs::button;

QCheckBox *checkBox(const QString &text, const char *name, QWidget *parent)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Looks the column up in lower case, the form of key expected in the row's map. A missing column
// and a NULL both give the fallback, while text that is no number gives 0.
int intValue(const QVariantMap &row, const char *column, int fallback = 0)
{
    const QVariant v = row.value(QString::fromLatin1(column).toLower());
    return v.isNull() ? fallback : v.toInt();
}

// Same look-up as intValue, for the price factors.
double decimalValue(const QVariantMap &row, const char *column, double fallback)
{
    const QVariant v = row.value(QString::fromLatin1(column).toLower());
    return v.isNull() ? fallback : v.toDouble();
}

// The factor a spin box shows (four places), as the exact amount it stands for.
QVariant amountOf(const QDoubleSpinBox *box)
{
    // A value that cannot be converted is saved as a zero amount.
    return Decimal::fromDouble(box->value()).value_or(Decimal()).toVariant();
}

// Guards against stored numbers outside the list: a 7 for a combo of four items selects item 0
// instead of leaving the combo blank.
void selectItem(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

} // namespace

// The build order fixes the page numbers: the first widget added to the stack gets index 0 and is
// the one shown at first, the second gets index 1. setPageIndex and showEvent rely on these
// numbers. m_pages must exist before either page is built, being the parent of both.
TfrmCreateAccount::TfrmCreateAccount(QWidget *parent, Connection *catalogue)
    : QDialog(parent), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("frmCreateAccount"));
    setWindowTitle(tr("帐套选项"));
    setModal(true);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    buildPage0();
    buildPage1();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
}

TfrmCreateAccount::~TfrmCreateAccount() = default;

// Resolved at each call, so without a connection of its own the dialog follows whatever TDMFM
// currently holds. A connection passed to the constructor is only pointed to and must outlive the
// dialog.
Connection &TfrmCreateAccount::catalogue()
{
    return m_catalogue ? *m_catalogue : TDMFM::instance().catalogue();
}

void TfrmCreateAccount::buildPage0()
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("TabSheet1"));

    m_accountName = new QLineEdit(page);
    m_accountName->setObjectName(QStringLiteral("suiedtAccountName"));
    m_dbName = new QLineEdit(page);
    m_dbName->setObjectName(QStringLiteral("suiedtDBName"));
    auto *form = new QFormLayout;
    form->addRow(tr("帐套名称"), m_accountName);
    form->addRow(tr("数据库名"), m_dbName);

    // The two radio buttons exclude each other because they share the page as parent. The check
    // box beside them is independent: it adds a database file to adopt, while the radio choice
    // still decides which template is passed on.
    m_empty = new QRadioButton(tr("正式数据"), page);
    m_empty->setObjectName(QStringLiteral("suichkEmpty"));
    m_empty->setChecked(true);
    m_demo = new QRadioButton(tr("演示数据"), page);
    m_demo->setObjectName(QStringLiteral("suichkDemo"));
    m_attach = checkBox(tr("Vista 操作系统"), "suichkVista", page);
    m_attach->setToolTip(tr("使用数据文件夹中的帐套数据库文件(.db)建立帐套"));
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(m_empty);
    kinds->addWidget(m_demo);
    kinds->addWidget(m_attach);
    kinds->addStretch(1);

    auto *notes = new QLabel(page);
    notes->setObjectName(QStringLiteral("lblNotes"));
    notes->setText(tr("注意：") + QLatin1Char('\n') + tr("1 创建帐套时必须在服务器上进行，请确认。") + QLatin1Char('\n')
                   + tr("2 帐套名和数据库名首字母不允许是数字。") + QLatin1Char('\n')
                   + tr("3 数据库名请尽量使用英文名称。") + QLatin1Char('\n')
                   + tr("4 演示数据用于对本版本的演示，正式数据用于正式使用"));

    QPushButton *next = button(tr("下一步"), "suibtNext", page);
    QPushButton *cancel = button(tr("取消"), "suibtCCancel", page);
    connect(next, &QPushButton::clicked, this, [this] { suibtNextClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(kinds);
    layout->addWidget(notes);
    layout->addStretch(1);
    layout->addLayout(buttons);
    m_pages->addWidget(page);
}

void TfrmCreateAccount::buildPage1()
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("TabSheet2"));

    m_storeType = new QComboBox(page);
    m_storeType->setObjectName(QStringLiteral("suicmbStoreType"));
    m_storeType->addItems({tr("加权平均"), tr("先进先出"), tr("后进先出"), tr("最后进价")});
    m_billType = new QComboBox(page);
    m_billType->setObjectName(QStringLiteral("suicmbGetBillType"));
    m_billType->addItems({tr("日期+流水型"), tr("流水线型")});
    m_orderNo = new QSpinBox(page);
    m_orderNo->setObjectName(QStringLiteral("suiOrderNo"));
    m_orderNo->setRange(1, 12); // the lengths the bill numbers are made with
    m_orderNoLabel = new QLabel(tr("流水号长度"), page);
    m_orderNoLabel->setBuddy(m_orderNo);
    // Connected after the items are added and the number field exists, so the slot never meets an
    // unset pointer. The signal comes only when the index really changes, which is why openOptions
    // also calls updateOrderNoVisibility itself.
    connect(m_billType, &QComboBox::currentIndexChanged, this, [this] { updateOrderNoVisibility(); });

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("成本核算方式"), page), 0, 0);
    grid->addWidget(m_storeType, 0, 1);
    grid->addWidget(new QLabel(tr("取单号方式"), page), 1, 0);
    grid->addWidget(m_billType, 1, 1);
    grid->addWidget(m_orderNoLabel, 1, 2);
    grid->addWidget(m_orderNo, 1, 3);

    m_minusStorage = checkBox(tr("允许负库存"), "suidbchkMiStorage", page);
    m_underCostSale = checkBox(tr("允许低于成本销售"), "suidbchkUCostSale", page);
    m_printPreview = checkBox(tr("打印单前需预览"), "suidbchkPrintPrivew", page);
    m_useOA = checkBox(tr("启用OA信息管理"), "suidbUsesOA", page);
    m_birthAlarm = checkBox(tr("客户生日提醒"), "suidbchkBirthAlarm", page);
    m_posFlag = checkBox(tr("该帐套为pos帐套"), "suidbchkPosFlag", page);
    // toggled is emitted for changes made by code as well as for clicks; m_loading and the signal
    // blocker in posFlagToggled keep the rule from answering the dialog's own changes.
    connect(m_posFlag, &QCheckBox::toggled, this, [this](bool on) { posFlagToggled(on); });
    m_birthDays = new QSpinBox(page);
    m_birthDays->setObjectName(QStringLiteral("suidbeBDay"));
    m_birthDays->setRange(0, 366);
    grid->addWidget(m_minusStorage, 2, 0, 1, 2);
    grid->addWidget(m_underCostSale, 2, 2, 1, 2);
    grid->addWidget(m_printPreview, 3, 0, 1, 2);
    grid->addWidget(m_useOA, 3, 2, 1, 2);
    auto *birth = new QHBoxLayout;
    birth->addWidget(m_birthAlarm);
    birth->addWidget(new QLabel(tr("生日前"), page));
    birth->addWidget(m_birthDays);
    birth->addWidget(new QLabel(tr("天提醒"), page));
    birth->addStretch(1);
    grid->addLayout(birth, 4, 0, 1, 4);
    grid->addWidget(m_posFlag, 5, 0, 1, 4);

    // Builds one group of price choices and stores the button group and the factor box in the
    // members passed by reference. The factor box sits beside the last choice, since only that one
    // multiplies the cost: with four items, radios 0 to 2 stand alone and radio 3 gets the box.
    const auto priceGroup = [page](const QString &title, const char *name, const QStringList &items,
                                   QButtonGroup *&group, QDoubleSpinBox *&factor, const char *factorName) {
        auto *box = new QGroupBox(title, page);
        box->setObjectName(QString::fromLatin1(name));
        group = new QButtonGroup(box);
        auto *layout = new QVBoxLayout(box);
        for (int i = 0; i < items.size(); ++i) {
            auto *radio = new QRadioButton(items.at(i), box);
            radio->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
            // The button id is the position in the list and also the number stored in the
            // catalogue, so reordering the items would change the meaning of rows already saved.
            group->addButton(radio, i);
            if (i < items.size() - 1) {
                layout->addWidget(radio);
            } else {
                factor = new QDoubleSpinBox(box);
                factor->setObjectName(QString::fromLatin1(factorName));
                factor->setDecimals(4);
                factor->setRange(0, 1000);
                auto *row = new QHBoxLayout;
                row->addWidget(radio);
                row->addWidget(factor);
                row->addStretch(1);
                layout->addLayout(row);
            }
        }
        return box;
    };
    QGroupBox *sale = priceGroup(tr("销售取价方式"), "suiSaleGetType",
                                 {tr("销售参考价"), tr("客户最近销售价"), tr("客户级别价格"), tr("成本价乘")},
                                 m_saleType, m_cPriceY, "suiCPriceY");
    QGroupBox *buy = priceGroup(tr("进货取价方式"), "suiBuyGetType",
                                {tr("进货参考价"), tr("供应商最近进价"), tr("供应商级别价格"), tr("成本价乘")},
                                m_buyType, m_cPriceX, "suiCpriceX");
    auto *prices = new QHBoxLayout;
    prices->addWidget(sale);
    prices->addWidget(buy);

    QPushButton *save = button(tr("确定"), "suibtSave", page);
    QPushButton *cancel = button(tr("取消"), "suibtCancel", page);
    connect(save, &QPushButton::clicked, this, [this] { suibtSaveClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addLayout(prices);
    layout->addStretch(1);
    layout->addLayout(buttons);
    m_pages->addWidget(page);
}

void TfrmCreateAccount::setPageIndex(int index) { m_pages->setCurrentIndex(index); }
int TfrmCreateAccount::pageIndex() const { return m_pages->currentIndex(); }

void TfrmCreateAccount::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Going on would clear the names and reload page 1 over unsaved edits.
    if (event->spontaneous())
        return;
    // Cleared at each show, so a dialog used twice does not report the account set of the time
    // before.
    AccountName.clear();
    DBName.clear();
    bool allowed = false;
    try {
        // If the right cannot be read, allowed stays false and the dialog closes as for a refused
        // operator.
        allowed = MayEditAccountOptions();
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    if (!allowed) {
        ShowHintMsg(tr("对不起，只有系统管理员才有该权限！"), this);
        // The zero timer puts the closing off until the event loop runs again, when the show is
        // finished; the dialog is not closed from inside its own show event.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // Database files can be adopted on the embedded server only.
    m_attach->setVisible(!catalogue().isPostgres());
    // suibtNextClick looks only at the check mark, so a hidden box must not stay ticked. The box
    // also counts as invisible while page 1 is current, and is cleared then too.
    if (!m_attach->isVisible())
        m_attach->setChecked(false);
    // On page 1 this loads the row of the open account set and replaces any row that openOptions
    // loaded before the dialog was shown.
    if (pageIndex() == 1) {
        IniForm();
        m_storeType->setFocus();
    } else {
        m_accountName->setFocus();
    }
}

// A database error counts as a refusal, so page 0 does not go on with names it could not check.
bool TfrmCreateAccount::CheckAccount(const QString &strAccountName, const QString &stDBName)
{
    AccountCheck check;
    try {
        check = AccountCatalogue(catalogue()).CheckAccount(strAccountName, stDBName);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return false;
    }
    if (check.ok)
        return true;
    // The catalogue check names the edit by its object name; anything but the account name edit
    // leads to the database name. Renaming the widget in buildPage0 would therefore send the focus
    // to the wrong field.
    QLineEdit *edit = check.focus == QLatin1String("suiedtAccountName") ? m_accountName : m_dbName;
    // Covers only the digits 0 to 9: "5shop" gets the separate box with its text selected, "shop5"
    // the ordinary hint.
    const bool digitFirst = !stDBName.isEmpty() && stDBName.at(0) >= QLatin1Char('0') && stDBName.at(0) <= QLatin1Char('9');
    if (edit == m_dbName && digitFirst) {
        // The digit rule speaks through a box of its own, with the name selected.
        MessageRequest r;
        r.icon = MessageIcon::Information;
        r.title = tr("提示");
        r.text = check.message;
        r.parent = this;
        showMessage(r);
        edit->selectAll();
    } else {
        ShowHintMsg(check.message, this);
    }
    edit->setFocus();
    return false;
}

// Everything that can be refused is tested before the progress window opens and CreateAccountSet
// runs. A refusal or failure returns with page 0 still open and the names as typed, so the
// operator can correct them and try again.
void TfrmCreateAccount::suibtNextClick()
{
    const QString name = m_accountName->text().trimmed();
    const QString db = m_dbName->text().trimmed();
    if (!CheckAccount(name, db))
        return;
    const QString tpl = templateFile(m_demo->isChecked());
    // Left empty, it tells CreateAccountSet to build from the template.
    QString attachFile;
    if (m_attach->isChecked()) {
        try {
            attachFile = attachableDatabaseFile(catalogue());
        } catch (const DbError &e) {
            ShowErrorMsg(e.reason(), this);
            return;
        }
        if (attachFile.isEmpty()) {
            ShowErrorMsg(tr("数据库文件(.db)不存在"), this);
            return;
        }
        // The new database may not have the name of the file being adopted. Case is ignored: with
        // Shop.db in the data folder, "shop" is refused.
        if (QFileInfo(attachFile).completeBaseName().compare(db, Qt::CaseInsensitive) == 0) {
            ShowErrorMsg(tr("数据库名不能为") + QDir::toNativeSeparators(attachFile), this);
            return;
        }
    }
    // The template has to exist even when a database file is adopted.
    if (!QFileInfo(tpl).isFile()) {
        ShowErrorMsg(tr("Kalb.dat文件不存在"), this);
        return;
    }

    // Parented to this dialog and held by QPointer, because events are processed during the
    // creation and the window may be gone by the next step. The pointer then reads null, and
    // deleting null does nothing.
    QPointer<TfrmProgressForm> progress = new TfrmProgressForm(this);
    progress->show();
    progress->advance(20);
    // Lets the progress window paint while the work blocks this thread. User input is held back,
    // so a second click on the button cannot start another creation in the middle of the first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bool made = false;
    try {
        made = CreateAccountSet(catalogue(), name, db, tpl, attachFile, [progress](int step) {
            if (progress)
                progress->advance(step);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const DbError &e) {
        // Removed before the message, so the progress window does not stand beside the error box.
        delete progress.data();
        ShowErrorMsg(tr("创建帐套失败！原因：") + e.reason(), this);
        return;
    }
    // No message here: the restore or adoption routine has already reported the failure.
    if (!made) {
        delete progress.data();
        return;
    }
    // Set only once the account set exists. They stay set whatever happens to the options
    // afterwards, even if page 1 is cancelled.
    AccountName = name;
    DBName = db;

    MessageRequest ask;
    ask.icon = MessageIcon::Information;
    ask.buttons = MessageButtons::YesNo;
    ask.title = tr("提示");
    ask.text = tr("创建帐套成功！\n\r是否设置该帐套参数选项目？");
    ask.parent = this;
    const bool setOptions = showMessage(ask) == MessageResult::Yes;
    delete progress.data();
    // Declining the options still ends in accept, because the account set has been made.
    if (!setOptions) {
        accept();
        return;
    }
    try {
        // CreateAccountSet returns no row number, so the new row is found by its database name. If
        // this look-up fails the dialog is still accepted, as only the options step is lost.
        const AccountRow row = AccountCatalogue(catalogue()).accountByDBName(db);
        setPageIndex(1);
        openOptions(row.AccountNo);
        m_storeType->setFocus();
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        accept();
    }
}

void TfrmCreateAccount::IniForm()
{
    openOptions(session().intCurAccountNo);
}

// Sets m_accountNo, the row that the POS check and the save work on, together with the widgets.
// After a database error the row keeps its initial state and the page is filled from that, with
// the fallbacks for columns it does not hold.
void TfrmCreateAccount::openOptions(int accountNo)
{
    AccountRow row;
    try {
        row = AccountCatalogue(catalogue()).accountByNo(accountNo);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    m_accountNo = row.AccountNo;
    const QVariantMap &v = row.values;
    // The till's flag is set without its rule while the row loads.
    m_loading = true;
    selectItem(m_storeType, intValue(v, "StorageCountType"));
    selectItem(m_billType, intValue(v, "GetBillType"));
    // A row without a length shows 4. The spin box holds other values within 1 to 12, so a stored
    // 20 appears, and would be saved, as 12.
    m_orderNo->setValue(intValue(v, "OrderNoLength", 4));
    m_minusStorage->setChecked(intValue(v, "MinusStorage") != 0);
    m_underCostSale->setChecked(intValue(v, "UnderCostSale") != 0);
    m_printPreview->setChecked(intValue(v, "PrintPrivew") != 0);
    m_useOA->setChecked(intValue(v, "USeOA") != 0);
    m_birthAlarm->setChecked(intValue(v, "BirthAlarm") != 0);
    // Only the value 1 marks a POS account set, unlike the flags above, where anything but 0
    // counts as on.
    m_posFlag->setChecked(intValue(v, "PosFlag") == 1);
    m_birthDays->setValue(intValue(v, "AlarmBeforeDay"));
    // button returns null for an id the group does not have; the radio buttons then stay as they
    // were.
    if (QAbstractButton *b = m_saleType->button(intValue(v, "SGetPriceType")))
        b->setChecked(true);
    if (QAbstractButton *b = m_buyType->button(intValue(v, "BuyPriceType")))
        b->setChecked(true);
    // Without a stored factor the cost is multiplied by 1, that is, left unchanged. The boxes keep
    // four decimals, so 1.23456 is shown and saved as 1.2346.
    m_cPriceY->setValue(decimalValue(v, "CPriceY", 1));
    m_cPriceX->setValue(decimalValue(v, "CPriceX", 1));
    m_loading = false;
    // Needed when the loaded type equals the one already selected, since the combo then sends no
    // signal.
    updateOrderNoVisibility();
}

// The length is shown for the second numbering type only. Hiding it does not reset it: the value
// is saved for both types.
void TfrmCreateAccount::updateOrderNoVisibility()
{
    const bool serial = m_billType->currentIndex() == 1;
    m_orderNoLabel->setVisible(serial);
    m_orderNo->setVisible(serial);
}

// Enforces one POS account set per server while the operator is still editing. Switching the flag
// off only brings a warning and is kept; switching it on is undone when another row has it.
void TfrmCreateAccount::posFlagToggled(bool on)
{
    if (m_loading)
        return;
    if (!on) {
        ShowHintMsg(tr("如果前台有零售店正在使用,请不要取消该POS帐套！"), this);
        return;
    }
    bool other = false;
    try {
        other = AccountCatalogue(catalogue()).otherPosAccountExists(m_accountNo);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        // When the query fails, the other account set is assumed to exist, so the flag is not
        // granted unchecked.
        other = true;
    }
    if (!other)
        return;
    ShowHintMsg(tr("发现服务器有一个帐套被设置为POS帐套，一台服务器只允许一个帐套为POS帐套！\r\n"
                   "如果要想把该帐套设置为POS帐套，请先取消其他POS帐套。"),
                this);
    // Without the blocker, clearing the box would call this method again with on false and show
    // the warning about cancelling a POS account set.
    const QSignalBlocker quiet(m_posFlag);
    m_posFlag->setChecked(false);
}

void TfrmCreateAccount::suibtSaveClick()
{
    // Flags are written as 0 or 1, so a stored 2 that was shown as ticked is saved as 1.
    const auto flag = [](const QCheckBox *c) { return c->isChecked() ? 1 : 0; };
    // The combo indexes and radio ids are stored as they are, matching what openOptions reads.
    // checkedId gives -1 when no radio is checked, and qMax turns that into 0, the first choice.
    const QVariantMap options{
        {QStringLiteral("StorageCountType"), m_storeType->currentIndex()},
        {QStringLiteral("GetBillType"), m_billType->currentIndex()},
        {QStringLiteral("OrderNoLength"), m_orderNo->value()},
        {QStringLiteral("MinusStorage"), flag(m_minusStorage)},
        {QStringLiteral("UnderCostSale"), flag(m_underCostSale)},
        {QStringLiteral("PrintPrivew"), flag(m_printPreview)},
        {QStringLiteral("USeOA"), flag(m_useOA)},
        {QStringLiteral("BirthAlarm"), flag(m_birthAlarm)},
        {QStringLiteral("PosFlag"), flag(m_posFlag)},
        {QStringLiteral("AlarmBeforeDay"), m_birthDays->value()},
        {QStringLiteral("SGetPriceType"), qMax(0, m_saleType->checkedId())},
        {QStringLiteral("CPriceY"), amountOf(m_cPriceY)},
        {QStringLiteral("BuyPriceType"), qMax(0, m_buyType->checkedId())},
        {QStringLiteral("CPriceX"), amountOf(m_cPriceX)},
    };
    // On failure the dialog stays open with the entries intact, so that the operator can change
    // them and save again.
    try {
        SaveAccountOptions(catalogue(), m_accountNo, options);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return;
    }
    accept();
}

void TfrmCreateAccount::keyPressEvent(QKeyEvent *event)
{
    // The Enter handling shared by the dialogs goes first; a key it does not take reaches QDialog,
    // which closes the dialog on Escape.
    if (dialogEnterKey(this, event))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace tolvex
