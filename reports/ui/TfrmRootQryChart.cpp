/*
 * Shows a report's rows as a bar chart and a pie above the report grid, with controls for type,
 * zoom, rotation and a drawn depth. The constructor builds both charts and moves the inherited
 * grid below them; IniForm then sets the title and calls BindChartSeries, which reads the rows
 * into points and fills both charts. From then on reportOpened repeats the binding whenever the
 * report is opened again. The sliders and the depth box lead to applyView, which changes the
 * drawing without reading the data again.
 */
#include "reports/ui/TfrmRootQryChart.h"

#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Messages.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace tolvex {

// The drawn depth of the three-dimensional view: the top and side faces of
// every bar, or the rim under the pie, painted over the flat chart.
class ChartDepthItem : public QGraphicsItem
{
public:
    // The high Z value puts the faces above the chart's own drawing.
    ChartDepthItem(QChart *chart, bool pie) : m_chart(chart), m_pie(pie) { setZValue(1000); }

    void setView(bool on, int rotation, int elevation)
    {
        m_on = on;
        m_rotation = rotation;
        m_elevation = elevation;
        update();
    }
    QRectF boundingRect() const override { return m_chart->rect(); }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (!m_on)
            return;
        p->setRenderHint(QPainter::Antialiasing);
        if (m_pie)
            paintPie(p);
        else
            paintBars(p);
    }

private:
    void paintBars(QPainter *p)
    {
        const auto all = m_chart->series();
        if (all.isEmpty())
            return;
        auto *bars = qobject_cast<QBarSeries *>(all.first());
        if (!bars || bars->barSets().isEmpty())
            return;
        // One set is enough, as BindChartSeries appends a single one.
        QBarSet *set = bars->barSets().first();
        const ChartDepth d = chartDepth(m_rotation, m_elevation, 14);
        // Bars are centred on whole numbers along the axis. With a bar width of 0.5, the bar at
        // index 2 reaches from 1.75 to 2.25.
        const double half = bars->barWidth() / 2;
        const QColor colour = set->color();
        p->setPen(QPen(colour.darker(170), 0.5));
        for (int i = 0; i < set->count(); ++i) {
            const QPointF topLeft = m_chart->mapToPosition(QPointF(i - half, set->at(i)), bars);
            const QPointF bottomRight = m_chart->mapToPosition(QPointF(i + half, 0), bars);
            // A negative value lies below the base line, which would give a rectangle of negative
            // height without normalized().
            const QRectF bar = QRectF(topLeft, bottomRight).normalized();
            const QPointF off(d.dx, d.dy);
            QPolygonF top;
            top << bar.topLeft() << bar.topRight() << bar.topRight() + off << bar.topLeft() + off;
            // The side face stands on the side the depth leans to: right for a shift of zero or
            // more, otherwise left.
            const double sx = d.dx >= 0 ? bar.right() : bar.left();
            QPolygonF side;
            side << QPointF(sx, bar.top()) << QPointF(sx, bar.top()) + off << QPointF(sx, bar.bottom()) + off
                 << QPointF(sx, bar.bottom());
            p->setBrush(colour.lighter(120));
            p->drawPolygon(top);
            p->setBrush(colour.darker(140));
            p->drawPolygon(side);
        }
    }

    void paintPie(QPainter *p)
    {
        const auto all = m_chart->series();
        if (all.isEmpty())
            return;
        auto *pie = qobject_cast<QPieSeries *>(all.first());
        if (!pie || pie->slices().isEmpty())
            return;
        const QRectF area = m_chart->plotArea();
        // Repeats the pie's own geometry so that the rim meets its edge: in a plot area of 400 by
        // 300 a size of 0.7 gives a radius of 105. A change to how the pie is placed must be
        // matched here.
        const double radius = pie->pieSize() * std::min(area.width(), area.height()) / 2;
        const QPointF centre(area.left() + area.width() * pie->horizontalPosition(),
                             area.top() + area.height() * pie->verticalPosition());
        const QRectF face(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        const double thick = pieThickness(m_elevation, 16);
        // Only the rim below the face shows.
        QPainterPath outside;
        outside.addRect(boundingRect());
        QPainterPath disc;
        disc.addEllipse(face);
        p->setClipPath(outside.subtracted(disc));
        p->setPen(Qt::NoPen);
        // Draws discs one pixel apart from the lowest upwards, so the nearer ones cover the
        // farther. A thickness below 1 draws nothing.
        for (int t = int(thick); t >= 1; --t) {
            for (QPieSlice *s : pie->slices()) {
                p->setBrush(s->brush().color().darker(150));
                // The series counts degrees clockwise from the top, while drawPie counts
                // counterclockwise from the right, in sixteenths of a degree. A slice from 0 with
                // a span of 90 gets the start 0 and fills the upper right quarter in both.
                const double start = 90 - s->startAngle() - s->angleSpan();
                p->drawPie(face.translated(0, t), int(start * 16), int(s->angleSpan() * 16));
            }
        }
    }

    QChart *m_chart;
    bool m_pie;
    bool m_on = false;
    int m_rotation = 0;
    int m_elevation = 0;
};

