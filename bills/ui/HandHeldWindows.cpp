/*
 * Serves print requests from hand-held terminals and edits the stored defaults of the mobile
 * client. The first window owns a print server: its callback prints the requested bill over the
 * window's connection, and its signals feed the log and the row count that CanPrint relies on.
 * IniForm starts listening on the configured address, and saveSettings moves the server to a new
 * one before storing it. The second window is a plain form that loads one settings row in IniForm
 * and writes it back on OK.
 */
#include "bills/ui/HandHeldWindows.h"

#include "bills/pda/MobileSettings.h"
#include "bills/pda/PdaPrint.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/ConfigServer.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportXml.h"
#include "platform/report/ui/ReportDesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tolvex {

TfrmPDAPrint2::TfrmPDAPrint2(QWidget *parent) : TfrmRootMDI(parent)
{
    setObjectName(QStringLiteral("frmPDAPrint2"));
    setWindowTitle(tr("PDA打印"));
    auto *layout = new QVBoxLayout(this);
    auto *settings = new QHBoxLayout;
    suiEdit1 = new QLineEdit;
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    suiEdit2 = new QLineEdit;
    suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
    suiButton1 = new QPushButton(tr("保存设置"));
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    settings->addWidget(new QLabel(tr("主机IP")));
    settings->addWidget(suiEdit1);
    settings->addWidget(new QLabel(tr("主机端口")));
    settings->addWidget(suiEdit2);
    settings->addWidget(suiButton1);
    layout->addLayout(settings);
    auto *templates = new QHBoxLayout;
    suiComboBox1 = new QComboBox;
    suiComboBox1->setObjectName(QStringLiteral("suiComboBox1"));
    // Each entry carries its kind character as a one-character string, which designTemplate reads
    // back to find the kind; the caption is for display only.
    for (const PdaBillKind &k : pdaBillKinds())
        suiComboBox1->addItem(QCoreApplication::translate("tolvex::PdaPrint", k.caption), QString(k.kind));
    spbtSave = new QPushButton(tr("修改打印样式"));
    spbtSave->setObjectName(QStringLiteral("spbtSave"));
    templates->addWidget(new QLabel(tr("选择打印样式")));
    templates->addWidget(suiComboBox1);
    templates->addWidget(spbtSave);
    templates->addStretch();
    layout->addLayout(templates);
    layout->addWidget(new QLabel(tr("手持PDA可通过WIFI、3G点货并自动打印。")));
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 1);
    // In a dialog an auto-default button is pressed by Enter, so finishing an entry in the address
    // boxes could otherwise save the settings or open the designer.
    for (QPushButton *b : {suiButton1, spbtSave})
        b->setAutoDefault(false);
    // The server asks this callback to print each bill, so printing uses the window's own
    // connection. The server is a child of the window.
    m_server = new PdaPrintServer([this](QChar kind, const QString &orderNo) { return printPdaBill(connection(), kind, orderNo); },
                                  this);
    connect(m_server, &PdaPrintServer::logged, this, &TfrmPDAPrint2::addLog);
    // The window's bill is the one of the latest request.
    connect(m_server, &PdaPrintServer::handled, this, [this](bool, int billRows) { m_billRows = billRows; });
    connect(suiButton1, &QPushButton::clicked, this, [this] { saveSettings(); });
    connect(spbtSave, &QPushButton::clicked, this, [this] { designTemplate(); });
}

// Closes the server while the log box and the other members still exist. As a child object it
// would otherwise be destroyed only in the base class destructor, when this class's part is
// already gone.
TfrmPDAPrint2::~TfrmPDAPrint2() { m_server->close(); }

// The memo text itself is the log store. Empty lines are dropped, so an unused log gives an empty
// list, and a message with a line break counts as two entries.
QStringList TfrmPDAPrint2::log() const
{
    return Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TfrmPDAPrint2::addLog(const QString &line)
{
    Memo1->appendPlainText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + line);
}

