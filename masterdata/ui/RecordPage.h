#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;
class TfrmRoot;
class TfrmRootSet;

// One page of rows of a table with its record editor: the rows of the page's
// named statement under a condition, a read-only grid built from the
// statement's columns, and the add, change, open and delete actions of the
// record windows (system rows refused, the delete asked for and logged, the
// current row kept across a refresh).
struct RecordPageSpec
{
    QString caption;  // page caption
    QString dataNo;   // named statement with one condition placeholder
    QString table;
    QString key;
    QString word;     // the page's word in the menu captions ("联系记录")
    // Makes the page's editor (nullptr: the page is read only).
    std::function<TfrmRootSet *(QWidget *parent)> makeEditor;
};

class RecordPage : public QWidget
{
    Q_OBJECT
public:
    RecordPage(TfrmRoot &owner, const RecordPageSpec &spec, QWidget *parent = nullptr);

    const RecordPageSpec &spec() const { return m_spec; }
    DataSet *data() const { return m_data; }
    DataGrid *grid() const { return m_grid; }
    bool isReadOnly() const { return !m_spec.makeEditor; }
    // The page's rows were read at least once.
    bool isLoaded() const { return m_loaded; }

    // The condition of the rows (bound values in `params`).
    void setCondition(const QString &condition, const QVariantMap &params = {});
    // Reads the rows again, keeping the current row when it still exists
    // (else the last row); false after the box of a failure.
    bool refresh();
    QVariant currentKey() const;

    // Set before each editor opens (the client of the records, ...).
    void setEditorPreparation(std::function<void(TfrmRootSet &)> prepare) { m_prepare = std::move(prepare); }
    // Deletes a row by its key (default: the plain delete by key).
    void setDeleter(std::function<void(const QVariant &key)> deleter) { m_deleter = std::move(deleter); }

    // The actions; `menuCaption` is the caption the delete logs.
    void addRecord();
    void editRecord();
    void openRecord();
    void deleteRecord(const QString &menuCaption);

signals:
    // An editor saved a row (the page was read again).
    void rowsSaved();

private:
    void openEditor(int mode);
    bool locateKey(const QVariant &key);

    TfrmRoot &m_owner;
    RecordPageSpec m_spec;
    QString m_sql;
    QString m_condition = QStringLiteral("1=1");
    QVariantMap m_params;
    bool m_loaded = false;
    DataSet *m_data;
    DataSetModel *m_model;
    DataGrid *m_grid;
    std::function<void(TfrmRootSet &)> m_prepare;
    std::function<void(const QVariant &)> m_deleter;
};

} // namespace tolvex
