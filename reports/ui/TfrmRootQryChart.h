#pragma once

#include "reports/ChartPoints.h"
#include "reports/ui/TfrmRootReport.h"

class QBarSeries;
class QChartView;
class QCheckBox;
class QComboBox;
class QPieSeries;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace tolvex {

class ChartDepthItem;

// A report window with a bar chart and a pie chart of its own rows above the
// grid: one column gives the labels (strXvalue), another the values
// (strYvalue). A side panel chooses the chart, the three-dimensional view
// (drawn depth), its zoom, rotation and elevation, and saves the chart shown
// as a picture. The charts follow every query of the rows.
class TfrmRootQryChart : public TfrmRootReport
{
    Q_OBJECT
public:
    explicit TfrmRootQryChart(const ReportDefinition &definition, QWidget *parent = nullptr);
    ~TfrmRootQryChart() override;

    QString strXvalue;
    QString strYvalue;
    QString strTitle;

    void IniForm() override;
    // Both charts draw the rows of the report: labels from strXvalue, bar
    // heights and pie slices from strYvalue, titled strTitle.
    virtual void BindChartSeries();

    QComboBox *cmbChartType() const { return m_type; }
    QCheckBox *chk3D() const { return m_3d; }
    QSlider *tbZoom() const { return m_zoom; }
    QSlider *tbRotate() const { return m_rotate; }
    QSlider *tbElevation() const { return m_elevation; }
    QStackedWidget *pgChart() const { return m_pages; }
    QChartView *barView() const { return m_barView; }
    QChartView *pieView() const { return m_pieView; }
    QBarSeries *barSeries() const { return m_bars; }
    QPieSeries *pieSeries() const { return m_pie; }
    QWidget *gridPanel() const { return m_gridPanel; }
    QList<ChartPoint> points() const { return m_points; }

    // Writes the chart the drop-down shows (pie or bars) to a picture file;
    // false when it cannot be written.
    bool saveChart(const QString &fileName);
    // "保存图形": asks for the file, then saveChart.
    void saveChartClick();
    // "隐藏网格" / "显示网格".
    void toggleGrid();

protected:
    void reportOpened() override;
    void ShowDrillDown(int viewType) override;

private:
    void applyView();

    QComboBox *m_type = nullptr;
    QCheckBox *m_3d = nullptr;
    QSlider *m_zoom = nullptr;
    QSlider *m_rotate = nullptr;
    QSlider *m_elevation = nullptr;
    QStackedWidget *m_pages = nullptr;
    QChartView *m_barView = nullptr;
    QChartView *m_pieView = nullptr;
    QBarSeries *m_bars = nullptr;
    QPieSeries *m_pie = nullptr;
    ChartDepthItem *m_barDepth = nullptr;
    ChartDepthItem *m_pieDepth = nullptr;
    QWidget *m_gridPanel = nullptr;
    QList<ChartPoint> m_points;
    bool m_bound = false;
};

} // namespace tolvex