// Fills the address boxes from the configuration and starts the server. If either value is
// missing, both boxes stay as they are and nothing listens until saveSettings succeeds.
void TfrmPDAPrint2::IniForm()
{
    TfrmRootMDI::IniForm();
    const ConfigServer config;
    const QString ip = config.connectionValue(ConfigServer::ConnectionKey::IP);
    const QString port = config.connectionValue(ConfigServer::ConnectionKey::Port);
    if (ip.isEmpty() || port.isEmpty()) {
        ShowHintMsg(tr("请设置IP和端口！"), this);
        return;
    }
    suiEdit1->setText(ip);
    suiEdit2->setText(port);
    QString error;
    // A failed start goes to the log rather than a box; the window stays usable, so another
    // address can be entered.
    if (!m_server->listen(ip, port, &error))
        addLog(tr("出错原因：") + error);
}

// Judges by the row count of the latest handled request. The count is 0 until a request has been
// handled, so a newly opened window refuses.
bool TfrmPDAPrint2::CanPrint()
{
    if (m_billRows > 0)
        return true;
    ShowHintMsg(tr("没有可打印的数据！"), this);
    return false;
}

// Checks the two values, tries them on the server and only then writes them. The order matters: an
// address the server cannot listen on never reaches the configuration file.
bool TfrmPDAPrint2::saveSettings()
{
    const QString ip = suiEdit1->text().trimmed();
    const QString port = suiEdit2->text().trimmed();
    if (ip.isEmpty()) {
        ShowHintMsg(tr("请输入IP"), this);
        suiEdit1->setFocus();
        return false;
    }
    if (port.isEmpty()) {
        ShowHintMsg(tr("请输入Port"), this);
        suiEdit2->setFocus();
        return false;
    }
    QString error;
    if (!m_server->listen(ip, port, &error)) {
        ShowHintMsg(tr("出错原因：") + error, this);
        return false;
    }
    ConfigServer config;
    if (!config.writeListenAddress(ip, port, &error)) {
        ShowErrorMsg(tr("保存设置失败：") + error, this);
        return false;
    }
    return true;
}

