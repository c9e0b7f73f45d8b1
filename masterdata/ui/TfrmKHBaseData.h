#pragma once

#include "foundation/forms/ui/TfrmRootMDI.h"
#include "masterdata/ui/MasterEditor.h"

#include <QList>

class QComboBox;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace tolvex {

class RecordPage;

// One code list of the customer-relations window.
struct KHCodeList
{
    const char *item;        // item of the type box
    const char *page;        // page caption
    const char *table;
    const char *key;
    const char *codeField;   // nullptr: a list of names only
    const char *codeLabel;
    const char *nameField;
    const char *nameLabel;
    const char *editorName;  // object name of the editor
    const char *editorCaption;
    const char *failureText; // shown above the database's reason when a save fails
};
// The ten lists in the order of the type box and the pages.
const QList<KHCodeList> &khCodeLists();
// The named statement of a list's page.
QString khCodeListDataNo(const KHCodeList &list);

// The editor of a code list: code and name, or name only, and a memo. The
// editor stays open after a save.
class KHCodeEditor : public MasterEditor
{
    Q_OBJECT
public:
    KHCodeEditor(const KHCodeList &list, QWidget *parent = nullptr);

protected:
    QString saveFailureText() const override;

private:
    KHCodeList m_list;
};

// The customer-relations code lists: a type box chooses the page; each page
// lists its table and adds, changes, opens and deletes its rows through its
// editor. A value still used by clients or records is not deleted.
class TfrmKHBaseData : public TfrmRootMDI
{
    Q_OBJECT
public:
    explicit TfrmKHBaseData(QWidget *parent = nullptr);

    QComboBox *suicmbDataType() const { return m_type; }
    QStackedWidget *pages() const { return m_pages; }
    RecordPage *page(int index) const { return m_pageList.value(index); }
    RecordPage *currentPage() const;
    QMenu *pagePopup() const { return m_popup; }

    void IniForm() override;
    void showPage(int index);
    void addClick();
    void editClick();
    void deleteClick();
    void openClick();

private:
    QComboBox *m_type;
    QStackedWidget *m_pages;
    QList<RecordPage *> m_pageList;
    QMenu *m_popup;
    QAction *m_deleteItem = nullptr;
};

void registerKHBaseData();

} // namespace tolvex
