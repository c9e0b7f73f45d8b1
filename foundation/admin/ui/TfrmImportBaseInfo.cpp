/*
 * Guides the operator from a choice of source to an import through a stack of pages addressed by
 * number. nextPage checks the current page, opens the source into m_source and moves to the
 * mapping page. There chooseSourceTable reads a table into m_sheet, chooseTarget loads
 * m_targetFields, and fillMapping builds a grid row for each source column with a pick list of
 * target columns. startImport turns the grid back into pairs and runs BaseImport on m_sheet. The
 * grid is the sole store of the mapping, so mapping() is called to read it whenever the pairs are
 * needed.
 */
#include "foundation/admin/ui/TfrmImportBaseInfo.h"

#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/routines/Messages.h"
#include "platform/core/Error.h"
#include "platform/ui/Messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvex {

namespace {

QLineEdit *namedEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

TfrmImportBaseInfo::TfrmImportBaseInfo(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmImportBaseInfo"));
    setWindowTitle(tr("基础资料导入"));
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("suiPageControl1"));

    // Page 0: the kind of source.
    auto *choose = new QWidget(m_pages);
    auto *kindBox = new QGroupBox(tr("选择数据源类型"), choose);
    auto *kindLayout = new QVBoxLayout(kindBox);
    m_kinds = new QButtonGroup(this);
    // The order must follow SourceKind: the list index becomes the button id, which setSourceKind
    // looks up and nextPage turns into a page number.
    const QStringList kinds{tr("Excel 表格"), tr("Access 数据库"), tr("SQLite 数据库文件"), tr("PostgreSQL 数据库")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto *r = new QRadioButton(kinds[i], kindBox);
        r->setObjectName(QStringLiteral("rbSource%1").arg(i));
        m_kinds->addButton(r, i);
        kindLayout->addWidget(r);
    }
    // One button is checked from the start. With none checked, checkedId() would give -1 and
    // nextPage would compute page 0, so the dialog would not move.
    m_kinds->button(0)->setChecked(true);
    auto *chooseLayout = new QVBoxLayout(choose);
    chooseLayout->addWidget(new QLabel(tr("选择数据源"), choose));
    chooseLayout->addWidget(kindBox);
    chooseLayout->addStretch();

    // Pages 1-3: a file.
    const auto filePage = [this](const QString &title, QLineEdit *&path, const char *name, const QString &filter,
                                 QLineEdit **password) {
        auto *page = new QWidget(m_pages);
        auto *form = new QFormLayout(page);
        form->addRow(new QLabel(title, page));
        // path is a reference to one of the member pointers, so this assignment also fills
        // m_excelPath, m_accessPath or m_sqlitePath for the later checks.
        path = namedEdit(name, page);
        auto *browse = dialogs::button(QStringLiteral("......."), "btBrowse", page);
        // The click handler outlives this call, so it captures a plain copy of the edit pointer.
        QLineEdit *target = path;
        connect(browse, &QPushButton::clicked, this, [this, target, filter] {
            const QString f = QFileDialog::getOpenFileName(this, QString(), target->text(), filter);
            // A cancelled file dialog gives an empty name; the path already typed is then kept.
            if (!f.isEmpty())
                target->setText(f);
        });
        auto *row = new QHBoxLayout;
        row->addWidget(path, 1);
        row->addWidget(browse);
        form->addRow(tr("文件："), row);
        // The Access page passes a place for a password edit; the other two file pages pass
        // nullptr and get no password row.
        if (password) {
            *password = namedEdit("edtAccessPassword", page);
            (*password)->setEchoMode(QLineEdit::Password);
            form->addRow(tr("密码："), *password);
        }
        return page;
    };
    QWidget *excel = filePage(tr("从Excel导入"), m_excelPath, "edtExcelPath",
                              tr("EXCEL文件(*.xls *.xlsx *.csv);;所有文件(*)"), nullptr);
    QWidget *access = filePage(tr("从Access导入"), m_accessPath, "edtAccessPath",
                               tr("Access文件(*.mdb *.accdb);;所有文件(*)"), &m_accessPassword);
    QWidget *sqlite = filePage(tr("从SQLite导入"), m_sqlitePath, "edtSqlitePath",
                               tr("SQLite文件(*.db *.sqlite *.dat);;所有文件(*)"), nullptr);

