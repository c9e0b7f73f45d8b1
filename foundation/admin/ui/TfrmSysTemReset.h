#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;

namespace tolvex {

// "系统重建": empties the account set of its business data, keeping what the
// operator ticks. When operators are not kept, the new administrator's
// password is typed twice here.
class TfrmSysTemReset : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSysTemReset(QWidget *parent = nullptr);

    QCheckBox *chkKeepBase() const { return m_keepBase; }
    QCheckBox *chkKeepFirst() const { return m_keepFirst; }
    QCheckBox *chkKeepUser() const { return m_keepUser; }
    QLineEdit *edtAdminPassword() const { return m_password; }
    QLineEdit *edtAdminConfirm() const { return m_confirm; }
    // The empty-books template (the shipped one unless set).
    void setTemplateFile(const QString &file) { m_template = file; }

    // "开始重建": true when the rebuild was committed.
    bool start();

private:
    void keepClicked();

    QCheckBox *m_keepBase;
    QCheckBox *m_keepFirst;
    QCheckBox *m_keepUser;
    QLineEdit *m_password;
    QLineEdit *m_confirm;
    QProgressBar *m_progress;
    QString m_template;
};

} // namespace tolvex
