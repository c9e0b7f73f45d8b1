#pragma once

#include "foundation/forms/ui/DataBinder.h"
#include "foundation/forms/ui/TfrmRootBaseInfo.h"
#include "foundation/forms/ui/TfrmRootSet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

namespace tolvex::test {

// A store editor as a concrete base-data editor would be: bound line edits for
// the code and the name, a check box for the stop flag; continued entry
// empties the code.
class StoreEditor : public TfrmRootSet
{
public:
    explicit StoreEditor(QWidget *parent = nullptr) : TfrmRootSet(parent)
    {
        setObjectName(QStringLiteral("frmStoreSet"));
        setWindowTitle(QStringLiteral("仓库编辑"));
        auto *layout = new QVBoxLayout(pnlBody());
        code = new QLineEdit(pnlBody());
        name = new QLineEdit(pnlBody());
        stop = new QCheckBox(pnlBody());
        layout->addWidget(code);
        layout->addWidget(name);
        layout->addWidget(stop);
        binder()->bind(code, QStringLiteral("StoreCode"));
        binder()->bind(name, QStringLiteral("StoreName"));
        binder()->bind(stop, QStringLiteral("StopFlag"));
    }
    void AfterAddData() override { code->clear(); }

    QLineEdit *code;
    QLineEdit *name;
    QCheckBox *stop;
};

// A base-data list whose dialogs are driven by the test instead of a user.
class ScriptedList : public TfrmRootBaseInfo
{
public:
    ScriptedList(const QString &name, const QString &dataNo, const QString &table)
    {
        setObjectName(name);
        setWindowTitle(name);
        setMDataSQL(dataNo);
        setMTableName(table);
    }
    int execDialog(QDialog &dialog) override
    {
        ++dialogs;
        auto *root = qobject_cast<TfrmRoot *>(&dialog);
        if (root && !root->init())
            return QDialog::Rejected;
        const int result = drive ? drive(dialog) : int(QDialog::Rejected);
        // A dialog the script left open ends as a user's close would end it.
        if (root && root->isInitialised())
            root->done(result);
        return result;
    }
    QString askExportFileName() override { return exportName; }
    void TypeTreeClicked(const TNodeData &node) override { clicked << node; }

    std::function<int(QDialog &)> drive;
    int dialogs = 0;
    QString exportName;
    QList<TNodeData> clicked;
};

} // namespace tolvex::test
