/*
 * Builds a fixed-size modal-style box showing product, edition and version, closed by its OK
 * button. The labels hold the only copy of the texts, and the accessors read them back.
 */
#include "foundation/mainwindow/ui/TfrmAbout.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvex {

TfrmAbout::TfrmAbout(const QString &editionName, const QString &version, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("关于"));

    m_product = new QLabel(tr("Velko商务管理软件系列"), this);
    m_product->setObjectName(QStringLiteral("lblProduct"));
    // This is a copy of the label's font, so the changes show only after setFont.
    QFont big = m_product->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    m_product->setFont(big);

    m_edition = new QLabel(tr("版  本：") + editionName, this);
    m_edition->setObjectName(QStringLiteral("lblEdition"));
    m_version = new QLabel(tr("版本号：") + QStringLiteral("V") + version, this);
    m_version->setObjectName(QStringLiteral("lblVersion"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_product);
    layout->addSpacing(12);
    layout->addWidget(m_edition);
    layout->addWidget(m_version);
    layout->addStretch();
    layout->addWidget(buttons);
    // Comes last because the size hint depends on the filled layout; longer texts widen the dialog
    // beyond the 360 by 200 minimum.
    setFixedSize(sizeHint().expandedTo(QSize(360, 200)));
}

// These return the displayed text, prefix included: version "2.1" untranslated reads "版本号：V2.1".
QString TfrmAbout::productText() const { return m_product->text(); }
QString TfrmAbout::editionText() const { return m_edition->text(); }
QString TfrmAbout::versionText() const { return m_version->text(); }

} // namespace tolvex
