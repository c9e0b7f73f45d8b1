#pragma once

#include "utilities/chooser/ChooserTargets.h"

#include <QWidget>

class QPushButton;

namespace tolvex::chooser {

// The starter's window "选择语言版本": "English" or "中文" starts that
// edition and closes the window.
class TfrmChose : public QWidget
{
    Q_OBJECT
public:
    TfrmChose(const ChooserTargets &targets, const QString &chooserFolder, Launcher launcher,
              QWidget *parent = nullptr);
    QPushButton *btnEnglish = nullptr;
    QPushButton *btnChinese = nullptr;

    void start(const QString &relativeTarget);

private:
    QString m_folder;
    Launcher m_launcher;
};

} // namespace tolvex::chooser
