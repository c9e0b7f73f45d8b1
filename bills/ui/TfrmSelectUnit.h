#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"

#include <QStringList>

class QTableWidget;

namespace tolvex {

// "单位选择": the units a line's goods may take, one row each; a double
// click or Enter takes the current row.
class TfrmSelectUnit : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectUnit(const QStringList &units, QWidget *parent = nullptr);

    bool blnSelect = false;
    QString strSelectValue;

    QTableWidget *dbgSelectUnit() const { return m_grid; }
    void IniOperatorRight() override { OpNoViewRight = 0; }
    bool FormKeyDown(QKeyEvent *event) override;
    void take();

private:
    QTableWidget *m_grid;
};

} // namespace tolvex
