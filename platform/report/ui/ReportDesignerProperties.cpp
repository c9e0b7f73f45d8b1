/*
 * Fills the designer's property table with one row per editable setting of the current selection:
 * the page, a band or an object. Small helper lambdas build the editor widgets, seed them with the
 * present value and attach a setter. When the user finishes an edit, the setter is wrapped in a
 * function and handed to change(), so an editor does not write to m_template itself. The setters
 * find their target by band and object index in the template they are given. The page's variables
 * go through a pair of text functions that must stay inverse to each other.
 */
#include "platform/report/ui/ReportDesigner.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportXml.h"
#include "platform/report/ui/ReportDesignCanvas.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>


namespace tolvex {

namespace {

// A text editor that commits when it loses the focus.
class CommitTextEdit : public QPlainTextEdit
{
public:
    // Gets the whole text at each loss of focus, changed or not, so the receiver has to compare it
    // with the old value. May be left empty.
    std::function<void(const QString &)> onCommit;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // The base class handles the event first, so the editor has finished its own focus work
        // before the callback runs.
        QPlainTextEdit::focusOutEvent(event);
        if (onCommit)
            onCommit(toPlainText());
    }
};

// The page's variables as the designer edits them: one a line, "name" or
// "name=value" (the template's own value, e.g. "StortStr=GoodsCode DESC").
QString variablesText(const ReportTemplate &t)
{
    // A variable whose value is empty is written as its bare name. With Title=Sales and an empty
    // Sort the result is the two lines "Title=Sales" and "Sort".
    QStringList lines;
    for (const QString &v : t.variables) {
        const QString value = t.variableValue(v);
        lines << (value.isEmpty() ? v : v + QLatin1Char('=') + value);
    }
    return lines.join(QLatin1Char('\n'));
}

// Reads the text above back. A line without "=" may still name several
// variables separated by commas (full-width ones too), as earlier versions
// of the designer wrote them.
void setVariablesFromText(ReportTemplate &t, const QString &text)
{
    // The text replaces the whole set: a variable whose line the user removed is gone afterwards,
    // together with its value.
    t.variables.clear();
    t.variableValues.clear();
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Only the first "=" separates, so "Filter=a=b" gives the name Filter and the value "a=b".
        // Commas are split only in lines without "=", which keeps a value such as "x,y" in one
        // piece.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            QString names = line;
            // Full-width commas become plain ones so that a single split handles both.
            names.replace(QChar(0xFF0C), QLatin1Char(','));
            // Blank parts and repeats are skipped, ignoring case: "a，b,,A" declares a and b, and
            // the first spelling wins.
            for (const QString &part : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!part.trimmed().isEmpty() && !t.variables.contains(part.trimmed(), Qt::CaseInsensitive))
                    t.variables << part.trimmed();
            continue;
        }
        const QString name = line.left(eq).trimmed();
        // A line such as "=5" has no name and is dropped.
        if (!name.isEmpty())
            t.setVariableValue(name, line.mid(eq + 1).trimmed());
    }
}

} // namespace