void TfrmPDAPrint2::designTemplate()
{
    const PdaBillKind *kind = pdaBillKind(suiComboBox1->currentData().toString().at(0));
    if (!kind)
        return;
    // Bill, sources and designer are locals in this order on purpose: the sources are built from
    // the bill and the designer uses the sources, so each has to outlive the one declared after
    // it. The modal call at the end keeps them all in scope while the user works.
    PdaBill bill;
    ReportTemplate t;
    QString error;
    try {
        // A stored bill is opened so that the designer can show the template with data.
        openPdaBill(connection(), *kind, firstPdaBillNo(connection(), *kind), bill);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    if (!loadPdaTemplate(*kind, &t, &error)) {
        ShowErrorMsg(error, this);
        return;
    }
    const PdaBillSources sources(bill);
    // Print functions, sources and variables are all set up before the dialog opens, so
    // expressions in the template can be resolved in the designer.
    registerPrintFunctions();
    ReportDesigner designer(this);
    designer.setReportTemplate(t);
    for (const auto &[name, source] : sources.sources())
        designer.setDataSource(name, source);
    const QVariantMap variables = standardReportVariables();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        designer.setVariable(it.key(), it.value());
    // Saving goes back to the template of the kind chosen at the start. The handler captures only
    // the kind pointer, by value, and hands any failure text to the designer through message.
    designer.setSaveHandler([kind](const QByteArray &xml, QString *message) { return savePdaTemplate(*kind, xml, message); });
    execDialog(designer);
}

// ---------------------------------------------------------------------------

TfrmMobileSet::TfrmMobileSet(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmMobileSet"));
    setWindowTitle(tr("手机端参数设置"));
    auto *layout = new QVBoxLayout(this);
    auto *reports = new QGroupBox(tr("手机报表默认设置"));
    auto *reportForm = new QFormLayout(reports);
    edtAddGoodsCount = new QSpinBox;
    edtAddGoodsCount->setObjectName(QStringLiteral("edtAddGoodsCount"));
    edtRptLines = new QSpinBox;
    edtRptLines->setObjectName(QStringLiteral("edtRptLines"));
    // The range has to be set before IniForm fills in values: a spin box clamps to its range, and
    // with Qt's default maximum of 99 a stored 500 would show as 99 and be saved as 99.
    for (QSpinBox *s : {edtAddGoodsCount, edtRptLines})
        s->setRange(0, 100000);
    reportForm->addRow(tr("添加商品查询行数"), edtAddGoodsCount);
    reportForm->addRow(tr("报表显示查询行数"), edtRptLines);
    layout->addWidget(reports);
    auto *charts = new QGroupBox(tr("手机图表统计设置"));
    auto *chartForm = new QFormLayout(charts);
    chkChart3D = new QCheckBox(tr("图表默认2D"));
    chkChart3D->setObjectName(QStringLiteral("chkChart3D"));
    cmbChartQuantityTotal = new QComboBox;
    cmbChartQuantityTotal->setObjectName(QStringLiteral("cmbChartQuantityTotal"));
    // The order of the entries in this and the next two boxes is data: save() stores the index, so
    // the first entry means 0 and the second means 1.
    cmbChartQuantityTotal->addItems({tr("按金额汇总"), tr("按数量汇总")});
    cmbChartBar = new QComboBox;
    cmbChartBar->setObjectName(QStringLiteral("cmbChartBar"));
    cmbChartBar->addItems({tr("线状图"), tr("柱状图")});
    cmbChartMonth = new QComboBox;
    cmbChartMonth->setObjectName(QStringLiteral("cmbChartMonth"));
    cmbChartMonth->addItems({tr("按日期汇总"), tr("按月汇总")});
    chartForm->addRow(chkChart3D);
    chartForm->addRow(tr("图表默认汇总方式"), cmbChartQuantityTotal);
    chartForm->addRow(tr("图表默认显示方式"), cmbChartBar);
    chartForm->addRow(tr("默认日期汇总方式"), cmbChartMonth);
    layout->addWidget(charts);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("确定"));
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(tr("取消"));
    for (QPushButton *b : {ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // The window closes as accepted only when the row was written; after a failed save the entries
    // stay on screen for another try.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads the stored row into the controls. After a database error the method goes on with the
// untouched row object, so the controls show its default values.
void TfrmMobileSet::IniForm()
{
    TfrmRootDialog::IniForm();
    MobileSettingsRow row;
    try {
        row = readMobileSettings(connection());
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
    edtAddGoodsCount->setValue(row.addGoodsCount);
    edtRptLines->setValue(row.rptLines);
    chkChart3D->setChecked(row.chart3D);
    // Only a stored 1 selects the second entry. Any other value, say 2, shows the first one and
    // becomes 0 at the next save.
    cmbChartQuantityTotal->setCurrentIndex(row.chartQuantityTotal == 1 ? 1 : 0);
    cmbChartBar->setCurrentIndex(row.chartBar == 1 ? 1 : 0);
    cmbChartMonth->setCurrentIndex(row.chartMonth == 1 ? 1 : 0);
}

bool TfrmMobileSet::save()
{
    MobileSettingsRow row;
    row.addGoodsCount = edtAddGoodsCount->value();
    row.rptLines = edtRptLines->value();
    row.chart3D = chkChart3D->isChecked();
    row.chartQuantityTotal = cmbChartQuantityTotal->currentIndex();
    row.chartBar = cmbChartBar->currentIndex();
    row.chartMonth = cmbChartMonth->currentIndex();
    try {
        saveMobileSettings(connection(), row);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("保存失败") + QLatin1Char('\n') + e.reason(), this);
        return false;
    }
    return true;
}

void registerHandHeldWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmPDAPrint2>(QStringLiteral("TfrmPDAPrint2"));
    r.registerWindow<TfrmMobileSet>(QStringLiteral("TfrmMobileSet"));
}

} // namespace tolvex