namespace {

// Each slider runs from 0 to 100; applyView turns the position into a factor or an angle.
QSlider *chartSlider(QWidget *parent, const char *name, int value)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, 100);
    s->setValue(value);
    return s;
}

} // namespace

TfrmRootQryChart::TfrmRootQryChart(const ReportDefinition &definition, QWidget *parent)
    : TfrmRootReport(definition, parent)
{
    strXvalue = definition.chartLabel;
    strYvalue = definition.chartValue;

    auto *barChart = new QChart;
    m_bars = new QBarSeries(barChart);
    barChart->addSeries(m_bars);
    barChart->legend()->setVisible(false);
    m_barView = new QChartView(barChart, this);
    m_barView->setObjectName(QStringLiteral("dbcBar"));
    m_barView->setRenderHint(QPainter::Antialiasing);
    m_barView->setRubberBand(QChartView::NoRubberBand);
    m_barDepth = new ChartDepthItem(barChart, false);
    // The chart has a scene only once the view has taken it, so this must follow the creation of
    // the view.
    barChart->scene()->addItem(m_barDepth);

    auto *pieChart = new QChart;
    m_pie = new QPieSeries(pieChart);
    pieChart->addSeries(m_pie);
    pieChart->legend()->setAlignment(Qt::AlignRight);
    m_pieView = new QChartView(pieChart, this);
    m_pieView->setObjectName(QStringLiteral("dbcPie"));
    m_pieView->setRenderHint(QPainter::Antialiasing);
    m_pieView->setRubberBand(QChartView::NoRubberBand);
    m_pieView->setDragMode(QGraphicsView::NoDrag);
    m_pieDepth = new ChartDepthItem(pieChart, true);
    pieChart->scene()->addItem(m_pieDepth);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pgChart"));
    // The page order, bars then pie, must match the entries of the type box, whose index selects
    // the page directly.
    m_pages->addWidget(m_barView);
    m_pages->addWidget(m_pieView);

    auto *side = new QWidget(this);
    side->setObjectName(QStringLiteral("pnlChartSet"));
    auto *form = new QFormLayout(side);
    m_type = new QComboBox(side);
    m_type->setObjectName(QStringLiteral("cmbChartType"));
    m_type->addItems({tr("柱状图"), tr("饼状图")});
    m_3d = new QCheckBox(tr("三维立体图"), side);
    m_3d->setObjectName(QStringLiteral("chk3D"));
    m_3d->setChecked(true);
    m_zoom = chartSlider(side, "tbZoom", 100);
    m_rotate = chartSlider(side, "tbRotate", 0);
    m_elevation = chartSlider(side, "tbElevation", 0);
    auto *save = new QPushButton(tr("保存图形"), side);
    save->setObjectName(QStringLiteral("btSaveChart"));
    // Keeps the Enter key from triggering the button in a dialog.
    save->setAutoDefault(false);
    form->addRow(m_type);
    form->addRow(m_3d);
    form->addRow(tr("缩放"), m_zoom);
    form->addRow(tr("左右旋转"), m_rotate);
    form->addRow(tr("上下旋转"), m_elevation);
    form->addRow(save);

    auto *chartArea = new QWidget(this);
    auto *h = new QHBoxLayout(chartArea);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_pages, 1);
    h->addWidget(side);

    // The grid moves under the chart area, below a splitter.
    auto *v = qobject_cast<QVBoxLayout *>(layout());
    m_gridPanel = new QWidget(this);
    m_gridPanel->setObjectName(QStringLiteral("pnlGrid"));
    auto *gl = new QVBoxLayout(m_gridPanel);
    gl->setContentsMargins(0, 0, 0, 0);
    if (v) {
        // The position is taken before the grid is removed, so that the splitter goes in exactly
        // where the grid was.
        const int at = v->indexOf(dbgReport());
        v->removeWidget(dbgReport());
        gl->addWidget(dbgReport());
        auto *split = new QSplitter(Qt::Vertical, this);
        split->setObjectName(QStringLiteral("splChart"));
        split->addWidget(chartArea);
        split->addWidget(m_gridPanel);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 1);
        v->insertWidget(at, split, 1);
    }

    auto *menu = new QMenu(this);
    QAction *saveItem = menu->addAction(tr("保存图形"));
    // Both views share one menu; each connection keeps its own view to place it correctly.
    for (QChartView *view : {m_barView, m_pieView}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [menu, view](const QPoint &pos) { menu->popup(view->mapToGlobal(pos)); });
    }
    connect(saveItem, &QAction::triggered, this, &TfrmRootQryChart::saveChartClick);
    connect(save, &QPushButton::clicked, this, &TfrmRootQryChart::saveChartClick);
    connect(m_type, &QComboBox::currentIndexChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_3d, &QCheckBox::toggled, this, [this] { applyView(); });
    for (QSlider *s : {m_zoom, m_rotate, m_elevation})
        connect(s, &QSlider::valueChanged, this, [this] { applyView(); });
    // Resizing moves the bars and the pie, and the depth faces, computed from the plot area, have
    // to be painted again to stay on them.
    for (QChart *c : {barChart, pieChart})
        connect(c, &QChart::plotAreaChanged, this, [this] {
            m_barDepth->update();
            m_pieDepth->update();
        });
}

