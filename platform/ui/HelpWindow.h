#pragma once

#include <QDialog>

class QTextBrowser;

namespace tolvex {

// The program's own window for the shipped manual (HTML pages in one
// folder): links between the pages open in it, links to web addresses go to
// the system's browser. Needs no browser of its own.
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows a page (a local HTML file); false when it cannot be read.
    bool showPage(const QString &file);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser = nullptr;
    QString m_home;
};

} // namespace tolvex
