#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"

class QLabel;
class QLineEdit;

namespace tolvex {

// The logged-in operator changes its own password.
class TfrmChangePasswoed : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmChangePasswoed(QWidget *parent = nullptr);

    // "确    定": true when the password was changed (the dialog then closes).
    bool confirm();

private:
    QLabel *m_userName;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_confirm;
};

} // namespace tolvex
