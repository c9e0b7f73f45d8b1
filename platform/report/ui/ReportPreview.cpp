/*
 * Shows a laid-out report one page at a time in a scroll area under a tool bar, and hands it to a
 * printer or a PDF file. Page and zoom commands from the buttons, the page box and the wheel end
 * in setCurrentPage or setZoom, which limit the value, store it in m_page or m_zoom and call
 * updatePage. That refreshes the labels and makes PageView drop its image, so the next paint
 * renders from the same two fields. The dialog wraps the widget in a window of its own.
 */
#include "platform/report/ui/ReportPreview.h"

#include "platform/report/ui/ReportPrinting.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace tolvex {

namespace {

constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
constexpr int kPaperMargin = 12;

} // namespace

// Paints one page as paper on a grey desk; the page is rendered once per
// page and zoom and then blitted.
class ReportPreviewWidget::PageView : public QWidget
{
public:
    explicit PageView(ReportPreviewWidget *owner) : QWidget(owner), m_owner(owner)
    {
        // paintEvent fills the whole rectangle itself, so Qt need not clear it first; a paint that
        // left gaps would show stale pixels.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QSize paperSize() const
    {
        const QSizeF units = m_owner->m_report->pageSizeUnits();
        // The horizontal DPI serves both directions, which keeps the proportions of the paper. A
        // page one inch wide at 96 DPI and zoom 1.25 gives 120 pixels; the added 0.5 rounds to the
        // nearest pixel.
        const double px = m_owner->m_zoom * logicalDpiX() / kReportUnitsPerInch;
        return QSize(int(units.width() * px + 0.5), int(units.height() * px + 0.5));
    }

    QSize sizeHint() const override
    {
        return paperSize() + QSize(2 * kPaperMargin, 2 * kPaperMargin);
    }

    void invalidate()
    {
        m_cache = QImage();
        // The scroll area leaves its widget at the size it has, so this resize is what updates the
        // scroll ranges after a zoom.
        resize(sizeHint());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QSize paper = paperSize();
        const QRect target(QPoint((width() - paper.width()) / 2, kPaperMargin), paper);
        // The image is held in physical pixels: paper of 800 x 1000 at a device ratio of 1.5 needs
        // 1200 x 1500. Comparing sizes thus also catches a move to a screen with another ratio,
        // which does not pass through invalidate.
        if (m_cache.isNull() || m_cachePage != m_owner->m_page || m_cache.size() != paper * devicePixelRatioF()) {
            m_cache = QImage(paper * devicePixelRatioF(), QImage::Format_RGB32);
            // With the ratio set, renderPage draws in logical units and can be given the plain
            // paper size.
            m_cache.setDevicePixelRatio(devicePixelRatioF());
            m_cache.fill(Qt::white);
            QPainter ip(&m_cache);
            m_owner->m_report->renderPage(ip, m_owner->m_page, QRectF(QPointF(0, 0), QSizeF(paper)));
            m_cachePage = m_owner->m_page;
        }
        // Drawn before the page, so just a strip at the right and bottom edges stays visible.
        p.fillRect(target.translated(3, 3), QColor(0x40, 0x40, 0x40));
        p.drawImage(target, m_cache);
    }

private:
    ReportPreviewWidget *m_owner;
    QImage m_cache;
    int m_cachePage = -1;
};

ReportPreviewWidget::ReportPreviewWidget(std::shared_ptr<const PreparedReport> report, QWidget *parent)
    : QWidget(parent), m_report(std::move(report))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    layout->addWidget(m_toolBar);

