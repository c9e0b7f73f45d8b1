/*
 * Builds the editors for the master data on top of MasterEditor. Constructors lay out labelled
 * controls tied to column names and then declare the rules the base works with, such as automatic
 * codes, required fields and fields emptied before the next record. Lists that depend on the
 * database are filled in IniForm, ahead of the base routine, so constructing a form runs no query.
 * Overrides call the base first where they extend a check or a refresh, and the in/out type editor
 * replaces the save itself. The registration at the end makes the classes available by name.
 */
#include "masterdata/ui/BaseEditors.h"

#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/DataBinder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetWriter.h"
#include "shared/PersonTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace tolvex {

namespace {

// The body of an editor as tab pages; the first page holds the main fields.
QTabWidget *tabsOf(QWidget *body)
{
    // The layout is installed on the body itself, so this can be called once per body and nothing
    // else may give that body a layout.
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tabs = new QTabWidget(body);
    tabs->setObjectName(QStringLiteral("pgcMain"));
    layout->addWidget(tabs);
    return tabs;
}

QWidget *addPage(QTabWidget *tabs, const QString &title)
{
    auto *page = new QWidget(tabs);
    tabs->addTab(page, title);
    return page;
}

// The contact fields clients and suppliers share; the delivery address is
// labelled by the caller.
void addPartnerContacts(MasterEditor &e, FormBuilder &f, const QString &sendAddressLabel)
{
    // A free function has no tr of its own, so these labels belong to the MasterEditor translation
    // context. The column names are used for clients and suppliers alike; a rename in one table
    // would need a separate list.
    e.addText(f, MasterEditor::tr("电    话"), QStringLiteral("TelePhone"));
    e.addText(f, MasterEditor::tr("法    人"), QStringLiteral("LegMan"));
    e.addText(f, MasterEditor::tr("传    真"), QStringLiteral("Fax"));
    e.addText(f, MasterEditor::tr("邮    编"), QStringLiteral("PostNo"));
    e.addText(f, MasterEditor::tr("Email"), QStringLiteral("Email"));
    e.addText(f, MasterEditor::tr("联 系 人"), QStringLiteral("LinkMan"));
    e.addText(f, MasterEditor::tr("手    机"), QStringLiteral("MobilePhone"));
    e.addText(f, MasterEditor::tr("网    址"), QStringLiteral("Url"));
    e.addText(f, MasterEditor::tr("通讯地址"), QStringLiteral("Address"), 2);
    e.addText(f, sendAddressLabel, QStringLiteral("SendAddress"), 2);
}

} // namespace

// ---------------------------------------------------------------------------
// Employees

