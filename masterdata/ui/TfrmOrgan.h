#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"
#include "masterdata/OrganRules.h"

#include <QHash>

class QLineEdit;
class QPushButton;

namespace tolvex {

class Connection;

// The account set's organisation ("本单位信息"): its number, the four-digit
// code that prefixes every key and serial bill number (read-only once the
// books hold business data), name and contact details.
class TfrmOrgan : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmOrgan(QWidget *parent = nullptr);

    QLineEdit *edit(const QString &field) const { return m_edits.value(field); }
    QPushButton *btOk() const { return m_ok; }

    void IniForm() override;
    void btOkClick();
    bool FormKeyDown(QKeyEvent *event) override;

protected:
    // The catalogue the code is written to; the program's own unless a test sets another.
    virtual Connection &catalogue();

private:
    QHash<QString, QLineEdit *> m_edits;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QString m_previousNo;
};

} // namespace tolvex
