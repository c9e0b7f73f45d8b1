/*
 * Offers the report preview as a widget to embed, and as a dialog holding that same widget. The
 * widget shares ownership of a const report, so it displays and exports the pages but cannot
 * change them. Its close button just emits closeRequested; the host decides what closing means,
 * and the dialog answers with accept.
 */
#pragma once

#include "platform/report/ReportEngine.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QAction;

namespace tolvex {

// Shows the pages of a prepared report: page navigation, zoom, print (with
// the printer dialog) and save as PDF.
class ReportPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPreviewWidget(std::shared_ptr<const PreparedReport> report, QWidget *parent = nullptr);

    // The raw pointer stays valid as long as the widget or another owner holds the report.
    const PreparedReport *report() const { return m_report.get(); }
    int currentPage() const { return m_page; }
    int pageCount() const;
    double zoom() const { return m_zoom; }
    QToolBar *toolBar() const { return m_toolBar; }

    // Writes the report to a PDF file without asking; shows the error.
    bool saveAsPdf(const QString &fileName);

public slots:
    void setCurrentPage(int page);
    void setZoom(double zoom);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void print();
    void saveAsPdfWithDialog();

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PageView;
    void updatePage();

    std::shared_ptr<const PreparedReport> m_report;
    QToolBar *m_toolBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QSpinBox *m_pageSpin = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    // Counted from 0, while the page box shows m_page + 1; setCurrentPage keeps it within the
    // report.
    int m_page = 0;
    double m_zoom = 1.0;
};

class ReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(std::shared_ptr<const PreparedReport> report, QWidget *parent = nullptr);
    ReportPreviewWidget *preview() const { return m_preview; }

private:
    ReportPreviewWidget *m_preview;
};

} // namespace tolvex
