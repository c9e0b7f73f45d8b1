/*
 * Collects goods in an editable list and turns it into bar code labels: a printed report, a
 * spreadsheet, a group of text files or a file for an electronic scale. Goods enter through
 * selectGoodsClick and addGoods, and the user then sets copies and prices in the cells. The table
 * widget is the only store of these values; rows() reads them back for CanPrint and the exports.
 * The exports settle the file name first, ask once about files that exist and only then write, and
 * a cancelled question ends them with false.
 */
#include "masterdata/ui/TfrmPrintBarcode.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/ReportTemplates.h"
#include "foundation/routines/Messages.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "platform/ui/Messages.h"
#include "shared/Edition.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// The list's columns: field, caption, editable.
struct LabelColumn
{
    // Must be a property name known to labelFieldValue, since labelFields passes it there and to
    // the report source.
    const char *field;
    const char *caption;
    // False makes addGoods clear the editable flag of the cell, and the change handler skips such
    // columns.
    bool editable;
};
const LabelColumn kLabelColumns[] = {
    {"GoodsCode", QT_TRANSLATE_NOOP("TfrmPrintBarcode", "商品编号"), false},
    {"GoodsName", QT_TRANSLATE_NOOP("TfrmPrintBarcode", "商品名称"), false},
    {"BarCode", QT_TRANSLATE_NOOP("TfrmPrintBarcode", "条形码"), false},
    {"BaseUnit", QT_TRANSLATE_NOOP("TfrmPrintBarcode", "基本单位"), false},
    {"Model", QT_TRANSLATE_NOOP("TfrmPrintBarcode", "规格"), false},
    {"Num", QT_TRANSLATE_NOOP("TfrmPrintBarcode", "打印数"), true},
    {"BRefPrice", QT_TRANSLATE_NOOP("TfrmPrintBarcode", "参考进价"), true},
    {"SRefPrice", QT_TRANSLATE_NOOP("TfrmPrintBarcode", "参考销价"), true},
};
// The last accepted text of an editable cell.
constexpr int kLabelAcceptedRole = Qt::UserRole + 1;
// Indexes into kLabelColumns, so both must keep the same order. LabelColCount stands last and
// therefore equals the number of columns, here 8; a new column goes before it, at the same place
// as in the table.
enum LabelCol { LabelColCode, LabelColName, LabelColBar, LabelColUnit, LabelColModel, LabelColNum, LabelColBPrice, LabelColSPrice, LabelColCount };

// Maps a field name to its member, which lets the report and the spreadsheet pick fields by name
// in different orders. An unknown name gives an invalid QVariant and so an empty value, not an
// error.
QVariant labelFieldValue(const LabelRow &r, const QString &field)
{
    if (field == QLatin1String("GoodsCode")) return r.GoodsCode;
    if (field == QLatin1String("GoodsName")) return r.GoodsName;
    if (field == QLatin1String("BarCode")) return r.BarCode;
    if (field == QLatin1String("BaseUnit")) return r.BaseUnit;
    if (field == QLatin1String("Model")) return r.Model;
    if (field == QLatin1String("Num")) return r.Num;
    if (field == QLatin1String("BRefPrice")) return r.BRefPrice.toVariant();
    if (field == QLatin1String("SRefPrice")) return r.SRefPrice.toVariant();
    return {};
}

// Follows the order of kLabelColumns. CanPrint uses this list both to name the source's fields and
// to order each row's values, so the two line up.
QStringList labelFields()
{
    QStringList out;
    for (const LabelColumn &c : kLabelColumns)
        out << QString::fromLatin1(c.field);
    return out;
}

} // namespace

// Builds a template with one master data band, repeated per row of the print source. Names in
// square brackets have to be fields from labelFields. The band is 32 high and the bar code runs
// from 8 to 28, below the name and price line, which ends at 7.
ReportTemplate labelDefaultTemplate(const QString &title)
{
    ReportTemplate t;
    t.title = title;
    ReportBand band;
    band.type = BandType::MasterData;
    band.name = QStringLiteral("MasterData1");
    // Must be the name reportSources returns, or the band would find no rows.
    band.dataSource = masterSourceName();
    band.heightMm = 32;
    ReportObject name;
    name.name = QStringLiteral("GoodsName");
    name.geometry = QRectF(0, 1, 90, 6);
    name.text = QStringLiteral("[GoodsName]");
    // Copied from the name object to share its settings; only name, place and text differ. The
    // name ends at 90 across and the price starts at 95, so they do not overlap.
    ReportObject price = name;
    price.name = QStringLiteral("SRefPrice");
    price.geometry = QRectF(95, 1, 50, 6);
    price.text = QStringLiteral("￥[SRefPrice]");
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.name = QStringLiteral("BarCode");
    code.barcodeType = BarcodeType::Code128;
    code.geometry = QRectF(0, 8, 70, 20);
    code.text = QStringLiteral("[BarCode]");
    band.objects << name << price << code;
    t.bands << band;
    return t;
}