// Rebuilds the table from nothing for the current selection. The page and band branches return
// early, so the code at the end runs only for an object. m_band and m_object must be valid indexes
// into m_template or -1, as they are used here without a range check.
void ReportDesigner::rebuildProperties()
{
    // Removing the rows also discards the editors that were set as their cell widgets.
    m_properties->setRowCount(0);
    // Local copies, so that the setters capture fixed indexes. An edit then reaches the item its
    // row was built for, even if the selection has moved on by the time it is committed.
    const int band = m_band;
    const int object = m_object;

    auto addRow = [this](const QString &label, QWidget *editor) {
        const int row = m_properties->rowCount();
        m_properties->insertRow(row);
        auto *item = new QTableWidgetItem(label);
        // Enabled only: the label can be neither edited nor selected.
        item->setFlags(Qt::ItemIsEnabled);
        m_properties->setItem(row, 0, item);
        // The table takes ownership of the editor, which is why the helpers create widgets without
        // a parent.
        m_properties->setCellWidget(row, 1, editor);
    };
    // editingFinished also fires when the field merely loses the focus, so the text is compared
    // with the value it was built with; tabbing through the table makes no change. The setter is
    // captured by value because the editor outlives this call.
    auto text = [&](const QString &label, const QString &value, std::function<void(ReportTemplate &, const QString &)> set) {
        auto *e = new QLineEdit(value);
        connect(e, &QLineEdit::editingFinished, this, [this, e, value, set] {
            if (e->text() != value)
                change(tr("修改属性"), [&](ReportTemplate &t) { set(t, e->text()); });
        });
        addRow(label, e);
    };
    auto multiline = [&](const QString &label, const QString &value, std::function<void(ReportTemplate &, const QString &)> set) {
        auto *e = new CommitTextEdit;
        e->setPlainText(value);
        e->setFixedHeight(60);
        // This runs inside the editor's focusOutEvent. The change is put off to the next pass of
        // the event loop so that it does not run, with whatever it does to the table, while the
        // editor is still handling that event. The text and the setter are copied for the same
        // reason.
        e->onCommit = [this, value, set](const QString &v) {
            if (v != value)
                QTimer::singleShot(0, this, [this, v, set] { change(tr("修改属性"), [&](ReportTemplate &t) { set(t, v); }); });
        };
        addRow(label, e);
    };
    auto number = [&](const QString &label, double value, double min, double max,
                      std::function<void(ReportTemplate &, double)> set) {
        auto *e = new QDoubleSpinBox;
        // Range and decimals come before the value, because setValue clamps and rounds to them. A
        // stored 12.346 is shown as 12.35, but the template keeps 12.346 until the user edits the
        // row.
        e->setRange(min, max);
        e->setDecimals(2);
        e->setSingleStep(0.5);
        // Without this, typing 125 would report 1, 12 and 125 as three separate changes. Now the
        // value is reported on Enter, on loss of focus or on a step.
        e->setKeyboardTracking(false);
        // Set before the connection is made, so that filling the row does not count as an edit.
        // The check boxes, combo boxes and font box below follow the same order.
        e->setValue(value);
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, set](double v) {
            change(tr("修改属性"), [&](ReportTemplate &t) { set(t, v); });
        });
        addRow(label, e);
    };
    auto flag = [&](const QString &label, bool value, std::function<void(ReportTemplate &, bool)> set) {
        auto *e = new QCheckBox;
        e->setChecked(value);
        connect(e, &QCheckBox::toggled, this, [this, set](bool v) {
            change(tr("修改属性"), [&](ReportTemplate &t) { set(t, v); });
        });
        addRow(label, e);
    };
    // The setters cast the index straight to an enum, so the options must stand in the order of
    // the enum's numeric values. Reordering the captions alone would store the wrong setting.
    auto choice = [&](const QString &label, const QStringList &options, int current,
                      std::function<void(ReportTemplate &, int)> set) {
        auto *e = new QComboBox;
        e->addItems(options);
        e->setCurrentIndex(current);
        connect(e, &QComboBox::currentIndexChanged, this, [this, set](int v) {
            change(tr("修改属性"), [&](ReportTemplate &t) { set(t, v); });
        });
        addRow(label, e);
    };
    // A combo box that also accepts text not in its list. Typed text arrives through
    // editingFinished and a pick from the list through activated, so both are connected; each is
    // compared with the value the row was built with.
    auto editableChoice = [&](const QString &label, const QStringList &options, const QString &current,
                              std::function<void(ReportTemplate &, const QString &)> set) {
        auto *e = new QComboBox;
        e->setEditable(true);
        e->addItems(options);
        e->setCurrentText(current);
        connect(e->lineEdit(), &QLineEdit::editingFinished, this, [this, e, current, set] {
            if (e->currentText() != current)
                change(tr("修改属性"), [&](ReportTemplate &t) { set(t, e->currentText().trimmed()); });
        });
        connect(e, &QComboBox::activated, this, [this, e, current, set] {
            if (e->currentText() != current)
                change(tr("修改属性"), [&](ReportTemplate &t) { set(t, e->currentText().trimmed()); });
        });
        addRow(label, e);
    };
    // An invalid QColor stands for "no colour", shown as an empty field. allowNone decides whether
    // the user may enter that state.
    auto color = [&](const QString &label, const QColor &value, bool allowNone,
                     std::function<void(ReportTemplate &, const QColor &)> set) {
        auto *box = new QWidget;
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        auto *e = new QLineEdit(value.isValid() ? value.name() : QString());
        e->setPlaceholderText(allowNone ? tr("无") : QString());
        auto *pick = new QPushButton(QStringLiteral("…"));
        pick->setFixedWidth(28);
        h->addWidget(e, 1);
        h->addWidget(pick);
        connect(e, &QLineEdit::editingFinished, this, [this, e, value, allowNone, set] {
            const QString s = e->text().trimmed();
            QColor c;
            if (!s.isEmpty())
                c = QColor::fromString(s);
            // An unreadable name, or an empty field where a colour is required, puts the old text
            // back and changes nothing. If allowNone is set, empty text passes and hands the
            // invalid colour to the setter.
            if ((!s.isEmpty() && !c.isValid()) || (s.isEmpty() && !allowNone)) {
                e->setText(value.isValid() ? value.name() : QString());
                return;
            }
            if (c != value)
                change(tr("修改属性"), [&](ReportTemplate &t) { set(t, c); });
        });
        connect(pick, &QPushButton::clicked, this, [this, value, set] {
            const QColor c = QColorDialog::getColor(value.isValid() ? value : QColor(Qt::black), this);
            // Cancelling the dialog returns an invalid colour, which is ignored here. A colour is
            // therefore removed by emptying the text field, not through the dialog.
            if (c.isValid() && c != value)
                change(tr("修改属性"), [&](ReportTemplate &t) { set(t, c); });
        });
        addRow(label, box);
    };

    if (band < 0) {
        // The page and the report.
        const ReportPage &pg = m_template.page;
        text(tr("报表标题"), m_template.title, [](ReportTemplate &t, const QString &v) { t.title = v; });
        choice(tr("纸张"), {QStringLiteral("A4"), QStringLiteral("A5"), tr("自定义")}, int(pg.paper),
               [](ReportTemplate &t, int v) { t.page.setPaper(PaperSize(v)); });
        // The size can be typed only for custom paper; for the other choices setPaper is the only
        // call made from this table.
        if (pg.paper == PaperSize::Custom) {
            number(tr("纸宽(毫米)"), pg.widthMm, 10, 2000, [](ReportTemplate &t, double v) { t.page.widthMm = v; });
            number(tr("纸高(毫米)"), pg.heightMm, 10, 2000, [](ReportTemplate &t, double v) { t.page.heightMm = v; });
        }
        choice(tr("方向"), {tr("纵向"), tr("横向")}, int(pg.orientation),
               [](ReportTemplate &t, int v) { t.page.orientation = PageOrientation(v); });
        number(tr("左边距"), pg.leftMm, 0, 200, [](ReportTemplate &t, double v) { t.page.leftMm = v; });
        number(tr("上边距"), pg.topMm, 0, 200, [](ReportTemplate &t, double v) { t.page.topMm = v; });
        number(tr("右边距"), pg.rightMm, 0, 200, [](ReportTemplate &t, double v) { t.page.rightMm = v; });
        number(tr("下边距"), pg.bottomMm, 0, 200, [](ReportTemplate &t, double v) { t.page.bottomMm = v; });
        multiline(tr("变量(每行一个，名称=值)"), variablesText(m_template),
                  [](ReportTemplate &t, const QString &v) { setVariablesFromText(t, v); });
        // Looks up the editor just added, in the last row, to give it a name it can be found by.
        // This has to stay directly after the multiline call.
        if (auto *e = qobject_cast<QPlainTextEdit *>(m_properties->cellWidget(m_properties->rowCount() - 1, 1)))
            e->setObjectName(QStringLiteral("templateVariables"));
        return;
    }

    if (object < 0) {
        const ReportBand &b = m_template.bands[band];
        auto *typeLabel = new QLabel(bandTypeCaption(b.type));
        addRow(tr("类型"), typeLabel);
        text(tr("名称"), b.name, [band](ReportTemplate &t, const QString &v) {
            // A blank name, or one that already belongs to another band, leaves the band as it
            // was. Finding the band's own index is accepted.
            if (!v.trimmed().isEmpty() && (t.bandIndex(v.trimmed()) < 0 || t.bandIndex(v.trimmed()) == band))
                t.bands[band].name = v.trimmed();
        });
        number(tr("高度(毫米)"), b.heightMm, 0, 2000, [band](ReportTemplate &t, double v) { t.bands[band].heightMm = v; });
        if (isDataBand(b.type)) {
            // The suggestions are the sources whose fields were registered; another name can still
            // be typed.
            QStringList sources;
            for (const auto &f : m_fieldNames)
                sources << f.first;
            editableChoice(tr("数据源"), sources, b.dataSource,
                           [band](ReportTemplate &t, const QString &v) { t.bands[band].dataSource = v; });
        }
        if (b.type == BandType::GroupHeader) {
            text(tr("分组表达式"), b.groupExpression,
                 [band](ReportTemplate &t, const QString &v) { t.bands[band].groupExpression = v; });
            flag(tr("每页重复"), b.repeatOnEveryPage, [band](ReportTemplate &t, bool v) { t.bands[band].repeatOnEveryPage = v; });
        }
        if (b.type == BandType::GroupFooter) {
            // The leading empty entry lets the user detach the footer from its group. The link is
            // stored as the header's name, not its index.
            QStringList headers{QString()};
            for (const ReportBand &other : m_template.bands)
                if (other.type == BandType::GroupHeader)
                    headers << other.name;
            editableChoice(tr("所属分组头"), headers, b.groupHeader,
                           [band](ReportTemplate &t, const QString &v) { t.bands[band].groupHeader = v; });
        }
        if (b.type == BandType::ColumnHeader)
            flag(tr("每页重复"), b.repeatOnEveryPage, [band](ReportTemplate &t, bool v) { t.bands[band].repeatOnEveryPage = v; });
        if (b.type == BandType::PageHeader)
            flag(tr("首页打印"), b.printOnFirstPage, [band](ReportTemplate &t, bool v) { t.bands[band].printOnFirstPage = v; });
        return;
    }

    // This reference serves only to fill the editors. The setters use obj instead, which looks the
    // object up again by index in the template passed to it, since a stored reference would not
    // survive a replaced or reallocated list.
    const ReportObject &o = m_template.bands[band].objects[object];
    auto obj = [band, object](ReportTemplate &t) -> ReportObject & { return t.bands[band].objects[object]; };
    addRow(tr("类型"), new QLabel(kindCaption(o.kind)));
    text(tr("名称"), o.name, [obj](ReportTemplate &t, const QString &v) {
        if (v.trimmed().isEmpty())
            return;
        // The search covers the objects of all bands and ignores case. The object itself is left
        // out, so changing "memo1" to "Memo1" is accepted.
        for (const ReportBand &b : t.bands)
            for (const ReportObject &other : b.objects)
                if (&other != &obj(t) && other.name.compare(v.trimmed(), Qt::CaseInsensitive) == 0)
                    return; // names stay unique
        obj(t).name = v.trimmed();
    });
    // moveLeft and moveTop keep the size, while setWidth and setHeight below keep the top left
    // corner. An object at 10 with width 30 moved to 15 ends at 45; setLeft would have shrunk it
    // to 25. Positions may be negative, sizes may not.
    number(tr("左(毫米)"), o.geometry.x(), -2000, 2000, [obj](ReportTemplate &t, double v) { obj(t).geometry.moveLeft(v); });
    number(tr("上(毫米)"), o.geometry.y(), -2000, 2000, [obj](ReportTemplate &t, double v) { obj(t).geometry.moveTop(v); });
    number(tr("宽(毫米)"), o.geometry.width(), 0, 2000, [obj](ReportTemplate &t, double v) { obj(t).geometry.setWidth(v); });
    number(tr("高(毫米)"), o.geometry.height(), 0, 2000, [obj](ReportTemplate &t, double v) { obj(t).geometry.setHeight(v); });
    // A barcode keeps its content in the same text field as a text object and shares the font
    // settings.
    if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode) {
        multiline(o.kind == ObjectKind::Text ? tr("内容") : tr("条码内容"), o.text,
                  [obj](ReportTemplate &t, const QString &v) { obj(t).text = v; });
        auto *font = new QFontComboBox;
        font->setCurrentFont(QFont(o.fontFamily));
        connect(font, &QFontComboBox::currentFontChanged, this, [this, obj](const QFont &f) {
            change(tr("修改属性"), [&](ReportTemplate &t) { obj(t).fontFamily = f.family(); });
        });
        addRow(tr("字体"), font);
        number(tr("字号"), o.fontSize, 1, 200, [obj](ReportTemplate &t, double v) { obj(t).fontSize = v; });
    }
    if (o.kind == ObjectKind::Text) {
        flag(tr("粗体"), o.bold, [obj](ReportTemplate &t, bool v) { obj(t).bold = v; });
        flag(tr("斜体"), o.italic, [obj](ReportTemplate &t, bool v) { obj(t).italic = v; });
        flag(tr("下划线"), o.underline, [obj](ReportTemplate &t, bool v) { obj(t).underline = v; });
        choice(tr("水平对齐"), {tr("左"), tr("中"), tr("右")}, int(o.hAlign),
               [obj](ReportTemplate &t, int v) { obj(t).hAlign = HAlign(v); });
        choice(tr("垂直对齐"), {tr("上"), tr("中"), tr("下")}, int(o.vAlign),
               [obj](ReportTemplate &t, int v) { obj(t).vAlign = VAlign(v); });
        flag(tr("自动换行"), o.wordWrap, [obj](ReportTemplate &t, bool v) { obj(t).wordWrap = v; });
        flag(tr("自动高度"), o.autoHeight, [obj](ReportTemplate &t, bool v) { obj(t).autoHeight = v; });
        color(tr("文字颜色"), o.textColor, false, [obj](ReportTemplate &t, const QColor &c) { obj(t).textColor = c; });
        color(tr("背景色"), o.fillColor, true, [obj](ReportTemplate &t, const QColor &c) { obj(t).fillColor = c; });
        auto *frame = new QWidget;
        auto *fh = new QHBoxLayout(frame);
        fh->setContentsMargins(0, 0, 0, 0);
        // Each side is one bit of the object's frame value, paired with its caption.
        const std::pair<int, QString> sides[] = {{FrameLeft, tr("左")}, {FrameTop, tr("上")}, {FrameRight, tr("右")},
                                                 {FrameBottom, tr("下")}};
        for (const auto &side : sides) {
            auto *c = new QCheckBox(side.second);
            c->setChecked(o.frame & side.first);
            // Copied because the loop variable is gone by the time the box is toggled.
            const int bit = side.first;
            connect(c, &QCheckBox::toggled, this, [this, obj, bit](bool on) {
                change(tr("修改属性"), [&](ReportTemplate &t) {
                    // Only this side's bit is touched, starting from the frame as it is at that
                    // moment. Unticking the top of a frame with left and top leaves left.
                    obj(t).frame = on ? (obj(t).frame | bit) : (obj(t).frame & ~bit);
                });
            });
            fh->addWidget(c);
        }
        addRow(tr("边框"), frame);
    }
    if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Line || o.kind == ObjectKind::Rectangle) {
        number(tr("线宽(毫米)"), o.lineWidthMm, 0, 20, [obj](ReportTemplate &t, double v) { obj(t).lineWidthMm = v; });
        color(tr("线条颜色"), o.lineColor, false, [obj](ReportTemplate &t, const QColor &c) { obj(t).lineColor = c; });
    }
    if (o.kind == ObjectKind::Rectangle)
        color(tr("填充色"), o.fillColor, true, [obj](ReportTemplate &t, const QColor &c) { obj(t).fillColor = c; });
    if (o.kind == ObjectKind::Picture) {
        auto *load = new QPushButton(tr("载入图片…"));
        connect(load, &QPushButton::clicked, this, [this, obj] {
            const QString file = QFileDialog::getOpenFileName(this, tr("载入图片"), QString(), tr("图片(*.png *.jpg *.jpeg *.bmp)"));
            if (file.isEmpty())
                return;
            QImage img(file);
            // The file is decoded before change() is called, so an unreadable one leaves the
            // object's present picture in place.
            if (img.isNull()) {
                showError(tr("无法读取图片 %1").arg(file));
                return;
            }
            // Whatever the file's format, the template holds the picture itself as PNG bytes and
            // does not depend on the file afterwards.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            img.save(&buffer, "PNG");
            change(tr("载入图片"), [&](ReportTemplate &t) { obj(t).picture = png; });
        });
        addRow(tr("图片"), load);
        flag(tr("保持比例"), o.keepAspect, [obj](ReportTemplate &t, bool v) { obj(t).keepAspect = v; });
    }
    if (o.kind == ObjectKind::Barcode) {
        choice(tr("条码类型"), {QStringLiteral("Code 128"), QStringLiteral("EAN-13"), QStringLiteral("QR")},
               int(o.barcodeType), [obj](ReportTemplate &t, int v) { obj(t).barcodeType = BarcodeType(v); });
        flag(tr("显示文字"), o.showBarcodeText, [obj](ReportTemplate &t, bool v) { obj(t).showBarcodeText = v; });
    }
}

} // namespace tolvex
