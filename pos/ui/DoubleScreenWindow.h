#pragma once

#include "pos/SecondScreen.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace tolvex::pos {

// Picks the media back end the customer screen plays with; it must come
// before the first multimedia object (a video widget or a player) of the
// program, which fixes the back end for the rest of the run.
void chooseMediaBackend();

// The customer screen "双屏显示" on the second monitor: the title, a
// scrolling welcome line and the sale's amounts, or a video, or both by
// turns; its settings strip on top.
class TfrmDoubelScreen : public QWidget
{
    Q_OBJECT
public:
    // Without a player the window plays through the platform's media player.
    explicit TfrmDoubelScreen(std::unique_ptr<DoubleScreenPlayer> player = {}, QWidget *parent = nullptr);
    ~TfrmDoubelScreen() override;

    // "双屏显示": onto the last monitor, the settings strip hidden; false
    // after the hint with fewer than two monitors.
    bool showOnSecondMonitor();
    // "保存设置".
    void saveSettings();
    // One step of each timer (the tests drive them).
    void scrollStep();
    void refreshStep();

    QWidget *settingsStrip = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblWelcome = nullptr;
    QList<QLabel *> captions;
    QList<QLabel *> values;
    QWidget *videoArea = nullptr;
    // Says on the customer screen why a video could not play.
    QLabel *lblPlayerFault = nullptr;
    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtWelcome = nullptr;
    QList<QRadioButton *> showTypes;
    QCheckBox *chkTopPic = nullptr;
    QCheckBox *chkMainPic = nullptr;
    QCheckBox *chkNoScroll = nullptr;
    DoubleScreenSettings settings;
    std::unique_ptr<DoubleScreenModel> model;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void applySettings();
    void collectSettings();
    void chooseVideo();
    void loadPicture(bool title);
    void showState();
    std::unique_ptr<DoubleScreenPlayer> m_player;
    QWidget *m_titlePanel = nullptr;
    QWidget *m_mainPanel = nullptr;
    QTimer *m_scroll = nullptr;
    QTimer *m_refresh = nullptr;
    QFontComboBox *m_fonts[3] = {};
    QSpinBox *m_sizes[3] = {};
    qint64 m_colours[3] = {};
    bool m_opened = false;
};

} // namespace tolvex::pos