TfrmEmployeeEdit::TfrmEmployeeEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmEmployeeEdit"), tr("员工资料编辑"))
{
    FormBuilder f(pnlBody());
    addText(f, tr("员工编号"), QStringLiteral("EmployeeCode"));
    addText(f, tr("员工名称"), QStringLiteral("EmployeeName"));
    // A picker works on a pair of columns, the key and the name that goes with it.
    addTypePicker(f, tr("部    门"), QStringLiteral("DepartmentNo"), QStringLiteral("DepartmentName"),
                  TypeTreeKind::Department);
    // The texts kept in the row are separate from their labels, which sexLabel supplies; the
    // schooling list works the same way.
    addStoredTextList(f, tr("性    别"), QStringLiteral("Sex"), sexTexts(), sexLabel);
    addStoredTextList(f, tr("学    历"), QStringLiteral("Diploma"), schoolingTexts(), schoolingLabel);
    addDate(f, tr("出生日期"), QStringLiteral("BirthDay"));
    addDate(f, tr("入职日期"), QStringLiteral("JoinDate"));
    addNumber(f, tr("年    龄"), QStringLiteral("Age"));
    addText(f, tr("联系电话"), QStringLiteral("Telephoe"));
    addText(f, tr("传    真"), QStringLiteral("Fax"));
    addText(f, tr("身份证号"), QStringLiteral("IdCard"));
    addText(f, tr("Email"), QStringLiteral("Email"));
    addText(f, tr("手    机"), QStringLiteral("MobilePhone"));
    addText(f, tr("职    位"), QStringLiteral("Duty"));
    addNumber(f, tr("工    资"), QStringLiteral("Wage"));
    addNumber(f, tr("提成率(%)"), QStringLiteral("TSRate"));
    addMemo(f, tr("备    注"), QStringLiteral("Memo"));
    addFlag(f, tr("业务员"), QStringLiteral("CountermanFlag"));
    addFlag(f, tr("停用"), QStringLiteral("StopFlag"));
    // Kept as a member because this tick decides whether the shop and counter group below apply.
    m_guide = addFlag(f, tr("导购员"), QStringLiteral("QTEmployeeFlag"));
    f.newRow();
    // The two lists sit in a box with a builder of its own, so that they can be shown and hidden
    // together.
    m_shopBox = new QWidget(pnlBody());
    FormBuilder g(m_shopBox);
    m_shop = addKeyList(g, tr("所 属 店"), QStringLiteral("ShopNo"));
    m_shopTem = addKeyList(g, tr("所属柜组"), QStringLiteral("ShopTemNo"));
    f.addBare(m_shopBox, 2);
    f.addStretch();

    setAutoCode(QStringLiteral("EmployeeCode"), 3);
    setRequired({{QStringLiteral("EmployeeName"), tr("员工姓名不能为空")},
                 {QStringLiteral("EmployeeCode"), tr("员工编号不能为空")}});
    // Key and name are emptied together; otherwise the next employee would show a department name
    // without its key, or the reverse.
    setEmptiedOnContinue({QStringLiteral("DepartmentNo"), QStringLiteral("DepartmentName")});
    // The signal also comes when code changes the tick, for example when another record is shown,
    // so the handler must cope with a dataset that is closed or empty.
    connect(m_guide, &QCheckBox::toggled, this, [this](bool on) {
        m_shopBox->setVisible(on);
        DataSet *ds = dtsBaseInfo();
        if (!on && ds->isActive() && !ds->isEmpty()) {
            // Somebody who is no shop guide keeps no shop or counter group. Columns that are
            // already null are skipped, so a row is not written to without need.
            if (!ds->isNull(QStringLiteral("ShopNo")))
                ds->setValue(QStringLiteral("ShopNo"), QVariant());
            if (!ds->isNull(QStringLiteral("ShopTemNo")))
                ds->setValue(QStringLiteral("ShopTemNo"), QVariant());
        }
    });
    // The choice of shop decides which counter groups are offered. Filling the shop list can raise
    // this signal too, and loadShopTems then returns early if the shop is unchanged.
    connect(m_shop, &QComboBox::currentIndexChanged, this, [this] { loadShopTems(); });
    // The tick starts off and sends no signal for that, so the box has to be hidden by hand.
    m_shopBox->setVisible(false);
}

void TfrmEmployeeEdit::loadShops()
{
    fillKeyList(m_shop, QStringLiteral("SELECT ShopNo, ShopName FROM QTShop ORDER BY ShopCode"));
}

void TfrmEmployeeEdit::loadShopTems()
{
    // The list is read again only for another shop or while it is empty. With shop 01 loaded,
    // choosing 01 again runs no query, while choosing 02 replaces the groups.
    const QString shop = m_shop->currentData().toString();
    if (shop == m_loadedShop && m_shopTem->count() > 0)
        return;
    m_loadedShop = shop;
    fillKeyList(m_shopTem,
                QStringLiteral("SELECT ShopTemNo, ShopTemName FROM QTShopTem WHERE ShopNo = :Shop ORDER BY ShopTemCode"),
                {{QStringLiteral("Shop"), shop}});
}

void TfrmEmployeeEdit::IniForm()
{
    // Both have to be cleared: an empty remembered shop equals the empty choice of a new record,
    // and then only the empty group list makes loadShopTems read.
    m_loadedShop.clear();
    m_shopTem->clear();
    loadShops();
    MasterEditor::IniForm();
    // Set directly, because the toggled signal stays silent when the record leaves the tick as it
    // was.
    m_shopBox->setVisible(m_guide->isChecked());
}

void TfrmEmployeeEdit::refreshOwnControls()
{
    // Two passes are needed. The first brings the row's shop into its list, which determines the
    // counter groups to load; the second can then select the row's group, which may not have been
    // in the list before.
    MasterEditor::refreshOwnControls();
    loadShopTems();
    MasterEditor::refreshOwnControls();
}

void TfrmEmployeeEdit::initNewRow(DataSet &ds)
{
    // The base fills its defaults first, so the flag set here has the last word. New employees
    // start as salespeople, the group that the client and supplier editors ask for in their
    // employee pickers.
    MasterEditor::initNewRow(ds);
    ds.setValue(QStringLiteral("CountermanFlag"), 1);
}

