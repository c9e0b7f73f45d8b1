/*
 * Edits named SQL texts and the column rows that belong to them, against a NamedSqlEditor made
 * anew for each call. query fills m_cache and the key list together, so a list row is also an
 * index into the cache, and m_shown is the index of the key in the form or -1. Before another key
 * is shown or anything is saved, storeShownKey copies the form back into the cache; column rows
 * live in the grid and are read again each time a key is shown. m_loading marks changes made by
 * code, so that the list and grid signals are ignored meanwhile. IniForm makes the first query.
 */
#include "foundation/admin/ui/TfrmSQLMade.h"

#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// The order is shared by the header labels and by the texts and flags arrays in fillFields. Text
// columns come first and check box columns run from ColRead to the end, so a new column must join
// the right group.
enum FieldColumn { ColSerial, ColName, ColCaption, ColWidth, ColRead, ColVisible, ColFix, ColKey, ColCount };

bool isFlagColumn(int c) { return c >= ColRead; }

void infoBox(const QString &text, QWidget *parent)
{
    MessageRequest m;
    m.icon = MessageIcon::Information;
    m.text = text;
    m.parent = parent;
    showMessage(m);
}

} // namespace

TfrmSQLMade::TfrmSQLMade(QWidget *parent)
    : TfrmRoot(parent)
{
    setObjectName(QStringLiteral("frmSQLMade"));
    setWindowTitle(QStringLiteral("frmSQLMade"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cmbType"));
    m_type->addItems(NamedSqlEditor::dataTypes());
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("suiEdit1"));
    m_search->setPlaceholderText(tr("标志或名称"));
    auto *find = dialogs::button(tr("查询"), "btnQuery", this);
    m_keys = new QListWidget(this);
    m_keys->setObjectName(QStringLiteral("lstKeys"));

    m_dataNo = new QLineEdit(this);
    m_dataNo->setObjectName(QStringLiteral("edtDataNo"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_dataType = new QComboBox(this);
    m_dataType->setObjectName(QStringLiteral("cmbDataType"));
    m_dataType->addItems(NamedSqlEditor::dataTypes());
    m_clientUse = new QCheckBox(tr("允许用户设置列"), this);
    m_clientUse->setObjectName(QStringLiteral("chkClientUseFlag"));
    m_sql = new QPlainTextEdit(this);
    m_sql->setObjectName(QStringLiteral("txtSql"));
    m_fields = new QTableWidget(0, ColCount, this);
    m_fields->setObjectName(QStringLiteral("gdFields"));
    m_fields->setHorizontalHeaderLabels(
        {tr("序号"), tr("字段名"), tr("中文名"), tr("宽度"), tr("只读"), tr("可见"), tr("固定"), tr("主键")});
    m_fields->horizontalHeader()->setStretchLastSection(true);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_type);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search);
    searchRow->addWidget(find);
    leftLayout->addLayout(searchRow);
    leftLayout->addWidget(m_keys, 1);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    form->addRow(tr("标志"), m_dataNo);
    form->addRow(tr("名称"), m_name);
    form->addRow(tr("类型"), m_dataType);
    form->addRow(QString(), m_clientUse);
    rightLayout->addLayout(form);
    rightLayout->addWidget(m_sql, 1);
    rightLayout->addWidget(m_fields, 1);

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The table holds slots without a result. save() returns bool and does not fit this pointer
    // type, so its button is connected separately below.
    const struct { const char *text; const char *name; void (TfrmSQLMade::*slot)(); } actions[] = {
        {"新  增", "btnAdd", &TfrmSQLMade::addKey},
        {"删  除", "btnDelete", &TfrmSQLMade::deleteKey},
        {"删除行", "btnDeleteRow", &TfrmSQLMade::deleteFieldRow},
    };
    for (const auto &a : actions) {
        auto *b = dialogs::button(tr(a.text), a.name, this);
        connect(b, &QPushButton::clicked, this, a.slot);
        buttons->addWidget(b);
    }
    auto *saveButton = dialogs::button(tr("保 存"), "btnSave", this);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    auto *cancel = dialogs::button(tr("取 消"), "btnCancel", this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);

    auto *top = new QVBoxLayout(this);
    top->addWidget(split, 1);
    top->addLayout(buttons);

    connect(find, &QPushButton::clicked, this, &TfrmSQLMade::query);
    connect(m_search, &QLineEdit::returnPressed, this, &TfrmSQLMade::query);
    // Connected after the combo was filled, so the constructor runs no query; IniForm has to open
    // the editor first.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { query(); });
    connect(m_keys, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_loading)
            showKey(row);
    });
    connect(m_fields, &QTableWidget::cellChanged, this, [this] {
        if (!m_loading)
            ensureSpareRow();
    });
    // textEdited fires for typing but not for setText, so filling the form in showKey does not
    // mark a key as changed.
    for (QLineEdit *e : {m_dataNo, m_name})
        connect(e, &QLineEdit::textEdited, this, [this] { if (m_shown >= 0) m_cache[m_shown].changed = true; });
    resize(900, 600);
}

