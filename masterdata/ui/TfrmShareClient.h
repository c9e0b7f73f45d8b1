#pragma once

#include "foundation/forms/ui/TfrmRootMDI.h"
#include "masterdata/ClientShareRules.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;

// The two-page wizard that shares clients with operators or hands them over:
// page 0 lists the clients the operator sees (query boxes, ticks), page 1
// chooses the operators and the reason, and "完  成" writes the change in
// one transaction.
class ClientChangeWindow : public TfrmRootMDI
{
    Q_OBJECT
public:
    ClientChangeWindow(ClientChangeKind kind, QWidget *parent);

    ClientChangeKind kind() const { return m_kind; }
    // ---- page 0
    QLineEdit *suiEdtClientCode() const { return m_code; }
    QLineEdit *suiEdtClientNAme() const { return m_name; }
    QComboBox *suiCmbLevel() const { return m_level; }
    QComboBox *suiCmbSource() const { return m_source; }
    QLineEdit *suiEdtClientType() const { return m_type; }
    QComboBox *suiCmbStatus() const { return m_status; }
    QGroupBox *suigrpOperator() const { return m_ownerGroup; }
    QComboBox *dbCmbOperator() const { return m_owner; }
    DataSet *dtsClient() const { return m_clients; }
    DataGrid *dbgClient() const { return m_clientGrid; }
    // ---- page 1
    DataSet *dtsOperator() const { return m_available; }
    DataSet *dtsSelectOperator() const { return m_chosen; }
    DataGrid *dbgOperator() const { return m_availableGrid; }
    DataGrid *dbgSelectOPerator() const { return m_chosenGrid; }
    QPlainTextEdit *memReason() const { return m_reason; }
    QStackedWidget *pages() const { return m_pages; }

    void IniForm() override;

    void queryClick();
    void selectAll(bool on);
    void nextClick();
    void priorClick();
    void moveOne(bool toChosen);
    void moveAll(bool toChosen);
    void finishClick();
    void pickClientType();

    // Puts a client code into the code box and runs the query (the client
    // management window's hand-over).
    void showClient(const QString &clientCode);

private:
    QString visibility() const;
    void fillNames(QComboBox *box, const QString &sql);
    QStringList tickedClients() const;

    ClientChangeKind m_kind;
    QStackedWidget *m_pages;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QComboBox *m_level;
    QComboBox *m_source;
    QLineEdit *m_type;
    QComboBox *m_status;
    QGroupBox *m_ownerGroup;
    QComboBox *m_owner;
    DataSet *m_clients;
    DataSetModel *m_clientModel;
    DataGrid *m_clientGrid;
    DataSet *m_available;
    DataSet *m_chosen;
    DataGrid *m_availableGrid;
    DataGrid *m_chosenGrid;
    QPlainTextEdit *m_reason;
    // An administrator's transfer starts from the owner of dbCmbOperator.
    bool m_ownerChosen = false;
};

class TfrmShareClient : public ClientChangeWindow
{
    Q_OBJECT
public:
    explicit TfrmShareClient(QWidget *parent = nullptr);
};

class TfrmMoveClient : public ClientChangeWindow
{
    Q_OBJECT
public:
    explicit TfrmMoveClient(QWidget *parent = nullptr);
};

void registerClientChangeWindows();

} // namespace tolvex
