#pragma once

#include <QDialog>

class QLabel;

namespace tolvex {

// The about box: product line, edition and the account set's data version.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    TfrmAbout(const QString &editionName, const QString &version, QWidget *parent = nullptr);

    QString productText() const;
    QString editionText() const;
    QString versionText() const;

private:
    QLabel *m_product;
    QLabel *m_edition;
    QLabel *m_version;
};

} // namespace tolvex