TfrmRootQryChart::~TfrmRootQryChart() = default;

void TfrmRootQryChart::IniForm()
{
    // The base sets up the window first, since the lines below override its buttons and panels.
    TfrmRootReport::IniForm();
    // The statistics need no filter, period or explanation.
    for (const char *name : {"suitbQuery", "suitbPeriod", "suitbExplain"})
        setToolButtonVisible(QString::fromLatin1(name), false);
    if (auto *panel = findChild<QWidget *>(QStringLiteral("pnlSimpleQuery")))
        panel->setVisible(!definition().panel.isEmpty());
    // Hides the label's parent, so the whole explanation strip disappears and not just its text.
    if (auto *explain = findChild<QLabel *>(QStringLiteral("lblExplain")))
        explain->parentWidget()->setVisible(false);
    setToolButtonVisible(QStringLiteral("suitbDetail"), true);
    // isVisibleTo answers for the grid panel even while the window itself is not shown yet, when
    // isVisible would be false.
    if (auto *detail = findChild<QToolButton *>(QStringLiteral("suitbDetail")))
        detail->setText(m_gridPanel->isVisibleTo(this) ? tr("隐藏网格") : tr("显示网格"));
    m_pages->setCurrentIndex(0);
    m_type->setCurrentIndex(0);
    // Must precede the binding, which uses it as the title of both charts and the name of the bar
    // set.
    strTitle = windowTitle();
    BindChartSeries();
}

