#pragma once

#include "foundation/admin/NamedSqlEditor.h"
#include "foundation/forms/ui/TfrmRoot.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace tolvex {

// The named-SQL editor: keys of one type, the shown key's record, query text
// and column rows. Key edits stay cached while moving between keys; column
// rows are read afresh for each key. Administrators only.
class TfrmSQLMade : public TfrmRoot
{
    Q_OBJECT
public:
    explicit TfrmSQLMade(QWidget *parent = nullptr);

    void IniForm() override;

    // "查询": the keys of the chosen type whose DataNo or Name contains the text.
    void query();
    // Shows key `row` of the list (storing the edits of the key left).
    void showKey(int row);
    // "新  增": a new key record, focus on its DataNo.
    void addKey();
    // "删除行": the current column row.
    void deleteFieldRow();
    // "保 存": false (after the message) when the save failed.
    bool save();
    // "删  除": asks, then deletes the shown key with its column rows.
    void deleteKey();

    int keyCount() const;

private:
    struct CachedKey
    {
        QString original;   // stored DataNo; empty for a new key
        NamedSqlEditor::Key key;
        bool changed = false;
    };
    void storeShownKey();
    void fillFields(const QList<NamedSqlEditor::Field> &fields);
    QList<NamedSqlEditor::Field> shownFields() const;
    void ensureSpareRow();
    NamedSqlEditor editor() const;

    QComboBox *m_type;
    QLineEdit *m_search;
    QListWidget *m_keys;
    QLineEdit *m_dataNo;
    QLineEdit *m_name;
    QComboBox *m_dataType;
    QCheckBox *m_clientUse;
    QPlainTextEdit *m_sql;
    QTableWidget *m_fields;
    QList<CachedKey> m_cache;
    int m_shown = -1;
    bool m_loading = false;
};

} // namespace tolvex
