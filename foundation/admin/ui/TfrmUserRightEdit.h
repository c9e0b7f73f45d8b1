#pragma once

#include "foundation/admin/OperatorAdmin.h"
#include "foundation/forms/ui/TfrmRootDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvex {

// The rights editor of one operator: group tree, the group's modules and the
// right types of its top group; view (1) and grant (2) states. Administrators only.
class TfrmUserRightEdit : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmUserRightEdit(QWidget *parent = nullptr);

    void setOperator(const QString &userNo, const QString &userCode, const QString &userName);
    void IniForm() override;

    void selectGroup(QTreeWidgetItem *item);
    void selectModule(int row);
    void toggleState();
    void clickRight(int row);
    void tickAllModules(bool on);
    // Moves to the first module whose name contains the text (the last when none does).
    void findModule(const QString &text);
    int currentModuleRow() const;
    bool saveRights();
    int state() const { return m_state; }
    bool changed() const { return m_changed; }

private:
    void offerSave();
    void showRights();
    void addGroups(QTreeWidgetItem *parent, const QList<ModuleGroupNode> &nodes);
    OperatorAdmin admin() const;

    QString m_userNo, m_userCode, m_userName;
    int m_state = 1;
    bool m_changed = false;
    bool m_loading = false;
    QList<GroupModule> m_modules;
    QList<RightChoice> m_rights;
    QLabel *m_nameLabel;
    QLabel *m_status;
    QLineEdit *m_search;
    QTreeWidget *m_tree;
    QTableWidget *m_moduleGrid;
    QTableWidget *m_rightGrid;
    QPushButton *m_view;
    QList<QPushButton *> m_grantButtons;
};

} // namespace tolvex