void TfrmRootQryChart::BindChartSeries()
{
    // From here on reportOpened refreshes the charts; before the first binding it leaves them
    // alone.
    m_bound = true;
    m_points = chartPoints(*dtsReport(), strXvalue, strYvalue);

    QChart *bar = m_barView->chart();
    bar->setTitle(strTitle);
    m_bars->clear();
    // The old axes are taken off first, or each reopening would add another pair to the chart.
    for (QAbstractAxis *a : bar->axes())
        bar->removeAxis(a);
    auto *set = new QBarSet(strTitle);
    QStringList labels;
    double top = 0;
    for (const ChartPoint &p : std::as_const(m_points)) {
        *set << p.value;
        labels << p.label;
        top = std::max(top, p.value);
    }
    m_bars->append(set);
    auto *x = new QBarCategoryAxis(bar);
    x->append(labels);
    bar->addAxis(x, Qt::AlignBottom);
    m_bars->attachAxis(x);
    auto *y = new QValueAxis(bar);
    // Leaves a tenth of free space above the highest bar: a top of 200 gives the range 0 to 220.
    // With no positive value the range is 0 to 1, so it is never empty.
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->setLabelFormat(QStringLiteral("%g"));
    bar->addAxis(y, Qt::AlignLeft);
    m_bars->attachAxis(y);

    QChart *pie = m_pieView->chart();
    pie->setTitle(strTitle);
    m_pie->clear();
    // A slice needs a positive share, so zero and negative values appear in the bars but not in
    // the pie. The label joins name and value, as in "North 25".
    for (const ChartPoint &p : std::as_const(m_points))
        if (p.value > 0)
            m_pie->append(QStringLiteral("%1 %2").arg(p.label).arg(p.value), p.value);
    for (QPieSlice *s : m_pie->slices())
        s->setLabelVisible(true);
    // The pie's size and angles and the depth are set again from the controls after the refill.
    applyView();
}

void TfrmRootQryChart::reportOpened()
{
    TfrmRootReport::reportOpened();
    // An opening that happens before IniForm has set the title does not bind.
    if (m_bound)
        BindChartSeries();
}

void TfrmRootQryChart::applyView()
{
    const bool on = m_3d->isChecked();
    // The lower limit of 10 percent keeps the charts from shrinking to nothing at slider position
    // 0.
    const double zoom = std::max(10, m_zoom->value()) / 100.0;
    // scale() multiplies the present transform, so without the reset each slider step would build
    // on the last one.
    m_barView->resetTransform();
    m_barView->scale(zoom, zoom);
    // The bars are zoomed through their view, the pie through its share of the plot area: 0.7 at
    // full zoom, 0.35 at half.
    m_pie->setPieSize(0.7 * zoom);
    // The pie turns by its start angle.
    const double start = m_rotate->value() * 3.6;
    // Start and end move together, so the pie stays a full circle. The slider's 100 steps cover
    // 360 degrees: position 25 gives 90 to 450.
    m_pie->setPieStartAngle(start);
    m_pie->setPieEndAngle(start + 360);
    m_barDepth->setView(on, m_rotate->value(), m_elevation->value());
    m_pieDepth->setView(on, m_rotate->value(), m_elevation->value());
}

bool TfrmRootQryChart::saveChart(const QString &fileName)
{
    QChartView *view = m_type->currentIndex() == 1 ? m_pieView : m_barView;
    m_pages->setCurrentWidget(view);
    // A view that has not been laid out may have no size, and grabbing it would give an empty
    // picture.
    if (view->size().isEmpty())
        view->resize(640, 400);
    // Grabs the view as drawn, so zoom, rotation and depth are in the picture. The format is BMP
    // whatever the name ends in.
    return view->grab().save(fileName, "BMP");
}

void TfrmRootQryChart::saveChartClick()
{
    QString name = QFileDialog::getSaveFileName(this, tr("保存图形"), QString(), tr("Bitmaps (*.bmp)"));
    if (name.isEmpty())
        return;
    // Adds the ending when it is missing, in any case of letters, so "sales" becomes "sales.bmp"
    // and "sales.BMP" stays.
    if (!name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        name += QStringLiteral(".bmp");
    if (!saveChart(name))
        showMessage(MessageIcon::Critical, tr("错误"), tr("保存图形失败！") + QLatin1Char(' ') + name, this);
}

void TfrmRootQryChart::toggleGrid()
{
    auto *detail = findChild<QToolButton *>(QStringLiteral("suitbDetail"));
    // Read once before the change, since both the new visibility and the button text depend on the
    // old state. The button names what the next click will do.
    const bool hide = m_gridPanel->isVisibleTo(this);
    m_gridPanel->setVisible(!hide);
    if (detail)
        detail->setText(hide ? tr("显示网格") : tr("隐藏网格"));
}

void TfrmRootQryChart::ShowDrillDown(int)
{
    // A chart window has no drill-down: the button and a double click show
    // or hide the grid.
    toggleGrid();
}

} // namespace tolvex