    // Page 4: a PostgreSQL database.
    auto *server = new QWidget(m_pages);
    auto *serverForm = new QFormLayout(server);
    serverForm->addRow(new QLabel(tr("从PostgreSQL导入"), server));
    m_server = namedEdit("edtSeverNAme", server);
    m_server->setText(QStringLiteral("127.0.0.1"));
    m_user = namedEdit("edtUser", server);
    m_user->setText(QStringLiteral("postgres"));
    m_password = namedEdit("edtPassword", server);
    m_password->setEchoMode(QLineEdit::Password);
    m_database = new QComboBox(server);
    m_database->setObjectName(QStringLiteral("cmbDataBaseName"));
    m_database->setEditable(true);
    serverForm->addRow(tr("服务器："), m_server);
    serverForm->addRow(tr("用户名："), m_user);
    serverForm->addRow(tr("密码："), m_password);
    serverForm->addRow(tr("数据库："), m_database);

    // Page 5: the mapping and the import.
    auto *fields = new QWidget(m_pages);
    m_sourceTable = new QComboBox(fields);
    m_sourceTable->setObjectName(QStringLiteral("cmbOrignTable"));
    m_target = new QComboBox(fields);
    m_target->setObjectName(QStringLiteral("cmAimbable"));
    // Items are added in the order of importTargets(), so the combo index can be used directly as
    // an index into that list in chooseTarget and startImport.
    for (const ImportTarget &t : importTargets())
        m_target->addItem(t.caption);
    m_fields = new QTableWidget(0, 2, fields);
    m_fields->setObjectName(QStringLiteral("dbgFiedls"));
    m_fields->setHorizontalHeaderLabels({tr("源字段名"), tr("目的字段名")});
    m_fields->horizontalHeader()->setStretchLastSection(true);
    m_messages = new QPlainTextEdit(fields);
    m_messages->setObjectName(QStringLiteral("memMSG"));
    m_messages->setReadOnly(true);
    m_progress = new QProgressBar(fields);
    m_progress->setObjectName(QStringLiteral("pgbImport"));
    // Hidden while idle; the progress callback in startImport shows it and both ways out of the
    // run hide it again.
    m_progress->setVisible(false);
    auto *fieldsForm = new QFormLayout;
    fieldsForm->addRow(tr("源数据表："), m_sourceTable);
    fieldsForm->addRow(tr("目的数据："), m_target);
    auto *fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->addLayout(fieldsForm);
    auto *split = new QHBoxLayout;
    split->addWidget(m_fields, 1);
    auto *resultBox = new QVBoxLayout;
    resultBox->addWidget(new QLabel(tr("导入结果"), fields));
    resultBox->addWidget(m_messages, 1);
    split->addLayout(resultBox, 1);
    fieldsLayout->addLayout(split, 1);
    fieldsLayout->addWidget(m_progress);

    // The stack numbers pages in the order they are added, so this order must match the Page enum.
    // Swapping two entries here would make nextPage check one page while another is shown.
    for (QWidget *p : {choose, excel, access, sqlite, server, fields})
        m_pages->addWidget(p);