// ---------------------------------------------------------------------------

TfrmOutChengType::TfrmOutChengType(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmOutChengType"));
    setWindowTitle(tr("选择导出类型"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cmbType"));
    // The make is stored as the item's data, so chosenMake does not depend on the order or the
    // wording of the box.
    for (ScaleMake m : scaleMakes())
        m_type->addItem(scaleMakeName(m), int(m));
    m_type->setCurrentIndex(0);
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    auto *cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    // With auto default off here, Enter goes to the confirm button, not to cancel.
    cancel->setAutoDefault(false);
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_type);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(ok);
    h->addWidget(cancel);
    v->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Meaningful after the dialog was accepted; askScaleMake reads it only then.
ScaleMake TfrmOutChengType::chosenMake() const { return ScaleMake(m_type->currentData().toInt()); }

// ---------------------------------------------------------------------------

TfrmPrintBarcode::TfrmPrintBarcode(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintBarcode"));
    setWindowTitle(tr("条码打印"));
    m_goods = new QLineEdit(this);
    m_goods->setObjectName(QStringLiteral("suiEdtGoods"));
    m_goods->setPlaceholderText(tr("输入编号或名称按回车"));
    m_goods->setToolTip(tr("输入编号或名称按回车"));
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // In a QDialog, Enter would otherwise also press an auto default button. Here Enter in the
        // goods box has to do nothing but look up the goods.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *select = button("suiButton4", tr("选商品"));
    QPushButton *del = button("suiButton2", tr("删除行"));
    QPushButton *print = button("suibtPrint", tr("打印"));
    QPushButton *sheet = button("suiButton1", tr("导出"));
    QPushButton *files = button("suiButton5", tr("导出打印"));
    QPushButton *scale = button("suiButton6", tr("导出电子称"));
    QPushButton *quit = button("suiButton3", tr("退出"));
    // A button with a menu opens the menu when pressed, so no click handler is connected to it
    // below.
    print->setMenu(suiPrintMenu());

    m_list = new QTableWidget(0, LabelColCount, this);
    m_list->setObjectName(QStringLiteral("dbgList"));
    QStringList captions;
    for (const LabelColumn &c : kLabelColumns)
        captions << tr(c.caption);
    m_list->setHorizontalHeaderLabels(captions);
    m_list->verticalHeader()->setVisible(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("商品："), this));
    top->addWidget(m_goods, 1);
    top->addWidget(select);
    top->addWidget(del);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton *b : {print, sheet, files, scale, quit})
        bottom->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(m_list, 1);
    v->addLayout(bottom);
    resize(760, 480);

    // A number typed into the list that is no number is refused naming its
    // column, and the cell keeps what it held before.
    connect(m_list, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        const int col = item->column();
        // Storing the accepted text and putting the old text back both change the item and send
        // itemChanged again. The flag makes those nested calls return at once; the rollback object
        // resets it on each way out.
        if (m_checkingCell || !kLabelColumns[col].editable)
            return;
        const QScopedValueRollback<bool> checking(m_checkingCell, true);
        // The last argument is true for the copies column alone, so copies and prices are told
        // apart by the check. An empty result means the text is accepted.
        const QString refused = labelCellRefusal(tr(kLabelColumns[col].caption), item->text(), col == LabelColNum);
        if (refused.isEmpty()) {
            item->setData(kLabelAcceptedRole, item->text());
            return;
        }
        // Goes back to the last accepted text: a cell that held 3 and is given a refused text
        // shows 3 again. This relies on addGoods having stored the first text under the same role.
        item->setText(item->data(kLabelAcceptedRole).toString());
        showMessage(MessageIcon::Warning, tr("提示"), refused, this);
    });
    connect(m_goods, &QLineEdit::returnPressed, this, &TfrmPrintBarcode::selectGoodsClick);
    connect(select, &QPushButton::clicked, this, &TfrmPrintBarcode::selectGoodsClick);
    connect(del, &QPushButton::clicked, this, &TfrmPrintBarcode::deleteRowClick);
    connect(sheet, &QPushButton::clicked, this, [this] { exportSheetClick(); });
    connect(files, &QPushButton::clicked, this, [this] { exportLabelFilesClick(); });
    connect(scale, &QPushButton::clicked, this, [this] { exportScaleClick(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::close);

    // Returns an empty string when the user cancels, which the exports test for. The dialog's own
    // overwrite question is off because confirmReplace asks it, and for the label files the chosen
    // name is not the one written.
    askFileName = [this](const QString &title, const QString &filter, const QString &suffix) {
        QFileDialog d(this, title, QString(), filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setOption(QFileDialog::DontConfirmOverwrite);
        // Suffixes are passed with their dot, as in .xlsx; mid(1) leaves xlsx.
        d.setDefaultSuffix(suffix.mid(1));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    // No value means the dialog was cancelled, which differs from a choice of the first make.
    askScaleMake = [this]() -> std::optional<ScaleMake> {
        TfrmOutChengType d(this);
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return d.chosenMake();
    };
}

TfrmPrintBarcode::~TfrmPrintBarcode() = default;

// Starts with an empty list and a fresh counter each time, so rows from an earlier use do not
// stay.
void TfrmPrintBarcode::IniForm()
{
    TfrmRootDialog::IniForm();
    m_counter = 1;
    m_list->setRowCount(0);
    IniPrintMenu();
}

// Appends one row for the goods with this key and returns whether it did. An unknown key returns
// false without a message, a database error returns false after showing one. There is no look for
// duplicates: adding the same goods twice gives two rows, each with its own copies.
bool TfrmPrintBarcode::addGoods(const QString &goodsNo)
{
    try {
        QSqlQuery q = connection().exec(QStringLiteral("SELECT GoodsCode, GoodsName, BarCode, BaseUnit, Model, BRefPrice, "
                                                       "SRefPrice FROM JBGoods WHERE GoodsNo = :k"),
                                        {{QStringLiteral("k"), goodsNo}});
        if (!q.next())
            return false;
        // Raised before use, so after IniForm the first row gets 2 and the next 3. Deleting a row
        // does not give its number back.
        ++m_counter;
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        auto cell = [&](int col, const QString &text) {
            auto *item = new QTableWidgetItem(text);
            // Set together with the text, so the change handler has something to restore on the
            // very first edit.
            item->setData(kLabelAcceptedRole, text);
            if (!kLabelColumns[col].editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_list->setItem(row, col, item);
        };
        cell(LabelColCode, q.value(0).toString());
        cell(LabelColName, q.value(1).toString());
        cell(LabelColBar, q.value(2).toString());
        cell(LabelColUnit, q.value(3).toString());
        cell(LabelColModel, q.value(4).toString());
        // A new row starts with one copy.
        cell(LabelColNum, QStringLiteral("1"));
        cell(LabelColBPrice, Decimal::fromVariant(q.value(5)).toString());
        cell(LabelColSPrice, Decimal::fromVariant(q.value(6)).toString());
        // The row number lies under Qt::UserRole of the code cell, while accepted texts use the
        // role after it, so the two do not overwrite each other.
        m_list->item(row, LabelColCode)->setData(Qt::UserRole, m_counter);
        // Moves to the copies cell, the value most rows need changed next.
        m_list->setCurrentCell(row, LabelColNum);
        return true;
    } catch (const DbError &e) {
        showMessage(MessageIcon::Critical, tr("错误"), e.reason(), this);
        return false;
    }
}

// Serves Enter in the goods box and the select button alike. Nothing found or a cancelled choice
// leaves the list as it is. The box is cleared only after a row was added, so the text stays for
// another try.
void TfrmPrintBarcode::selectGoodsClick()
{
    DataSet ds;
    try {
        if (!FindOrSelect(connection(), LookupKind::Goods, QStringLiteral("GoodsCode"), m_goods->text().trimmed(),
                          QString(), ds)
            || ds.isEmpty())
            return;
    } catch (const DbError &e) {
        showMessage(MessageIcon::Critical, tr("错误"), e.reason(), this);
        return;
    }
    if (addGoods(ds.value(QStringLiteral("GoodsNo")).toString()))
        m_goods->clear();
}

// With no current row, currentRow is -1 and nothing is removed.
void TfrmPrintBarcode::deleteRowClick()
{
    const int row = m_list->currentRow();
    if (row >= 0)
        m_list->removeRow(row);
}

// The new text passes through the same change handler as typed input, so a refused number is put
// back there as well. A row that does not exist is ignored.
void TfrmPrintBarcode::setCopies(int row, int copies)
{
    if (auto *item = m_list->item(row, LabelColNum))
        item->setText(QString::number(copies));
}

// Reads the cells anew on each call, so the result is a snapshot that later edits do not touch.
// Rows keep their order on screen, and rows with zero copies are included.
QList<LabelRow> TfrmPrintBarcode::rows() const
{
    QList<LabelRow> out;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        auto text = [&](int col) { return m_list->item(r, col) ? m_list->item(r, col)->text() : QString(); };
        LabelRow row;
        row.GoodsCode = text(LabelColCode);
        row.GoodsName = text(LabelColName);
        row.BarCode = text(LabelColBar);
        row.BaseUnit = text(LabelColUnit);
        row.Model = text(LabelColModel);
        // A text that is no whole number converts to 0 and a negative one is raised to 0, so abc
        // and -2 both mean no copies. Callers can use Num as a loop count without a check of their
        // own.
        row.Num = std::max(0, text(LabelColNum).trimmed().toInt());
        // A price that cannot be parsed becomes a default Decimal, so one odd cell does not stop
        // the whole list.
        row.BRefPrice = Decimal::parse(text(LabelColBPrice)).value_or(Decimal());
        row.SRefPrice = Decimal::parse(text(LabelColSPrice)).value_or(Decimal());
        out << row;
    }
    return out;
}

// Does more than answer: it rebuilds the print source from the present cells, so edits made since
// the last print are included. The source is replaced even when the answer is false, and then it
// has no rows.
bool TfrmPrintBarcode::CanPrint()
{
    const QList<LabelRow> set = labelPrintSet(rows());
    m_printSource = std::make_unique<ListReportDataSource>(labelFields());
    for (const LabelRow &r : set) {
        QVariantList values;
        for (const QString &f : labelFields())
            values << labelFieldValue(r, f);
        m_printSource->addRow(values);
    }
    return !set.isEmpty();
}

// Builds the source only if there is none yet; otherwise it returns the one from the last
// CanPrint. The form owns it, and the pointer is valid until the next CanPrint replaces it.
QList<QPair<QString, const ReportDataSource *>> TfrmPrintBarcode::reportSources()
{
    if (!m_printSource)
        CanPrint();
    return {{masterSourceName(), m_printSource.get()}};
}

void TfrmPrintBarcode::ensureDefaultReport()
{
    ensureDefaultTemplate(connection(), ModuleNo(), windowTitle(), labelDefaultTemplate(windowTitle()));
}

// Asks one question that names all files already there, and asks nothing when none exists. It must
// get the final paths, after suffixes were added, or it would look for the wrong files.
bool TfrmPrintBarcode::confirmReplace(const QStringList &files)
{
    QStringList existing;
    for (const QString &f : files)
        if (QFileInfo::exists(f))
            existing << QDir::toNativeSeparators(f);
    if (existing.isEmpty())
        return true;
    return AskYesNo(tr("以下文件已存在，是否替换？") + QLatin1Char('\n') + existing.join(QLatin1Char('\n')), this);
}

// QSaveFile writes to a temporary file and puts it in place on commit. If opening, writing or
// committing fails, a file already there keeps its old content and the user sees the reason.
bool TfrmPrintBarcode::writeFile(const QString &file, const QByteArray &bytes)
{
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    showMessage(MessageIcon::Critical, tr("错误"), tr("写入文件失败：") + file + QLatin1Char('\n') + f.errorString(), this);
    return false;
}

// Writes one line per label, not per list row, except in the English edition, which exports the
// list as it stands. Returns true only when the file was written.
bool TfrmPrintBarcode::exportSheetClick()
{
    const QList<LabelRow> list = rows();
    if (list.isEmpty()) {
        ShowHintMsg(tr("数据为空，不能导出"), this);
        return false;
    }
    QString name = askFileName(tr("导出文件"), tr("Excel 文件 (*.xlsx)"), QStringLiteral(".xlsx"));
    if (name.isEmpty())
        return false;
    // Done before confirmReplace, so the question concerns the name that is really written.
    name = xlsxFileName(name);
    if (!confirmReplace({name}))
        return false;
    if (currentEdition() == Edition::English)
        return exportListAsShown(name);
    // Repeats each row as often as its copies say: rows with 3, 0 and 1 copies give four lines,
    // and the row with 0 is left out.
    QList<LabelRow> copies;
    for (const LabelRow &r : list)
        for (int i = 0; i < r.Num; ++i)
            copies << r;
    const QStringList fields{QStringLiteral("BarCode"),  QStringLiteral("GoodsCode"), QStringLiteral("Model"),
                             QStringLiteral("BaseUnit"), QStringLiteral("GoodsName"), QStringLiteral("BRefPrice"),
                             QStringLiteral("SRefPrice")};
    // Matches fields entry by entry; a column added or moved in one list has to be changed in the
    // other too.
    const QStringList titles{tr("条形码"), tr("商品编号"), tr("规格"), tr("基本单位"),
                             tr("商品名称"), tr("参考进价"), tr("参考销价")};
    QString error;
    if (!XlsxWriter::write(name, titles, int(copies.size()), int(fields.size()),
                           [&](int r, int c) { return labelFieldValue(copies.at(r), fields.at(c)); }, &error)) {
        showMessage(MessageIcon::Critical, tr("错误"), error, this);
        return false;
    }
    return true;
}

// Called after exportSheetClick has confirmed the file, so it does not ask again. It reads the
// table's model, so a row with 3 copies is written once with 3 in its copies column.
bool TfrmPrintBarcode::exportListAsShown(const QString &file)
{
    // One row per list row, the list's columns and texts.
    QString error;
    if (!WriteModelToXlsx(*m_list->model(), file, true, &error)) {
        showMessage(MessageIcon::Critical, tr("错误"), error, this);
        return false;
    }
    return true;
}

bool TfrmPrintBarcode::exportLabelFilesClick()
{
    const QList<LabelRow> list = rows();
    if (list.isEmpty()) {
        ShowHintMsg(tr("数据为空，不能导出"), this);
        return false;
    }
    const QString chosen = askFileName(tr("导出文件"), tr("Text files (*.txt)"), QStringLiteral(".txt"));
    if (chosen.isEmpty())
        return false;
    // The contents are built before the question about replacing, so a list that labelFiles
    // rejects ends here with no file touched.
    LabelFiles files;
    QString error;
    if (!labelFiles(list, &files, &error)) {
        showMessage(MessageIcon::Critical, tr("错误"), error, this);
        return false;
    }
    // Only the folder of the chosen name is used; the files in it get the fixed names from
    // labelFileNames.
    const QDir folder = QFileInfo(chosen).absoluteDir();
    QStringList paths;
    for (const QString &n : labelFileNames())
        paths << folder.filePath(n);
    if (!confirmReplace(paths))
        return false;
    // The positions rely on labelFileNames giving style, price and bar code in this order. Writing
    // stops at the first failure, which writeFile has already reported.
    if (!writeFile(paths[0], files.style) || !writeFile(paths[1], files.price) || !writeFile(paths[2], files.barCode))
        return false;
    ShowHintMsg(tr("共导出") + QString::number(files.lines) + tr(" 个条码数据！"), this);
    return true;
}

// The list is checked first, so the user is not asked for a make and a file name in vain. The make
// decides the filter, the suffix and the file's content, hence it is asked before the name.
bool TfrmPrintBarcode::exportScaleClick()
{
    const QList<LabelRow> list = rows();
    const QString refused = checkScaleList(list);
    if (!refused.isEmpty()) {
        ShowHintMsg(refused, this);
        return false;
    }
    const std::optional<ScaleMake> make = askScaleMake();
    if (!make)
        return false;
    QString name = askFileName(tr("保存导出文件"), scaleFileFilter(*make), scaleFileSuffix(*make));
    if (name.isEmpty())
        return false;
    // Adds the make's suffix if the name came back without one. This has to come before
    // confirmReplace, so that the question and the write use the same name.
    if (QFileInfo(name).suffix().isEmpty())
        name += scaleFileSuffix(*make);
    QByteArray bytes;
    QString error;
    if (!scaleFile(*make, list, &bytes, &error)) {
        showMessage(MessageIcon::Critical, tr("错误"), error, this);
        return false;
    }
    // Nothing is written unless the question is answered with yes, and the success message follows
    // only a completed write.
    if (!confirmReplace({name}) || !writeFile(name, bytes))
        return false;
    showMessage(MessageIcon::Information, tr("提示"), tr("导出电子秤数据成功！"), this);
    return true;
}

// Registers only the print window; the scale make dialog is created directly by askScaleMake and
// needs no name in the registry.
void registerLabelWindows()
{
    WindowRegistry::instance().registerWindow<TfrmPrintBarcode>(QStringLiteral("TfrmPrintBarcode"));
}

} // namespace tolvex