NamedSqlEditor TfrmSQLMade::editor() const
{
    return NamedSqlEditor(connection(), session().strUserCode, session().strUserName);
}

void TfrmSQLMade::IniForm()
{
    // open() comes before the query, so an exception from it leaves the key list unread.
    editor().open();   // refuses operators who are not administrators
    query();
}

// Keys added but not yet saved are counted as well.
int TfrmSQLMade::keyCount() const
{
    return m_cache.size();
}

// Rebuilds the cache and the list from the database for the chosen type and search text, then
// shows the first key, or an empty form when nothing was found.
void TfrmSQLMade::query()
{
    m_loading = true;
    m_cache.clear();
    // Must be reset along with the cache. Otherwise showKey would first store the old form
    // contents into whichever new key has the same index.
    m_shown = -1;
    m_keys->clear();
    m_fields->setRowCount(0);
    try {
        for (const NamedSqlEditor::Key &k : editor().keys(m_type->currentText(), m_search->text().trimmed())) {
            // The first member keeps the number the record is stored under, while the key beside
            // it may be edited. Saving, deleting and reading columns use the first to find the
            // record.
            m_cache.append({k.dataNo, k, false});
            m_keys->addItem(k.name);
        }
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
    }
    // Cleared before a row is selected, because the selection signal is what fills the form. An
    // empty list sends no such signal, hence the direct call with -1.
    m_loading = false;
    if (!m_cache.isEmpty())
        m_keys->setCurrentRow(0);
    else
        showKey(-1);
}

// Copies the form into the cache entry at m_shown and does nothing when no key is shown. It has to
// run while m_shown still names the key in the form.
void TfrmSQLMade::storeShownKey()
{
    if (m_shown < 0 || m_shown >= m_cache.size())
        return;
    NamedSqlEditor::Key &k = m_cache[m_shown].key;
    const NamedSqlEditor::Key now{m_dataNo->text().trimmed(), m_name->text(), m_dataType->currentText(),
                                  m_clientUse->isChecked(), m_sql->toPlainText()};
    // Comparing first means that merely looking through keys does not mark them as changed, and
    // save() leaves them out.
    if (now.dataNo != k.dataNo || now.name != k.name || now.dataType != k.dataType
        || now.clientUseFlag != k.clientUseFlag || now.dataSql != k.dataSql) {
        k = now;
        m_cache[m_shown].changed = true;
        // The list shows names, so a renamed key is relabelled as soon as the form is stored.
        m_keys->item(m_shown)->setText(k.name);
    }
}

void TfrmSQLMade::showKey(int row)
{
    // Stored before m_shown moves; afterwards the old form contents would land in the newly chosen
    // key.
    storeShownKey();
    m_shown = (row >= 0 && row < m_cache.size()) ? row : -1;
    m_loading = true;
    // Without a valid row an empty key is used, which clears the form.
    const NamedSqlEditor::Key k = m_shown >= 0 ? m_cache[m_shown].key : NamedSqlEditor::Key{};
    m_dataNo->setText(k.dataNo);
    m_name->setText(k.name);
    m_dataType->setCurrentIndex(qMax(0, m_dataType->findText(k.dataType)));
    m_clientUse->setChecked(k.clientUseFlag);
    m_sql->setPlainText(k.dataSql);
    m_loading = false;
    QList<NamedSqlEditor::Field> fields;
    // A key that was added and not yet saved has no stored number, so there are no columns to
    // read. The lookup uses the stored number, so a renamed key still finds its columns before the
    // save.
    if (m_shown >= 0 && !m_cache[m_shown].original.isEmpty()) {
        try {
            fields = editor().fields(m_cache[m_shown].original);
        } catch (const Error &e) {
            ShowErrorMsg(e.text(), this);
        }
    }
    fillFields(fields);
}

void TfrmSQLMade::fillFields(const QList<NamedSqlEditor::Field> &fields)
{
    // Setting a cell raises cellChanged. If the handler ran here, filling in a name would append a
    // spare row at once and leave a blank row between the column rows.
    m_loading = true;
    m_fields->setRowCount(0);
    for (const NamedSqlEditor::Field &f : fields) {
        const int r = m_fields->rowCount();
        m_fields->insertRow(r);
        const QString texts[] = {QString::number(f.serialNo), f.sqFieldName, f.sqCFieldName, QString::number(f.fieldWidth)};
        for (int c = 0; c < 4; ++c)
            m_fields->setItem(r, c, new QTableWidgetItem(texts[c]));
        const bool flags[] = {f.readFlag, f.visibleFlag, f.fixFlag, f.keyFlag};
        for (int c = ColRead; c < ColCount; ++c) {
            auto *item = new QTableWidgetItem;
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The flags array starts at the first check box column: for ColKey, 7 - 4 gives index
            // 3, keyFlag.
            item->setCheckState(flags[c - ColRead] ? Qt::Checked : Qt::Unchecked);
            m_fields->setItem(r, c, item);
        }
    }
    m_loading = false;
    ensureSpareRow();
}