    auto add = [this](const QString &text, const QKeySequence &key, void (ReportPreviewWidget::*slot)(),
                      const char *name) {
        QAction *a = m_toolBar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(tr("首页"), QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportPreviewWidget::firstPage, "actionFirstPage");
    add(tr("上一页"), QKeySequence(Qt::Key_PageUp), &ReportPreviewWidget::previousPage, "actionPreviousPage");
    m_pageSpin = new QSpinBox(this);
    m_pageSpin->setRange(1, std::max(1, pageCount()));
    m_toolBar->addWidget(m_pageSpin);
    m_pageLabel = new QLabel(this);
    m_toolBar->addWidget(m_pageLabel);
    add(tr("下一页"), QKeySequence(Qt::Key_PageDown), &ReportPreviewWidget::nextPage, "actionNextPage");
    add(tr("末页"), QKeySequence(Qt::CTRL | Qt::Key_End), &ReportPreviewWidget::lastPage, "actionLastPage");
    m_toolBar->addSeparator();
    add(tr("缩小"), QKeySequence::ZoomOut, &ReportPreviewWidget::zoomOut, "actionZoomOut");
    m_zoomLabel = new QLabel(this);
    m_toolBar->addWidget(m_zoomLabel);
    add(tr("放大"), QKeySequence::ZoomIn, &ReportPreviewWidget::zoomIn, "actionZoomIn");
    add(tr("页宽"), QKeySequence(), &ReportPreviewWidget::fitWidth, "actionFitWidth");
    add(tr("整页"), QKeySequence(), &ReportPreviewWidget::fitPage, "actionFitPage");
    m_toolBar->addSeparator();
    add(tr("打印"), QKeySequence::Print, &ReportPreviewWidget::print, "actionPrint");
    add(tr("保存为 PDF"), QKeySequence::Save, &ReportPreviewWidget::saveAsPdfWithDialog, "actionSavePdf");
    m_toolBar->addSeparator();
    QAction *close = m_toolBar->addAction(tr("关闭"));
    close->setObjectName(QStringLiteral("actionClose"));
    connect(close, &QAction::triggered, this, &ReportPreviewWidget::closeRequested);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(this);
    m_scroll->setWidget(m_view);
    // The filter sits on the viewport to see wheel events before the scroll area uses them for
    // scrolling.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int v) { setCurrentPage(v - 1); });
    // Needs the page box, both labels and m_view, so it has to come after all of them are created.
    updatePage();
}

int ReportPreviewWidget::pageCount() const
{
    return m_report ? m_report->pageCount() : 0;
}

void ReportPreviewWidget::setCurrentPage(int page)
{
    // The inner max keeps the upper limit at 0 for an empty report, since std::clamp needs low <=
    // high. With 5 pages, 7 becomes 4 and -1 becomes 0, which lets previousPage and nextPage step
    // without checks.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == m_page)
        return;
    m_page = page;
    updatePage();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreviewWidget::setZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // qFuzzyCompare is unreliable around zero, which the clamp to at least 0.25 rules out.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    updatePage();
}

void ReportPreviewWidget::updatePage()
{
    // Without the blocker, setting the box would emit valueChanged and call setCurrentPage again
    // from inside the update.
    const QSignalBlocker block(m_pageSpin);
    m_pageSpin->setValue(m_page + 1);
    m_pageLabel->setText(tr(" / 共 %1 页 ").arg(pageCount()));
    m_zoomLabel->setText(QStringLiteral(" %1% ").arg(qRound(m_zoom * 100)));
    m_view->invalidate();
}

void ReportPreviewWidget::firstPage() { setCurrentPage(0); }
void ReportPreviewWidget::previousPage() { setCurrentPage(m_page - 1); }
void ReportPreviewWidget::nextPage() { setCurrentPage(m_page + 1); }
void ReportPreviewWidget::lastPage() { setCurrentPage(pageCount() - 1); }
// Six steps in from 1.0 give about 3.81 and the seventh stops at 4.0; one step out from there
// gives 3.2, so the steps do not retrace once a limit was hit.
void ReportPreviewWidget::zoomIn() { setZoom(m_zoom * 1.25); }
void ReportPreviewWidget::zoomOut() { setZoom(m_zoom / 1.25); }

void ReportPreviewWidget::fitWidth()
{
    const QSizeF units = m_report->pageSizeUnits();
    const double avail = m_scroll->viewport()->width() - 2 * kPaperMargin;
    // The divisor is the paper width in pixels at zoom 1. A viewport of 824 leaves 800 between the
    // margins, so a paper of 1000 gets zoom 0.8.
    setZoom(avail / (units.width() * logicalDpiX() / kReportUnitsPerInch));
}

void ReportPreviewWidget::fitPage()
{
    const QSizeF units = m_report->pageSizeUnits();
    const double w = (m_scroll->viewport()->width() - 2 * kPaperMargin) / (units.width() * logicalDpiX() / kReportUnitsPerInch);
    const double h = (m_scroll->viewport()->height() - 2 * kPaperMargin) / (units.height() * logicalDpiY() / kReportUnitsPerInch);
    // The smaller ratio lets both directions fit: 1.2 across and 0.7 down gives 0.7. The limits in
    // setZoom still apply, so a very small window shows part of the page.
    setZoom(std::min(w, h));
}

void ReportPreviewWidget::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report->pageLayout());
    printer.setDocName(m_report->title());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // 0 and -1 mean the whole report to printReport. The dialog counts from 1, so pages 2 to 4
    // become 1 to 3.
    int from = 0, to = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage() - 1;
        to = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page;
    }
    QString error;
    if (!printReport(*m_report, &printer, &error, from, to))
        showMessage({MessageIcon::Critical, MessageButtons::Ok, tr("提示"), error, this});
}

bool ReportPreviewWidget::saveAsPdf(const QString &fileName)
{
    QString error;
    if (!m_report->exportPdf(fileName, &error)) {
        showMessage({MessageIcon::Critical, MessageButtons::Ok, tr("提示"), error, this});
        return false;
    }
    return true;
}

void ReportPreviewWidget::saveAsPdfWithDialog()
{
    QString name = QFileDialog::getSaveFileName(this, tr("保存为 PDF"), m_report->title(), tr("PDF 文件(*.pdf)"));
    if (name.isEmpty())
        return;
    // The test ignores case: Bill.PDF stays as typed, while Bill becomes Bill.pdf.
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QLatin1String(".pdf");
    saveAsPdf(name);
}

bool ReportPreviewWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl + wheel zooms; the wheel past the end of a page turns it.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            wheel->angleDelta().y() > 0 ? zoomIn() : zoomOut();
            return true;
        }
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // A page that fits the viewport has equal minimum and maximum, so a wheel step turns it at
        // once in either direction. Returning true keeps the scroll area from also scrolling the
        // new page.
        if (wheel->angleDelta().y() < 0 && bar->value() == bar->maximum() && m_page + 1 < pageCount()) {
            nextPage();
            return true;
        }
        if (wheel->angleDelta().y() > 0 && bar->value() == bar->minimum() && m_page > 0) {
            previousPage();
            // previousPage has just put the bar at the top; moving it to the end lets upward
            // reading go on where the two pages meet.
            bar->setValue(bar->maximum());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ReportPreviewDialog::ReportPreviewDialog(std::shared_ptr<const PreparedReport> report, QWidget *parent)
    : QDialog(parent)
{
    // The title has to be read before std::move below empties the pointer.
    setWindowTitle(report && !report->title().isEmpty() ? report->title() : tr("打印预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new ReportPreviewWidget(std::move(report), this);
    layout->addWidget(m_preview);
    connect(m_preview, &ReportPreviewWidget::closeRequested, this, &QDialog::accept);
    resize(900, 700);
}

} // namespace tolvex
