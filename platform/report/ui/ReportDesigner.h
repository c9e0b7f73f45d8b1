#pragma once

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportTemplate.h"

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QScrollArea;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoStack;

namespace tolvex {

class ReportDesignCanvas;

// The template designer for end users: the bands and their objects in a
// tree, the page canvas, a property editor for the selected object, band or
// page, and the data fields and variables to drag onto the page or insert.
// Del deletes, the arrows move the selected object by a millimetre (Shift:
// size it), Ctrl+Z undoes, Ctrl+S saves through the caller's handler.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // Receives the template as XML; returns false with a message to keep
    // the designer open and modified.
    using SaveHandler = std::function<bool(const QByteArray &xml, QString *error)>;

    explicit ReportDesigner(QWidget *parent = nullptr);
    ~ReportDesigner() override;

    void setReportTemplate(const ReportTemplate &report);
    const ReportTemplate &reportTemplate() const { return m_template; }
    // Loads a template from XML; false with the reader's message.
    bool loadXml(const QByteArray &xml, QString *error);

    void setSaveHandler(SaveHandler handler);
    // Fields offered in the field list; a source given with data also lets
    // the designer preview the report.
    void setDataSource(const QString &name, const ReportDataSource *source);
    void setFieldNames(const QString &source, const QStringList &fields);
    // Variables offered (and their values for the preview).
    void setVariable(const QString &name, const QVariant &value);
    void registerFunction(const QString &name, ReportFunction function);

    bool isModified() const;
    bool save();
    void preview();

    // Selection: band -1 = the page; object -1 = the band itself.
    int selectedBand() const { return m_band; }
    int selectedObject() const { return m_object; }
    void selectBand(int band);
    void selectObject(int band, int object);

    // Adds a band of the type at its place in the layout order and selects
    // it; returns its index or -1 when refused.
    int addBand(BandType type);
    // Adds an object to the selected band (or the band of the selected
    // object); returns its index or -1 when there is no band.
    int addObject(ObjectKind kind);
    void deleteSelection();
    // Adds "[field]" to the selected text object, or a new text object for it.
    void insertField(const QString &reference);

    QUndoStack *undoStack() const { return m_undo; }
    ReportDesignCanvas *canvas() const { return m_canvas; }
    QAction *action(const QString &objectName) const;

    // Used by the canvas: the template is edited in place while the mouse
    // moves, and committed as one undo step.
    ReportTemplate &editableTemplate() { return m_template; }
    void commitChange(const ReportTemplate &before, const QString &text);
    void dropField(int band, const QPointF &mm, const QString &reference);
    void canvasChanged();

signals:
    void saved();

protected:
    void reject() override;

private:
    class SnapshotCommand;
    friend class SnapshotCommand;

    void buildUi();
    int addObjectWithText(ObjectKind kind, const QString *content);
    void applySnapshot(const ReportTemplate &report, int band, int object);
    void change(const QString &text, const std::function<void(ReportTemplate &)> &edit);
    void refresh();
    void schedulePropertyRefresh();
    void rebuildTree();
    void rebuildFields();
    void rebuildProperties();
    static QString kindCaption(ObjectKind kind);
    void showError(const QString &text);
    bool confirmClose();

    ReportTemplate m_template;
    int m_band = -1;
    int m_object = -1;
    SaveHandler m_saveHandler;
    std::vector<std::pair<QString, const ReportDataSource *>> m_sources;
    std::vector<std::pair<QString, QStringList>> m_fieldNames;
    std::vector<std::pair<QString, QVariant>> m_variables;
    std::vector<std::pair<QString, ReportFunction>> m_functions;

    QUndoStack *m_undo = nullptr;
    ReportDesignCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    QTreeWidget *m_bandTree = nullptr;
    QTreeWidget *m_fieldTree = nullptr;
    QTableWidget *m_properties = nullptr;
    QMenu *m_bandMenu = nullptr;
    bool m_propertyRefreshPending = false;
    bool m_updatingTree = false;
};

} // namespace tolvex
