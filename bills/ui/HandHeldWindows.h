#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"
#include "foundation/forms/ui/TfrmRootMDI.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace tolvex {

class PdaPrintServer;

// "PDA打印": prints the bills the hand-held terminals ask for while it is
// open, on the address and port of ConfigServer.ini, and keeps a log.
class TfrmPDAPrint2 : public TfrmRootMDI
{
    Q_OBJECT
public:
    explicit TfrmPDAPrint2(QWidget *parent = nullptr);
    ~TfrmPDAPrint2() override;

    QLineEdit *suiEdit1 = nullptr;   // 主机IP
    QLineEdit *suiEdit2 = nullptr;   // 主机端口
    QPushButton *suiButton1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QComboBox *suiComboBox1 = nullptr;
    QPushButton *spbtSave = nullptr;

    PdaPrintServer *server() const { return m_server; }
    QStringList log() const;

    void IniForm() override;
    bool CanPrint() override;
    // "保存设置": false when a value is missing or the address cannot be used
    // (the file keeps its old values then).
    bool saveSettings();
    // "修改打印样式": the designer on the chosen template, with the data of
    // the kind's lowest bill number.
    void designTemplate();

private:
    void addLog(const QString &line);
    PdaPrintServer *m_server = nullptr;
    int m_billRows = 0;
};

// "手机端参数设置": the mobile client's defaults.
class TfrmMobileSet : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmMobileSet(QWidget *parent = nullptr);

    QSpinBox *edtAddGoodsCount = nullptr;
    QSpinBox *edtRptLines = nullptr;
    QCheckBox *chkChart3D = nullptr;
    QComboBox *cmbChartQuantityTotal = nullptr;
    QComboBox *cmbChartBar = nullptr;
    QComboBox *cmbChartMonth = nullptr;

    void IniForm() override;
    // "确定": false (window open) when the row cannot be written.
    bool save();
};

void registerHandHeldWindows();

} // namespace tolvex