    auto *cancel = dialogs::button(tr("取消"), "btnCancel", this);
    auto *back = dialogs::button(tr("上一步"), "btnPrior", this);
    auto *next = dialogs::button(tr("下一步"), "btnNext", this);
    auto *start = dialogs::button(tr("开始导入"), "btnImport", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cancel, back, next, start})
        buttons->addWidget(b);
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_pages, 1);
    top->addLayout(buttons);
    resize(760, 480);

    // The buttons are captured by value because this lambda stays connected after the constructor
    // has returned. The import button takes the place of the next button on the last page.
    const auto showButtons = [=](int page) {
        back->setVisible(page != ChooseSource);
        next->setVisible(page != FieldsPage);
        start->setVisible(page == FieldsPage);
    };
    // Called once by hand: page 0 became current when it was added, before currentChanged was
    // connected.
    showButtons(ChooseSource);
    connect(m_pages, &QStackedWidget::currentChanged, this, showButtons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(back, &QPushButton::clicked, this, &TfrmImportBaseInfo::previousPage);
    connect(next, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(start, &QPushButton::clicked, this, [this] { startImport(); });
    // Connected after the combo was filled, so selecting its first item does not load fields
    // during construction. nextPage makes the first chooseTarget call.
    connect(m_target, &QComboBox::currentIndexChanged, this, &TfrmImportBaseInfo::chooseTarget);
    // textActivated fires for a choice made by the user, not for changes made in code. The combo
    // can therefore be refilled by openSource and set by chooseSourceTable without reading a table
    // again.
    connect(m_sourceTable, &QComboBox::textActivated, this, &TfrmImportBaseInfo::chooseSourceTable);
}

TfrmImportBaseInfo::~TfrmImportBaseInfo() = default;

// The cast relies on the button ids being the SourceKind values. The choice takes effect when
// nextPage is next called on page 0.
void TfrmImportBaseInfo::setSourceKind(SourceKind kind) { m_kinds->button(int(kind))->setChecked(true); }

// Goes to page 0 from the mapping page too, not one page back. The open source is left alone;
// openSource drops it when the next one is opened.
void TfrmImportBaseInfo::previousPage() { m_pages->setCurrentIndex(ChooseSource); }

// Moves on after the current page has passed its checks and its source could be opened; otherwise
// it shows a message and stays. The mapping page has no next page, so it falls to the default case
// and gives false.
bool TfrmImportBaseInfo::nextPage()
{
    const int page = m_pages->currentIndex();
    if (page == ChooseSource) {
        // The button id is an offset from the first source page: SQLite has id 2, so 1 + 2 gives
        // page 3, SqlitePage.
        m_pages->setCurrentIndex(SpreadsheetPage + m_kinds->checkedId());
        return true;
    }
    // The first hint is for an empty path, the second for a path that names nothing on disk. Both
    // tests use the trimmed text, as openSource does.
    const auto fileCheck = [this](QLineEdit *path, const QString &empty) {
        const QString file = path->text().trimmed();
        if (file.isEmpty()) {
            ShowHintMsg(empty, this);
            return false;
        }
        if (!QFileInfo::exists(file)) {
            ShowHintMsg(tr("文件'") + file + tr("'并不存在！请检查。"), this);
            return false;
        }
        return true;
    };
    switch (page) {
    case SpreadsheetPage:
        if (!fileCheck(m_excelPath, tr("请选择Execl文件！")))
            return false;
        break;
    case AccessPage:
        if (!fileCheck(m_accessPath, tr("请选择Access文件！")))
            return false;
        break;
    case SqlitePage:
        if (!fileCheck(m_sqlitePath, tr("请选择SQLite文件！")))
            return false;
        break;
    case PostgresPage:
        if (m_server->text().trimmed().isEmpty()) {
            ShowHintMsg(tr("请选择服务器名！"), this);
            return false;
        }
        if (m_user->text().trimmed().isEmpty()) {
            ShowHintMsg(tr("请输入用户名！"), this);
            return false;
        }
        if (m_database->currentText().trimmed().isEmpty()) {
            ShowHintMsg(tr("请输入数据库名！"), this);
            return false;
        }
        break;
    default:
        return false;
    }
    // This must run while the source page is still current, because openSource picks the reader by
    // the current page index.
    if (!openSource())
        return false;
    m_pages->setCurrentIndex(FieldsPage);
    // Called directly because the target combo has not changed and so sends no signal. It loads
    // m_targetFields, which the automatic mapping needs once a source table is chosen.
    chooseTarget(m_target->currentIndex());
    return true;
}

// Opens the source of the current page and lists its tables. An Error from opening or from listing
// drops the source again and gives false, so nextPage does not reach the mapping page with a
// half-opened one.
bool TfrmImportBaseInfo::openSource()
{
    try {
        // The previous source is released before the new one is opened, which matters when both
        // are the same file.
        m_source.reset();
        switch (m_pages->currentIndex()) {
        case SpreadsheetPage:
            m_source = openSpreadsheetSource(m_excelPath->text().trimmed());
            break;
        case AccessPage:
            m_source = openAccessSource(m_accessPath->text().trimmed());
            break;
        case SqlitePage:
            m_source = openSqliteSource(m_sqlitePath->text().trimmed());
            break;
        default:
            // The password is passed untrimmed, unlike the other entries, since spaces can belong
            // to it.
            m_source = openPostgresSource(m_server->text().trimmed(), m_user->text().trimmed(), m_password->text(),
                                          m_database->currentText().trimmed());
            break;
        }
        const QStringList tables = m_source->tables();
        m_sourceTable->clear();
        m_sourceTable->addItems(tables);
        // Adding items selects the first one by itself. Clearing the selection leaves the choice
        // of table, and so the reading of it, to the user.
        m_sourceTable->setCurrentIndex(-1);
        m_fields->setRowCount(0);
        // Drops the sheet of the earlier source. startImport does nothing while the titles are
        // empty, so old rows cannot be imported under a new source.
        m_sheet = SheetTable{};
        return true;
    } catch (const Error &e) {
        m_source.reset();
        ShowErrorMsg(e.text(), this);
        return false;
    }
}

void TfrmImportBaseInfo::chooseTarget(int index)
{
    // An empty combo reports index -1; the upper bound guards calls made from code.
    if (index < 0 || index >= importTargets().size())
        return;
    try {
        m_targetFields = importFields(connection(), importTargets().at(index));
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
        // With no fields left, the pick lists rebuilt below hold the blank entry and the targets
        // already chosen.
        m_targetFields.clear();
    }
    // The pick lists change; chosen targets stay where the target offers them.
    fillMapping(mapping());
}

void TfrmImportBaseInfo::chooseSourceTable(const QString &table)
{
    if (!m_source || table.isEmpty())
        return;
    try {
        m_sheet = m_source->read(table);
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
        return;
    }
    // Brings the combo into step when the table was chosen from code; after a choice by the user
    // it already shows this text.
    m_sourceTable->setCurrentText(table);
    // A new table discards the old mapping and starts from pairs proposed for its titles.
    // m_targetFields must be loaded by then, which nextPage sees to.
    fillMapping(autoMap(m_sheet.titles, m_targetFields));
}

void TfrmImportBaseInfo::fillMapping(const QList<ImportMapping> &rows)
{
    // Going through zero rows removes the old items and pick lists. chooseTarget may pass the
    // result of mapping() here, because that list holds its own strings and does not depend on the
    // cells being removed.
    m_fields->setRowCount(0);
    m_fields->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *source = new QTableWidgetItem(rows[r].source);
        // Leaving out the editable flag keeps the source name as read; mapping() takes it back
        // from this cell.
        source->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_fields->setItem(r, 0, source);
        auto *pick = new QComboBox(m_fields);
        // The blank entry at index 0 stands for a column that is not mapped. A target that is not
        // found gives -1, which qMax turns into this entry.
        pick->addItem(QString(), QString());
        for (const ImportField &f : m_targetFields)
            pick->addItem(f.caption, f.column);
        // The name columns turned into numbers are offered under their own names.
        pick->setCurrentIndex(qMax(0, pick->findData(rows[r].target)));
        // A target outside m_targetFields gets an entry of its own instead of being lost. With the
        // blank entry and three fields the list has 4 items, so the new one is selected at index
        // 4.
        if (!rows[r].target.isEmpty() && pick->findData(rows[r].target) < 0) {
            pick->addItem(rows[r].target, rows[r].target);
            pick->setCurrentIndex(pick->count() - 1);
        }
        m_fields->setCellWidget(r, 1, pick);
    }
}