// Called after each filling, edit and row removal. A row counts as empty when its name is blank,
// whatever its other cells hold, so the row just added satisfies the test and no second one
// follows.
void TfrmSQLMade::ensureSpareRow()
{
    // One empty row at the end takes a new column row.
    const int last = m_fields->rowCount() - 1;
    const auto empty = [this](int r) {
        const QTableWidgetItem *name = m_fields->item(r, ColName);
        return !name || name->text().trimmed().isEmpty();
    };
    if (last >= 0 && empty(last))
        return;
    m_loading = true;
    const int r = m_fields->rowCount();
    m_fields->insertRow(r);
    for (int c = 0; c < ColCount; ++c) {
        auto *item = new QTableWidgetItem;
        if (isFlagColumn(c)) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // A new column starts out visible, with the other flags off.
            item->setCheckState(c == ColVisible ? Qt::Checked : Qt::Unchecked);
        }
        m_fields->setItem(r, c, item);
    }
    // The serial number proposed is the row position counted from 1: with two rows in the grid,
    // the new one has index 2 and gets 3.
    m_fields->item(r, ColSerial)->setText(QString::number(r + 1));
    m_loading = false;
}

// Turns the grid into field records in row order. Rows without a name are left out, which also
// drops the spare row with its preset serial number.
QList<NamedSqlEditor::Field> TfrmSQLMade::shownFields() const
{
    QList<NamedSqlEditor::Field> out;
    for (int r = 0; r < m_fields->rowCount(); ++r) {
        const auto text = [&](int c) { return m_fields->item(r, c) ? m_fields->item(r, c)->text().trimmed() : QString(); };
        const auto flag = [&](int c) { return m_fields->item(r, c) && m_fields->item(r, c)->checkState() == Qt::Checked; };
        if (text(ColName).isEmpty())
            continue;
        NamedSqlEditor::Field f;
        // Text that is not a number gives 0, here and for the width.
        f.serialNo = text(ColSerial).toInt();
        f.sqFieldName = text(ColName);
        f.sqCFieldName = text(ColCaption);
        f.fieldWidth = text(ColWidth).toInt();
        f.readFlag = flag(ColRead);
        f.visibleFlag = flag(ColVisible);
        f.fixFlag = flag(ColFix);
        f.keyFlag = flag(ColKey);
        out << f;
    }
    return out;
}

// Adds an empty key of the type being listed and shows it. It enters the cache already marked as
// changed, so it is saved even if another key is shown by then.
void TfrmSQLMade::addKey()
{
    storeShownKey();
    m_cache.append({QString(), NamedSqlEditor::Key{QString(), QString(), m_type->currentText(), false, QString()}, true});
    // The selection made here must not call showKey; it is called directly below, once m_shown has
    // been reset.
    m_loading = true;
    m_keys->addItem(QString());
    m_keys->setCurrentRow(m_cache.size() - 1);
    m_loading = false;
    // The previous key was stored at the top, so showKey has nothing left to store.
    m_shown = -1;
    showKey(m_cache.size() - 1);
    m_dataNo->setFocus();
}

void TfrmSQLMade::deleteFieldRow()
{
    const int r = m_fields->currentRow();
    if (r < 0)
        return;
    m_fields->removeRow(r);
    // The removed row may have been the spare one, so its presence is checked again.
    ensureSpareRow();
}

// Writes the cache in one call and gives true on success. After an error the cache, the form and
// the grid stay as they are, so the operator can correct the entry and save again.
bool TfrmSQLMade::save()
{
    storeShownKey();
    bool ok = true;
    try {
        // The shown key is written with its column rows; key records edited
        // elsewhere keep their stored column rows. All in one transaction.
        QList<NamedSqlEditor::KeyChange> changes;
        for (int i = 0; i < m_cache.size(); ++i) {
            const CachedKey &c = m_cache[i];
            // The shown key is passed even when it is not marked as changed, because edits in the
            // column grid do not set that mark.
            if (i == m_shown)
                changes.append({c.original, c.key, shownFields()});
            else if (c.changed)
                changes.append({c.original, c.key, std::nullopt});
        }
        editor().save(changes);
    } catch (const Error &e) {
        infoBox(e.text(), this);
        ok = false;
    }
    // Read before query(), which refills the form with the first key.
    const QString shownNo = m_dataNo->text().trimmed();
    if (ok) {
        // A fresh query makes the saved numbers the stored ones and clears the marks. The key is
        // then looked up by number; if the type or search filter no longer covers it, the first
        // key stays selected.
        query();
        for (int i = 0; i < m_cache.size(); ++i) {
            if (m_cache[i].key.dataNo == shownNo)
                m_keys->setCurrentRow(i);
        }
    }
    return ok;
}

void TfrmSQLMade::deleteKey()
{
    if (m_shown < 0)
        return;
    const CachedKey c = m_cache[m_shown];
    // A key that was not yet saved has no stored record, so it goes without a question or a
    // database call; the query below drops it from the list.
    if (!c.original.isEmpty()) {
        if (!AskYesNo(tr("确实要删除该资料吗？"), this))
            return;
        try {
            editor().remove(c.original);
        } catch (const Error &e) {
            infoBox(e.text(), this);
        }
    }
    // Runs after a failed removal too, so the list again shows what is stored.
    query();
}

} // namespace tolvex