bool TfrmEmployeeEdit::ValidateRecord()
{
    // The general checks come first, so one message at a time is shown and the shop is not asked
    // for while a required field is still open.
    if (!MasterEditor::ValidateRecord())
        return false;
    DataSet *ds = dtsBaseInfo();
    // Both checks read the row and not the lists. A null flag counts as 0, and a null shop or
    // group reads as an empty text, so null and empty are refused alike.
    if (ds->value(QStringLiteral("QTEmployeeFlag")).toInt() == 1) {
        if (ds->value(QStringLiteral("ShopNo")).toString().isEmpty()) {
            ShowHintMsg(tr("导购员所属店不能为空"), this);
            m_shop->setFocus();
            return false;
        }
        // The group comes second because its list depends on the shop chosen.
        if (ds->value(QStringLiteral("ShopTemNo")).toString().isEmpty()) {
            ShowHintMsg(tr("导购员所属柜组不能为空"), this);
            m_shopTem->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmEmployeeEdit::AfterAddData()
{
    // Forgetting the shop and reading the list again lets the next employee be given a shop that
    // was added in the meantime.
    m_loadedShop.clear();
    loadShops();
    MasterEditor::AfterAddData();
}

// ---------------------------------------------------------------------------
// Clients and suppliers

TfrmClientEdit::TfrmClientEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmClientEdit"), tr("客户资料编辑"))
{
    // The fields are spread over two pages with a builder for each; the second page is built
    // completely even though its tab is hidden further down.
    QTabWidget *tabs = tabsOf(pnlBody());
    FormBuilder f(addPage(tabs, tr("基本信息")));
    addText(f, tr("客户编号"), QStringLiteral("ClientCode"));
    addText(f, tr("客户名称"), QStringLiteral("ClientName"));
    addTypePicker(f, tr("客户类别"), QStringLiteral("TypeNo"), QStringLiteral("TypeName"), TypeTreeKind::ClientType);
    // The condition limits the choice to employees marked as salespeople.
    addEmployeePicker(f, tr("业 务 员"), QStringLiteral("EmployeeNo"), QStringLiteral("EmployeeName"),
                      QStringLiteral("CountermanFlag=1"));
    addPartnerContacts(*this, f, tr("送货地址"));
    // Only created here; its query joins m_lists below and is run by IniForm.
    QComboBox *level = addKeyList(f, tr("客户等级"), QStringLiteral("ClientLevelNo"));
    // The entries count by position, from 0 for no level up to 4. New entries belong at the end,
    // since inserting one would shift the meaning of values already stored.
    addIndexList(f, tr("售价级别"), QStringLiteral("PriceLevel"),
                 {tr("无"), tr("销价级别1"), tr("销价级别2"), tr("销价级别3"), tr("销价级别4")});
    addNumber(f, tr("信用天数"), QStringLiteral("SDayMax"));
    addNumber(f, tr("信用金额"), QStringLiteral("SAmountMax"));
    addIndexList(f, tr("结帐类型"), QStringLiteral("AccounType"), {tr("收货"), tr("月结")});
    addText(f, tr("开户银行"), QStringLiteral("BankNo"));
    addText(f, tr("银行帐号"), QStringLiteral("BankAccount"));
    addNumber(f, tr("期初应收"), QStringLiteral("PreAmount"));
    addNumber(f, tr("销售总次数"), QStringLiteral("SaleCount"));
    addNumber(f, tr("销售总金额"), QStringLiteral("SaleAmount"));
    addMemo(f, tr("备    注"), QStringLiteral("Memo"));
    addFlag(f, tr("停用"), QStringLiteral("StopFlag"));
    addFlag(f, tr("新客户"), QStringLiteral("NewFlag"));
    f.addStretch();
    m_lists.append({level, QStringLiteral("SELECT ClientLevelNo, LevelName FROM JBClientLevel ORDER BY LevelCode")});

    QWidget *crm = addPage(tabs, tr("客户关系"));
    FormBuilder g(crm);
    // Each query names the key first and the text to show second, and the key column matches the
    // one its list is tied to. Keep that order when adding a list.
    m_lists.append({addKeyList(g, tr("客户来源"), QStringLiteral("KHSoureceNo")),
                    QStringLiteral("SELECT KHSoureceNo, KHSoureceName FROM KHBSourece ORDER BY KHSoureceCode")});
    m_lists.append({addKeyList(g, tr("客户状态"), QStringLiteral("KHStatusNo")),
                    QStringLiteral("SELECT KHStatusNo, KHStatusNAme FROM KHBStatus ORDER BY KHStatusCode")});
    m_lists.append({addKeyList(g, tr("信用等级"), QStringLiteral("CreditNo")),
                    QStringLiteral("SELECT CreditNo, CreaditNAme FROM KHBCreditLevel ORDER BY CreditNo")});
    m_lists.append({addKeyList(g, tr("客户种类"), QStringLiteral("ClientKindNo")),
                    QStringLiteral("SELECT ClientKindNo, ClientKindName FROM KHBClientKind ORDER BY ClientKindNo")});
    m_lists.append({addKeyList(g, tr("所属行业"), QStringLiteral("IndustryNo")),
                    QStringLiteral("SELECT IndustryNo, IndustryName FROM KHBIndustry ORDER BY IndustryNo")});
    addMemo(g, tr("需求描述"), QStringLiteral("Demand"));
    g.addStretch();
    // The customer-relations page belongs to the client management windows.
    tabs->setTabVisible(1, false);

    setAutoCode(QStringLiteral("ClientCode"), 4);
    setRequired({{QStringLiteral("ClientName"), tr("客户名称不能为空")},
                 {QStringLiteral("ClientCode"), tr("客户编号不能为空")}});
    // Both pickers are listed with key and name, so neither half stays behind when the next client
    // is entered.
    setEmptiedOnContinue({QStringLiteral("TypeNo"), QStringLiteral("TypeName"), QStringLiteral("EmployeeNo"),
                          QStringLiteral("EmployeeName")});
}

void TfrmClientEdit::IniForm()
{
    // Every list is filled before the base routine, including those on the hidden page, so a
    // stored key finds its entry. The const view keeps the loop from detaching the container.
    for (const auto &l : std::as_const(m_lists))
        fillKeyList(l.first, l.second);
    MasterEditor::IniForm();
}

void TfrmClientEdit::beforeSave(DataSet &ds)
{
    MasterEditor::beforeSave(ds);
    // Noted before the row is written, because moreSaveSteps needs to know whether this save began
    // as a new client.
    m_new = mode() == RecordMode::New;
    // The entry date comes from the server, so a wrong workstation clock does not matter, and a
    // later change of the client leaves it alone.
    if (m_new)
        ds.setValue(QStringLiteral("InDate"), GetServerTime(connection()));
}

// Relies on beforeSave having run for the same save, as m_new is set there. Changing an existing
// client assigns no operator.
void TfrmClientEdit::moreSaveSteps(const QString &key)
{
    // The operator who makes a client sees it.
    if (m_new)
        SetClientOperator(connection(), key, session().strUserNo, false);
}

TfrmSupplierEdit::TfrmSupplierEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmSupplierEdit"), tr("供应商资料编辑"))
{
    // No list here needs a query of this class, so the editor does without an IniForm of its own.
    FormBuilder f(pnlBody());
    addText(f, tr("供应商编号"), QStringLiteral("SupplierCode"));
    addText(f, tr("供应商名称"), QStringLiteral("SupplierName"));
    addTypePicker(f, tr("供应商类别"), QStringLiteral("SupplierTypeNo"), QStringLiteral("SupplierTypeName"),
                  TypeTreeKind::SupplierType);
    addEmployeePicker(f, tr("业 务 员"), QStringLiteral("EmployeeNo"), QStringLiteral("EmployeeName"),
                      QStringLiteral("CountermanFlag=1"));
    // The same SendAddress column as for clients, but here it is the address where goods are
    // received, hence the other label.
    addPartnerContacts(*this, f, tr("收货地址"));
    // Stored by position like the client's price level, with 0 for none, but the levels are
    // purchase prices.
    addIndexList(f, tr("进价级别"), QStringLiteral("PriceLevel"),
                 {tr("无"), tr("进价级别1"), tr("进价级别2"), tr("进价级别3"), tr("进价级别4")});
    addIndexList(f, tr("结帐类型"), QStringLiteral("AccounType"), {tr("收货"), tr("月结")});
    addNumber(f, tr("信用天数"), QStringLiteral("PDayMax"));
    addNumber(f, tr("信用金额"), QStringLiteral("PAmountMax"));
    addText(f, tr("开户银行"), QStringLiteral("BankNo"));
    addText(f, tr("银行帐号"), QStringLiteral("BankAccount"));
    addNumber(f, tr("期初应付"), QStringLiteral("PreAmount"));
    addNumber(f, tr("采购总次数"), QStringLiteral("BuyCount"));
    addNumber(f, tr("采购总金额"), QStringLiteral("BuyAmount"));
    addMemo(f, tr("备    注"), QStringLiteral("Memo"));
    addFlag(f, tr("停用"), QStringLiteral("StopFlag"));
    f.addStretch();
    setAutoCode(QStringLiteral("SupplierCode"), 4);
    setRequired({{QStringLiteral("SupplierName"), tr("供应商名称不能为空")},
                 {QStringLiteral("SupplierCode"), tr("供应商编号不能为空")}});
    setEmptiedOnContinue({QStringLiteral("SupplierTypeNo"), QStringLiteral("SupplierTypeName"),
                          QStringLiteral("EmployeeNo"), QStringLiteral("EmployeeName")});
}

// ---------------------------------------------------------------------------
// Stores, settlement accounts, expense items, brands, client levels

TfrmStoreEdit::TfrmStoreEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmStoreEdit"), tr("仓库资料编辑"))
{
    FormBuilder f(pnlBody());
    addText(f, tr("仓库编号"), QStringLiteral("StoreCode"));
    addText(f, tr("仓库名称"), QStringLiteral("StoreName"));
    addText(f, tr("位    置"), QStringLiteral("Place"));
    addText(f, tr("面    积"), QStringLiteral("LAndHeight"));
    // No condition is passed, so the store keeper need not be marked as a salesperson.
    addEmployeePicker(f, tr("仓 管 员"), QStringLiteral("EmployeeNo"), QStringLiteral("EmployeeName"), QString());
    addFlag(f, tr("停用"), QStringLiteral("StopFlag"));
    addMemo(f, tr("备    注"), QStringLiteral("Memo"));
    f.addStretch();
    setAutoCode(QStringLiteral("StoreCode"), 3);
    setRequired({{QStringLiteral("StoreCode"), tr("仓库编号不能为空")},
                 {QStringLiteral("StoreName"), tr("仓库名称不能为空")}});
}

TfrmRePayEdit::TfrmRePayEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmRePayEdit"), tr("结算帐户编辑"))
{
    // No automatic code is set up for accounts; the number has to be entered and is among the
    // required fields.
    FormBuilder f(pnlBody());
    addText(f, tr("帐户编号"), QStringLiteral("AccSubjectCode"));
    addText(f, tr("帐户名称"), QStringLiteral("AccSubjectName"));
    addText(f, tr("银行帐号"), QStringLiteral("BankNo"));
    m_subject = addKeyList(f, tr("会计科目"), QStringLiteral("TypeNo"));
    addNumber(f, tr("期初金额"), QStringLiteral("BeginAmount"));
    f.addStretch();
    setRequired({{QStringLiteral("AccSubjectCode"), tr("帐户编号不能为空"), false},
                 {QStringLiteral("AccSubjectName"), tr("帐户名称不能为空"), false},
                 {QStringLiteral("TypeNo"), tr("会计科目不能为空"), false}});
}

// The inner query finds the subject by its name and the outer one lists its direct children, so
// deeper subjects are not offered. The name is data and must not go through tr, or a translated
// program would match nothing. If no subject bears that name, the query yields no rows.
void TfrmRePayEdit::IniForm()
{
    // Settlement accounts hang under the subject "货币资金".
    fillKeyList(m_subject,
                QStringLiteral("SELECT o.TypeNo, o.TypeName FROM JBAccountObj o WHERE o.ParentNo IN "
                               "(SELECT p.TypeNo FROM JBAccountObj p WHERE p.TypeName = :Parent) ORDER BY o.TypeCode"),
                {{QStringLiteral("Parent"), QStringLiteral("货币资金")}});
    MasterEditor::IniForm();
}

TfrmExepenseEdit::TfrmExepenseEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmExepenseEdit"), tr("费用项目编辑"))
{
    // The categories come from the expense type tree. The required check is on TypeNo, the key,
    // since that is what links the item to its category.
    FormBuilder f(pnlBody());
    addText(f, tr("项目编号"), QStringLiteral("ExpenseCode"));
    addText(f, tr("项目名称"), QStringLiteral("ExpenseName"));
    addTypePicker(f, tr("项目类别"), QStringLiteral("TypeNo"), QStringLiteral("TypeName"), TypeTreeKind::ExpenseType);
    addMemo(f, tr("备    注"), QStringLiteral("Memo"));
    f.addStretch();
    setRequired({{QStringLiteral("ExpenseCode"), tr("费用编号不能为空"), false},
                 {QStringLiteral("ExpenseName"), tr("费用名称不能为空"), false},
                 {QStringLiteral("TypeNo"), tr("费用项目类别不能为空"), false}});
}

TfrmBrandEdit::TfrmBrandEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmBrandEdit"), tr("品牌资料编辑"))
{
    // Plain fields without pickers or lists. Code and name are required, and no automatic code is
    // set up.
    FormBuilder f(pnlBody());
    addText(f, tr("品牌编号"), QStringLiteral("BrandCode"));
    addText(f, tr("品牌名称"), QStringLiteral("BrandName"));
    addText(f, tr("产    地"), QStringLiteral("ProduceArea"));
    addText(f, tr("厂    家"), QStringLiteral("ProducerName"));
    addText(f, tr("法    人"), QStringLiteral("LegName"));
    addText(f, tr("Email"), QStringLiteral("Email"));
    addText(f, tr("电    话"), QStringLiteral("Telephone"));
    addText(f, tr("传    真"), QStringLiteral("Fax"));
    addText(f, tr("网    址"), QStringLiteral("Url"));
    addFlag(f, tr("停用"), QStringLiteral("StopFlag"));
    addMemo(f, tr("备    注"), QStringLiteral("Memo"));
    f.addStretch();
    setRequired({{QStringLiteral("BrandCode"), tr("品牌编号不能为空")},
                 {QStringLiteral("BrandName"), tr("品牌名称不能为空")}});
}

TfrmClientLevelEdit::TfrmClientLevelEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmClientLevelEdit"), tr("客户等级编辑"))
{
    FormBuilder f(pnlBody(), 1);
    addText(f, tr("级别编号"), QStringLiteral("LevelCode"));
    addText(f, tr("级别名称"), QStringLiteral("LevelName"));
    f.addStretch();
    setRequired({{QStringLiteral("LevelCode"), tr("级别编号不能为空"), false},
                 {QStringLiteral("LevelName"), tr("级别名称不能为空"), false}});
}

TfrmBalanceTypeEdit::TfrmBalanceTypeEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmBalanceTypeEdit"), tr("结算方式编辑"))
{
    // Adds no fields and switches the own save off, the opposite of the in/out type editor, which
    // brings its own SaveRecord.
    useOwnSave(false);
}

// ---------------------------------------------------------------------------
// Other in/out types

TfrmInOutTypeEdit::TfrmInOutTypeEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmInOutTypeEdit"), tr("其他收发货编辑"))
{
    FormBuilder f(pnlBody(), 1);
    addText(f, tr("名    称"), QStringLiteral("Name"));
    auto *box = new QGroupBox(tr("出入库类型"), pnlBody());
    box->setObjectName(QStringLiteral("rgInOutFlag"));
    auto *h = new QHBoxLayout(box);
    m_in = new QRadioButton(tr("入库类 "), box);
    m_in->setObjectName(QStringLiteral("rbIn"));
    m_out = new QRadioButton(tr("出库类"), box);
    m_out->setObjectName(QStringLiteral("rbOut"));
    h->addWidget(m_in);
    h->addWidget(m_out);
    m_group = new QButtonGroup(this);
    // An exclusive group would not let its last checked button be cleared, yet a record without a
    // direction must show both off. The click handler below therefore clears the other button
    // itself.
    m_group->setExclusive(false);
    // The button ids are the values stored in InOutFlag: 0 for in, 1 for out. They must stay in
    // step with refreshOwnControls.
    m_group->addButton(m_in, 0);
    m_group->addButton(m_out, 1);
    f.addBare(box);
    f.addStretch();
    setRequired({{QStringLiteral("Name"), tr("名称不能为空")}});
    // Only clicks by the operator raise this signal, not setChecked, so showing a record in
    // refreshOwnControls does not write back to the row.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        (id == 0 ? m_out : m_in)->setChecked(false);
        DataSet *ds = dtsBaseInfo();
        if (ds->isActive() && !isViewMode())
            ds->setValue(QStringLiteral("InOutFlag"), id);
    });
    useOwnSave(true);
}

void TfrmInOutTypeEdit::refreshOwnControls()
{
    MasterEditor::refreshOwnControls();
    DataSet *ds = dtsBaseInfo();
    // A closed or empty dataset is treated like a null direction. The null tests below are needed
    // because null converts to 0 and would otherwise tick the in button.
    const QVariant v = ds->isActive() && !ds->isEmpty() ? ds->value(QStringLiteral("InOutFlag")) : QVariant();
    m_in->setChecked(!v.isNull() && v.toInt() == 0);
    m_out->setChecked(!v.isNull() && v.toInt() == 1);
}

bool TfrmInOutTypeEdit::ValidateRecord()
{
    if (!MasterEditor::ValidateRecord())
        return false;
    // Zero is a valid direction, so the test is for null and not for the value.
    if (dtsBaseInfo()->isNull(QStringLiteral("InOutFlag"))) {
        ShowHintMsg(tr("请选择出入库类型！"), this);
        m_in->setFocus();
        return false;
    }
    return true;
}

void TfrmInOutTypeEdit::SaveRecord()
{
    DataSet *ds = dtsBaseInfo();
    const RecordMode m = mode();
    // A rollback restores the database but not the row in memory, so a copy is taken before the
    // number, the flag and the post change it.
    const std::unique_ptr<DataSet> before = ds->clone();
    try {
        Transaction tx(connection());
        if (m == RecordMode::New) {
            // The numbering section keeps two savers from taking one number.
            connection().lockSection(QStringLiteral("GetNewTableNo:jbstinouttype"));
            // Rows entered here are marked as not made by the system.
            ds->setValue(QStringLiteral("SysFlag"), 0);
            // The highest number is read inside the section, so with 7 as the highest the new type
            // gets 8 and a second saver, waiting, gets 9.
            ds->setValue(QStringLiteral("STInOutTypeNo"),
                         GetMaxFieldValue(connection(), QStringLiteral("JBSTInOutType"), QStringLiteral("STInOutTypeNo"))
                             + 1);
        }
        // Pending edits must be posted first, so that applyUpdates finds them in the row.
        if (ds->isEditing())
            ds->post();
        applyUpdates(*ds, connection(), QStringLiteral("JBSTInOutType"), {QStringLiteral("STInOutTypeNo")});
        tx.commit();
    } catch (...) {
        // The position is read before the copy replaces the contents. Afterwards the row is as the
        // operator left it and open for editing, without the number taken by the failed attempt,
        // and the error goes on to the caller.
        const int row = ds->row();
        ds->copyFrom(*before);
        if (row >= 0)
            ds->moveToRow(row);
        if (!ds->isEmpty())
            ds->edit();
        throw;
    }
    // Reached only after the commit. From here on the form edits the stored row, so saving again
    // changes it and does not insert a second one.
    strKeyValue = ds->value(QStringLiteral("STInOutTypeNo")).toString();
    intEdit = int(RecordMode::Edit);
    emit baseInfoSaved();
    // The mode noted at the start is used, since intEdit has just been switched to editing.
    WriteUserLog((m == RecordMode::New ? tr("新增完毕") : tr("修改完毕")) + ModuleCName());
}

// ---------------------------------------------------------------------------

void registerBaseEditors()
{
    // Windows are found by these texts, so each must match the name callers ask for, unusual
    // spellings included. This has to run before the first editor is opened by name.
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmEmployeeEdit>(QStringLiteral("TfrmEmployeeEdit"));
    r.registerWindow<TfrmClientEdit>(QStringLiteral("TfrmClientEdit"));
    r.registerWindow<TfrmSupplierEdit>(QStringLiteral("TfrmSupplierEdit"));
    r.registerWindow<TfrmStoreEdit>(QStringLiteral("TfrmStoreEdit"));
    r.registerWindow<TfrmRePayEdit>(QStringLiteral("TfrmRePayEdit"));
    r.registerWindow<TfrmExepenseEdit>(QStringLiteral("TfrmExepenseEdit"));
    r.registerWindow<TfrmBrandEdit>(QStringLiteral("TfrmBrandEdit"));
    r.registerWindow<TfrmClientLevelEdit>(QStringLiteral("TfrmClientLevelEdit"));
    r.registerWindow<TfrmBalanceTypeEdit>(QStringLiteral("TfrmBalanceTypeEdit"));
    r.registerWindow<TfrmInOutTypeEdit>(QStringLiteral("TfrmInOutTypeEdit"));
}

} // namespace tolvex
