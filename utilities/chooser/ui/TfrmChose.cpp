/*
 * Shows two buttons and hands the program chosen with either to a launcher. Each button holds its
 * own relative target; start() joins that to the stored folder, calls the launcher and then closes
 * the window.
 */
#include "utilities/chooser/ui/TfrmChose.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace tolvex::chooser {

TfrmChose::TfrmChose(const ChooserTargets &targets, const QString &chooserFolder, Launcher launcher,
                     QWidget *parent)
    : QWidget(parent)
    , m_folder(chooserFolder)
    , m_launcher(std::move(launcher))
{
    setObjectName(QStringLiteral("frmChose"));
    setWindowTitle(QCoreApplication::translate("TfrmChose", "选择语言版本"));
    setFixedSize(targets.clientSize);
    auto *layout = new QHBoxLayout(this);
    btnEnglish = new QPushButton(QStringLiteral("English"));
    btnChinese = new QPushButton(QCoreApplication::translate("TfrmChose", "中文"));
    for (QPushButton *b : {btnEnglish, btnChinese}) {
        b->setMinimumHeight(60);
        layout->addWidget(b);
    }
    // The click lambdas run after the constructor has returned, so they capture copies of the
    // strings and do not depend on the caller keeping targets alive.
    const QString english = targets.english;
    const QString chinese = targets.chinese;
    connect(btnEnglish, &QPushButton::clicked, this, [this, english] { start(english); });
    connect(btnChinese, &QPushButton::clicked, this, [this, chinese] { start(chinese); });
    btnChinese->setFocus();
}

void TfrmChose::start(const QString &relativeTarget)
{
    // Calling an empty std::function would throw, so without a launcher a click just closes the
    // window.
    if (m_launcher)
        m_launcher(targetPath(m_folder, relativeTarget));
    close();
}

} // namespace tolvex::chooser