// Does nothing for a row that has no pick list, such as one out of range. A column the list does
// not offer is added to it first, as fillMapping does.
void TfrmImportBaseInfo::setMapping(int row, const QString &targetColumn)
{
    auto *pick = qobject_cast<QComboBox *>(m_fields->cellWidget(row, 1));
    if (!pick)
        return;
    int at = pick->findData(targetColumn);
    if (at < 0) {
        pick->addItem(targetColumn, targetColumn);
        at = pick->count() - 1;
    }
    pick->setCurrentIndex(at);
}

// Gives one pair per grid row in grid order, including unmapped rows, whose target is empty. It
// reads the item data, the column name, and not the caption shown.
QList<ImportMapping> TfrmImportBaseInfo::mapping() const
{
    QList<ImportMapping> out;
    for (int r = 0; r < m_fields->rowCount(); ++r) {
        auto *pick = qobject_cast<QComboBox *>(m_fields->cellWidget(r, 1));
        out.append({m_fields->item(r, 0) ? m_fields->item(r, 0)->text() : QString(),
                    pick ? pick->currentData().toString() : QString()});
    }
    return out;
}

ImportResult TfrmImportBaseInfo::startImport()
{
    const QList<ImportMapping> pairs = mapping();
    ImportResult result;
    const int index = m_target->currentIndex();
    // Without a target or a table that has been read, a default result is returned and the message
    // box keeps its text.
    if (index < 0 || m_sheet.titles.isEmpty())
        return result;
    m_messages->clear();
    BaseImport import(connection(), importTargets().at(index));
    import.setProgress([this](int done, int total) {
        // The import runs inside this call and the event loop gets no turn, so repaint() draws the
        // bar at once where a normal update would wait until the end.
        m_progress->setRange(0, total);
        m_progress->setValue(done);
        m_progress->setVisible(true);
        m_progress->repaint();
    });
    try {
        result = import.run(m_sheet, pairs);
    } catch (const Error &e) {
        m_progress->setVisible(false);
        ShowErrorMsg(e.text(), this);
        // run() did not return, so the caller gets the default result created above.
        return result;
    }
    m_progress->setVisible(false);
    m_messages->setPlainText(result.lines.join(QLatin1Char('\n')));
    // A refusal is shown as a message and ends here without the summary line; lines already in the
    // result stay in the box.
    if (!result.refusal.isEmpty()) {
        MessageRequest r;
        r.icon = MessageIcon::Information;
        r.text = result.refusal;
        r.parent = this;
        showMessage(r);
        return result;
    }
    // With 10 added, 2 skipped and 1 failed, the last line reads "成功导入10条，跳过2条，失败1条。".
    if (result.started)
        m_messages->appendPlainText(tr("成功导入%1条，跳过%2条，失败%3条。").arg(result.added).arg(result.skipped).arg(result.failed));
    return result;
}

} // namespace tolvex
