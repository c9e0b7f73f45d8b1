#pragma once

#include "masterdata/ui/MasterList.h"

#include <QList>

class QMenu;
class QTabWidget;

namespace tolvex {

class ClientChangeWindow;
class RecordPage;

// Customer relations: the clients the operator sees and, below them, the
// record pages of the current client (contacts, contact persons, sale
// chances, services, follow-ups, contracts, stop records and the read-only
// log of operator changes). The client grid hands a client over to the
// sharing and transfer windows.
class TfrmClientManage : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmClientManage(QWidget *parent = nullptr);

    QTabWidget *pcRecords() const { return m_tabs; }
    RecordPage *page(int index) const { return m_pages.value(index); }
    RecordPage *activePage() const;
    QMenu *pagePopup() const { return m_popup; }
    QAction *pageAction(const char *name) const;

    void IniForm() override;
    // Reads the active page again for the current client.
    void refreshActivePage();
    void addClick();
    void editClick();
    void deleteClick();
    void openClick();
    // The client grid's "共享客户" / "移交客户"; returns the window shown.
    ClientChangeWindow *shareClick();
    ClientChangeWindow *moveClick();
    // "新增" of the client list: only under a type without children.
    void addClientClick();

private:
    QString currentClientNo() const;
    void updateMenuCaptions();
    ClientChangeWindow *openChangeWindow(const QString &className);

    QTabWidget *m_tabs;
    QList<RecordPage *> m_pages;
    QMenu *m_popup;
};

void registerClientManage();

} // namespace tolvex
