#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"
#include "masterdata/TypeTreeRules.h"

#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvex {

class TfrmTypeBase;

// Edits the code and name of one type row (and the account subjects' note).
// The tree sets the parent for a new row, or the key of the row to change,
// shows it modally and then reads NameVaule (empty when nothing was saved)
// and SavedKey, the key the save wrote.
class TfrmTypeEdit : public TfrmRootDialog
{
    Q_OBJECT
public:
    TfrmTypeEdit(const TypeTreeSpec &spec, QWidget *parent = nullptr);

    const TypeTreeSpec &spec() const { return m_spec; }
    // A new row under ParentId ("0" at the top), or the row of EditKey.
    QString ParentId = QStringLiteral("0");
    QString EditKey;
    QString NameVaule;
    QString SavedKey;

    QLineEdit *edtCode() const { return m_code; }
    QLineEdit *edtName() const { return m_name; }
    QPlainTextEdit *edtMemo() const { return m_memo; }
    QPushButton *btSave() const { return m_save; }

    void IniForm() override;
    void btSaveClick();

private:
    const TypeTreeSpec &m_spec;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QPlainTextEdit *m_memo = nullptr;
    QPushButton *m_save;
    QPushButton *m_quit;
};

// The whole tree of one type table with add, edit, delete and export. In
// maintenance mode (from the main menu) a double click does nothing; in
// picker mode a double click on a type chooses it and closes the dialog, and
// the caller reads ReturnTypeNo (empty: nothing chosen), ReturnTypeName and
// ReturnAutoCode, also left in the session's SelectedTypeNo/SelectedTypeName.
class TfrmTypeBase : public TfrmRootDialog
{
    Q_OBJECT
public:
    TfrmTypeBase(const TypeTreeSpec &spec, QWidget *parent = nullptr);
    ~TfrmTypeBase() override;

    const TypeTreeSpec &spec() const { return m_spec; }
    bool isPickerMode() const { return m_picker; }
    void setPickerMode(bool picker) { m_picker = picker; }

    QString ReturnTypeNo;
    QString ReturnAutoCode;
    QString ReturnTypeName;

    QTreeWidget *tvType() const { return m_tree; }
    QTreeWidgetItem *rootNode() const { return m_root; }
    // The editor, created on first use.
    TfrmTypeEdit *TypeEdit();

    void IniForm() override;
    void IniOperatorRight() override;
    bool FormKeyDown(QKeyEvent *event) override;

    void LoadTypeTree();
    void ReturnSelectedType();
    void bAddExecute();
    void bEditExecute();
    void bDeleteOrderExecute();
    void bExportExecute();

    // The node of a key, or nullptr.
    QTreeWidgetItem *findNode(const QString &key) const;

protected:
    // The export file; empty to cancel.
    virtual QString askExportFileName();
    // A subclass creates its own editor class.
    virtual TfrmTypeEdit *createEditor();

private:
    const TypeTreeSpec &m_spec;
    bool m_picker = false;
    QTreeWidget *m_tree;
    QTreeWidgetItem *m_root = nullptr;
    QPointer<TfrmTypeEdit> m_editor;
};

// Opens a type tree as a picker (owner: `parent`) and returns the chosen key,
// empty when nothing was chosen; `name` and `autoCode` get the rest.
using TypePickStep = std::function<QString(TypeTreeKind, QWidget *parent, QString *name, QString *autoCode)>;
TypePickStep setTypePickStep(TypePickStep step);
QString PickType(TypeTreeKind kind, QWidget *parent, QString *name = nullptr, QString *autoCode = nullptr);

// Toggles the main window's hidden development menu (administrators only).
void ToggleDevelopmentMenu(QWidget *from);

} // namespace tolvex
