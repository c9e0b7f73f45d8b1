#pragma once

#include "foundation/reports/PrintService.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportTemplate.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tolvex {

// "报表名称输入": asks the name of a new template. OK with a name that is
// empty after trimming says "名称不能为空！" and stays open; otherwise the
// trimmed name is in strReptName.
class TfrmRepNameInPut : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRepNameInPut(QWidget *parent = nullptr);
    QLineEdit *nameEdit() const { return m_edit; }
    void accept() override;

    QString strReptName;

private:
    QLineEdit *m_edit;
};

// "选择模板": the templates of strModuleModel; OK or a double-click takes
// the selected row's ReportNo into strReptNo (empty when the list has none).
class TfrmReptModel : public QDialog
{
    Q_OBJECT
public:
    TfrmReptModel(Connection &conn, const QString &moduleNo, QWidget *parent = nullptr);
    QTableView *templateList() const { return m_list; }
    // The chosen base, 0 for none.
    int reportNo() const { return strReptNo.toInt(); }
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    QString strModuleModel;
    QString strReptNo;

private:
    QTableView *m_list;
    QStandardItemModel *m_model;
};

// The rename dialog (no caption): OK takes the text as typed into strNewName.
class TfrmUpdateRptName : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUpdateRptName(QWidget *parent = nullptr);
    QLineEdit *nameEdit() const { return m_edit; }
    void accept() override;

    QString strNewName;

private:
    QLineEdit *m_edit;
};

// "报表设计": the print templates of one module. New templates are derived
// from a chosen base, designed, renamed, deleted, exported to and imported
// from files; every change is written at once. Shipped templates are
// read-only. A designer's save always goes to the template being designed,
// wherever the list's selection has moved meanwhile.
//
// Keys: Ins new, Enter change, F2 rename, Del delete, Ctrl+E export,
// Ctrl+I import, Esc quit.
class TfrmReportDesign : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmReportDesign(Connection &conn, QWidget *parent = nullptr);

    // The module whose templates are managed (the printing window's name).
    void setPrintModule(const QString &moduleNo);
    QString printModule() const { return strPrintModule; }
    // The printing window's data, offered to the designer as fields (and
    // used by its preview), and variables with their current values.
    void setPrintSources(const ReportSources &sources) { m_sources = sources; }
    void setPrintVariables(const QVariantMap &variables) { m_variables = variables; }

    void refreshList();
    QTableView *templateList() const { return m_list; }
    QStandardItemModel *templateModel() const { return m_model; }
    // ReportNo of the selected row, 0 when none.
    int currentReportNo() const;
    void setCurrentReportNo(int reportNo);
    QPushButton *button(const QString &objectName) const;

    // The steps behind the buttons, once the dialogs have answered.
    // A new template `name` copied from `baseReportNo` (0: none, the designer
    // then starts empty and its first save adds the template).
    bool newTemplate(const QString &name, int baseReportNo);
    bool designTemplate(int reportNo);
    bool renameTemplateTo(int reportNo, const QString &newName);
    bool deleteTemplateAsked(int reportNo);
    bool exportTemplateTo(int reportNo, const QString &chosenFile);
    bool importTemplateFrom(const QString &fileName);

    QString strPrintModule;

public slots:
    void onAdd();
    void onEdit();
    void onRename();
    void onDelete();
    void onExport();
    void onImport();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        int reportNo = 0;
        QString name;
        bool isDefault = false;
    };
    bool selectedRow(Row *row) const;
    bool openDesigner(const ReportTemplate &report, const QString &name, int reportNo);
    void refuse(const QString &text);
    // Runs a change and shows what went wrong; false on failure.
    bool guarded(const std::function<void()> &change);

    Connection &m_conn;
    ReportSources m_sources;
    QVariantMap m_variables;
    QTableView *m_list;
    QStandardItemModel *m_model;
    bool m_listed = false;
};

// The print menu's "Designer": opens the template manager of a module
// modally for the logged-in operator when canDesignTemplates allows it
// (else says why); returns whether it was shown, after which the caller
// rebuilds its print menu.
bool ShowReportDesign(Connection &conn, const QString &moduleNo, const ReportSources &sources,
                      const QVariantMap &variables = {}, QWidget *parent = nullptr);

} // namespace tolvex
