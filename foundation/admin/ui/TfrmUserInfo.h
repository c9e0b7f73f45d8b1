#pragma once

#include "foundation/admin/OperatorAdmin.h"
#include "foundation/forms/ui/TfrmRootBaseInfo.h"
#include "foundation/forms/ui/TfrmRootSet.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace tolvex {

// The operator editor: code, name, the password twice (masked) and the stop
// flag. The password is stored hashed, so the fields start empty; typing in
// either of them sets a new password, which the confirmation must repeat.
class TfrmUserEdit : public TfrmRootSet
{
    Q_OBJECT
public:
    explicit TfrmUserEdit(QWidget *parent = nullptr);

    QLineEdit *suidbCode() const { return m_code; }
    QLineEdit *suidbName() const { return m_name; }
    QLineEdit *suidbPassword() const { return m_password; }
    QLineEdit *suidbPswConfir() const { return m_confirm; }
    QCheckBox *chkStop() const { return m_stop; }

    void IniForm() override;
    void SaveRecord() override;

protected:
    bool ValidateRecord() override;
    void AfterAddData() override;

private:
    OperatorAdmin admin() const;
    // The record as typed.
    OperatorAdmin::Record record() const;
    void clearPasswords();

    QLineEdit *m_code;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_confirm;
    QCheckBox *m_stop;
    bool m_passwordTyped = false;
};

// The operator list: the rows of JBUser; "权限" opens the rights editor of
// the selected operator; deleting takes the operator's rights with it.
class TfrmUserInfo : public TfrmRootBaseInfo
{
    Q_OBJECT
public:
    explicit TfrmUserInfo(QWidget *parent = nullptr);

    QToolButton *bbtAA() const { return m_rights; }
    // The rights editor of the current row (modal).
    void bbtAAClick();
    // Deletes the current operator after the checks and the question.
    void deleteOperatorClick();

private:
    QToolButton *m_rights = nullptr;
};

} // namespace tolvex
