/*
 * Builds the customer screen and keeps three things in step: the settings strip, the
 * DoubleScreenSettings and the DoubleScreenModel that decides between amounts and video. The
 * constructor reads the settings, the first showEvent() loads them into the controls and creates
 * the model, and later edits go back through collectSettings() and applySettings(). From then on
 * the scroll timer hands the sale's amounts to the model and starts the refresh timer when the
 * model asks for it. showState() draws what the model says.
 */
#include "pos/ui/DoubleScreenWindow.h"

#include "pos/SaleBill.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"
#include "pos/ui/TillForms.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <functional>

namespace tolvex::pos {

namespace {

// The platform's media player drawing into a video widget. It is built at
// the first video to play, never for a screen that shows amounts only: a
// media back end that cannot start must not take the till down with it.
class MediaPlayer : public DoubleScreenPlayer
{
public:
    // The view is borrowed, not owned. The callback receives errors that the player signals, and
    // may be empty.
    MediaPlayer(QVideoWidget *view, std::function<void(const QString &)> failed)
        : m_view(view), m_failed(std::move(failed))
    {
    }
    // Returns false with the reason in lastError(); each call clears the former reason first. The
    // player is built on the first file that exists and reused afterwards, so a missing file never
    // touches the media back end.
    bool play(const QString &file) override
    {
        m_error.clear();
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            m_error = QCoreApplication::translate("TfrmDoubelScreen", "文件不存在");
            return false;
        }
        if (!m_player) {
            m_player = std::make_unique<QMediaPlayer>();
            m_audio = std::make_unique<QAudioOutput>();
            m_player->setVideoOutput(m_view);
            m_player->setAudioOutput(m_audio.get());
            m_player->setLoops(QMediaPlayer::Infinite);
            // A file the back end gives up on later is reported like one it
            // refuses at once.
            QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_view,
                             [this](QMediaPlayer::Error, const QString &text) {
                                 // An error raised while play() is still running can arrive here
                                 // before play() returns false, so the owner may hear of one
                                 // failure both ways.
                                 if (m_failed)
                                     m_failed(text);
                             });
        }
        if (!m_player->isAvailable()) {
            m_error = QCoreApplication::translate("TfrmDoubelScreen", "没有可用的媒体播放组件");
            return false;
        }
        // A file the back end cannot open fails here; play() would clear the error.
        m_player->setSource(QUrl::fromLocalFile(file));
        if (m_player->error() != QMediaPlayer::NoError) {
            // The text is taken before the source is emptied, since loading another source can
            // reset the player's error.
            m_error = m_player->errorString();
            m_player->setSource(QUrl());
            return false;
        }
        m_player->play();
        if (m_player->error() != QMediaPlayer::NoError) {
            m_error = m_player->errorString();
            return false;
        }
        return true;
    }
    void stop() override
    {
        // Stopping is allowed before a video was ever played; there is then no player to stop.
        if (!m_player)
            return;
        m_player->stop();
        // Emptying the source lets go of the file as well as ending playback.
        m_player->setSource(QUrl());
    }
    QString lastError() const override { return m_error; }
    QMediaPlayer *player() const { return m_player.get(); }

private:
    QVideoWidget *m_view;
    std::function<void(const QString &)> m_failed;
    std::unique_ptr<QMediaPlayer> m_player;
    // setAudioOutput() takes no ownership, so the output has to be kept here for as long as the
    // player uses it.
    std::unique_ptr<QAudioOutput> m_audio;
    QString m_error;
};

// Turns a stored colour number into a style sheet rule: parts 255, 128 and 0 give "color: rgb(255,
// 128, 0)".
QString colourStyle(qint64 colour)
{
    int r = 0, g = 0, b = 0;
    colourParts(colour, r, g, b);
    return QStringLiteral("color: rgb(%1, %2, %3)").arg(r).arg(g).arg(b);
}

} // namespace

// Calling it again changes nothing, because the variable is no longer empty after the first call.
void chooseMediaBackend()
{
    // Qt's FFmpeg back end ships with Qt Multimedia itself and plays the
    // common formats; the GStreamer one needs plugin packages a till may lack
    // and then fails inside the player's constructor. A back end named by the
    // environment stays the user's choice.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

TfrmDoubelScreen::TfrmDoubelScreen(std::unique_ptr<DoubleScreenPlayer> player, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // The video widget below already settles the media back end.
    chooseMediaBackend();
    setObjectName(QStringLiteral("frmDoubelScreen"));
    setWindowTitle(tr("双屏显示"));
    auto *outer = new QVBoxLayout(this);

    // The controls share one parent widget so that showOnSecondMonitor() can hide them in one go.
    settingsStrip = new QWidget;
    auto *strip = new QVBoxLayout(settingsStrip);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(tillButton(tr("选择视频播放"), this, [this] { chooseVideo(); }));
    buttons->addWidget(tillButton(tr("加载标题面背景图"), this, [this] { loadPicture(true); }));
    buttons->addWidget(tillButton(tr("加载主界面背景图"), this, [this] { loadPicture(false); }));
    buttons->addWidget(tillButton(tr("双屏显示"), this, [this] { showOnSecondMonitor(); }));
    QPushButton *save = tillButton(tr("保存设置"), this, [this] { saveSettings(); });
    save->setObjectName(QStringLiteral("btnSaveSettings"));
    buttons->addWidget(save);
    strip->addLayout(buttons);
    auto *groups = new QHBoxLayout;
    const char *groupTitles[] = {QT_TR_NOOP("主标题设置"), QT_TR_NOOP("副标题设置"), QT_TR_NOOP("主界面设置")};
    // The index ties a group to m_fonts, m_sizes and m_colours: 0 is the title, 1 the welcome
    // line, 2 the captions of the amounts. collectSettings() and showEvent() rely on the same
    // order.
    for (int i = 0; i < 3; ++i) {
        auto *box = new QGroupBox(tr(groupTitles[i]));
        auto *g = new QGridLayout(box);
        if (i == 0)
            g->addWidget(edtTitle = new QLineEdit, 0, 0, 1, 3);
        else if (i == 1)
            g->addWidget(edtWelcome = new QLineEdit, 0, 0, 1, 3);
        g->addWidget(m_fonts[i] = new QFontComboBox, 1, 0);
        m_sizes[i] = new QSpinBox;
        // The spin box clamps what it is given: a stored size of 4 appears as 6, and the next
        // collectSettings() takes 6 into the settings.
        m_sizes[i]->setRange(6, 200);
        g->addWidget(m_sizes[i], 1, 1);
        g->addWidget(tillButton(tr("颜色"), this,
                                [this, i] {
                                    int r = 0, gr = 0, b = 0;
                                    colourParts(m_colours[i], r, gr, b);
                                    const QColor c = QColorDialog::getColor(QColor(r, gr, b), this);
                                    // A cancelled colour dialog returns an invalid colour; the old
                                    // one then stays.
                                    if (!c.isValid())
                                        return;
                                    m_colours[i] = windowsColour(c.red(), c.green(), c.blue());
                                    // m_colours is a plain array without a change signal, so the
                                    // new colour has to be collected and applied by hand.
                                    collectSettings();
                                    applySettings();
                                }),
                     1, 2);
        groups->addWidget(box);
    }
    auto *params = new QGroupBox(tr("参数设置"));
    auto *pg = new QVBoxLayout(params);
    // The position in this list is the value of settings.showType: 0 amounts only, 1 video only, 2
    // both by turns. Reordering the captions would change the meaning of saved settings.
    for (const char *t : {QT_TR_NOOP("只显示收银"), QT_TR_NOOP("只播放视频"), QT_TR_NOOP("两者交替自动显示")}) {
        showTypes << new QRadioButton(tr(t));
        pg->addWidget(showTypes.constLast());
    }
    pg->addWidget(chkTopPic = new QCheckBox(tr("显示标题背景图")));
    pg->addWidget(chkMainPic = new QCheckBox(tr("显示主界面背景图")));
    pg->addWidget(chkNoScroll = new QCheckBox(tr("副标题不滚动")));
    groups->addWidget(params);
    strip->addLayout(groups);
    outer->addWidget(settingsStrip);

    m_titlePanel = new QWidget;
    m_titlePanel->setObjectName(QStringLiteral("TitlePanel"));
    m_titlePanel->setMinimumHeight(120);
    // The two labels are in no layout, because the title is centred and the welcome line scrolled
    // with move(). The panel therefore needs its own minimum height, and the labels need
    // adjustSize() after each change of text or font.
    lblTitle = new QLabel(m_titlePanel);
    lblWelcome = new QLabel(m_titlePanel);
    lblWelcome->move(0, 70);
    outer->addWidget(m_titlePanel);
    m_mainPanel = new QWidget;
    m_mainPanel->setObjectName(QStringLiteral("MainPanel"));
    auto *main = new QGridLayout(m_mainPanel);
    const char *captionTexts[] = {QT_TR_NOOP("总数量："), QT_TR_NOOP("总金额："), QT_TR_NOOP("已收款："),
                                  QT_TR_NOOP("找零额：")};
    for (int i = 0; i < 4; ++i) {
        captions << new QLabel(tr(captionTexts[i]));
        values << new QLabel;
        main->addWidget(captions.constLast(), i, 0);
        main->addWidget(values.constLast(), i, 1);
    }
    auto *video = new QVideoWidget;
    videoArea = video;
    // The video covers the same grid cells as the four rows of amounts; showState() makes one or
    // the other visible. Row 4 stays free for the fault text.
    main->addWidget(video, 0, 0, 4, 2);
    video->hide();

    lblPlayerFault = new QLabel;
    lblPlayerFault->setObjectName(QStringLiteral("lblPlayerFault"));
    lblPlayerFault->setWordWrap(true);
    lblPlayerFault->hide();
    main->addWidget(lblPlayerFault, 4, 0, 1, 2);
    outer->addWidget(m_mainPanel, 1);

    if (player)
        m_player = std::move(player);
    else
        m_player = std::make_unique<MediaPlayer>(video, [this](const QString &reason) {
            // The model does not exist before the first showEvent(), and a failure then has
            // nowhere to go.
            if (!model)
                return;
            model->videoFailed(reason);
            showState();
        });
    for (QLineEdit *e : {edtTitle, edtWelcome})
        connect(e, &QLineEdit::textChanged, this, [this] {
            collectSettings();
            applySettings();
        });
    for (int i = 0; i < 3; ++i) {
        connect(m_fonts[i], &QFontComboBox::currentFontChanged, this, [this] {
            collectSettings();
            applySettings();
        });
        connect(m_sizes[i], &QSpinBox::valueChanged, this, [this] {
            collectSettings();
            applySettings();
        });
    }
    // topScroll holds the tick as it stands: true means the "do not scroll" box is ticked.
    connect(chkNoScroll, &QCheckBox::toggled, this, [this](bool on) { settings.topScroll = on; });

    QStringList bad;
    // The values only go into the settings here; the controls stay blank until showEvent() loads
    // them.
    settings = readDoubleScreenSettings(till().strQTIniFile, &bad);
    if (!bad.isEmpty())
        QTShowHintMsg(tr("双屏设置中以下数值无效，已使用默认值：") + bad.join(QStringLiteral(", ")));
    m_scroll = new QTimer(this);
    m_scroll->setInterval(300);
    connect(m_scroll, &QTimer::timeout, this, [this] { scrollStep(); });
    m_refresh = new QTimer(this);
    m_refresh->setInterval(200);
    connect(m_refresh, &QTimer::timeout, this, [this] { refreshStep(); });
}

// The player member is destroyed before the QWidget base deletes its children, so it is gone while
// its video widget still exists.
TfrmDoubelScreen::~TfrmDoubelScreen()
{
    m_player->stop();
}

// Loads the controls and starts the model on the first showing only; showing the window again
// keeps the running state and the user's edits.
void TfrmDoubelScreen::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    // The pickers follow the settings, then the labels follow the pickers.
    const QSignalBlocker b1(edtTitle), b2(edtWelcome);
    // Signals are blocked while the controls are filled. Otherwise the first setText() would run
    // collectSettings() and copy the pickers, not yet filled, over the settings just read.
    edtTitle->setText(settings.topMain);
    edtWelcome->setText(settings.accMain);
    const QString names[] = {settings.topMainFontName, settings.accMainFontName, settings.mainFontName};
    const int sizes[] = {settings.topMainFontSize, settings.accMainFontSize, settings.mainFontSize};
    const qint64 colours[] = {settings.topMainFontColor, settings.accMainFontColor, settings.mainFontColor};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker bf(m_fonts[i]), bs(m_sizes[i]);
        m_fonts[i]->setCurrentFont(QFont(names[i]));
        m_sizes[i]->setValue(sizes[i]);
        m_colours[i] = colours[i];
    }
    // showType must be 0 to 2 here, the index range of the three buttons.
    showTypes.at(settings.showType)->setChecked(true);
    chkTopPic->setChecked(settings.showTopPic);
    chkMainPic->setChecked(settings.showMainPic);
    chkNoScroll->setChecked(settings.topScroll);
    applySettings();
    model = std::make_unique<DoubleScreenModel>(settings, *m_player);
    // open() runs after the model is stored, so a playing error signalled during it reaches this
    // model through the callback.
    model->open();
    showState();
    m_scroll->start();
}

// Copies the controls into the settings. It must not run before showEvent() has filled them, or
// their blank state would replace what was read from the file. The video and picture paths have no
// control and are left alone.
void TfrmDoubelScreen::collectSettings()
{
    settings.topMain = edtTitle->text();
    settings.accMain = edtWelcome->text();
    settings.topMainFontName = m_fonts[0]->currentFont().family();
    settings.accMainFontName = m_fonts[1]->currentFont().family();
    settings.mainFontName = m_fonts[2]->currentFont().family();
    settings.topMainFontSize = m_sizes[0]->value();
    settings.accMainFontSize = m_sizes[1]->value();
    settings.mainFontSize = m_sizes[2]->value();
    settings.topMainFontColor = m_colours[0];
    settings.accMainFontColor = m_colours[1];
    settings.mainFontColor = m_colours[2];
    // With no button checked, showType keeps its former value.
    for (int i = 0; i < showTypes.size(); ++i)
        if (showTypes.at(i)->isChecked())
            settings.showType = i;
    settings.showTopPic = chkTopPic->isChecked();
    settings.showMainPic = chkMainPic->isChecked();
    settings.topScroll = chkNoScroll->isChecked();
}

void TfrmDoubelScreen::applySettings()
{
    auto style = [](QLabel *l, const QString &family, int size, qint64 colour) {
        QFont f(family);
        f.setPointSize(size);
        l->setFont(f);
        l->setStyleSheet(colourStyle(colour));
        l->adjustSize();
    };
    lblTitle->setText(settings.topMain);
    style(lblTitle, settings.topMainFontName, settings.topMainFontSize, settings.topMainFontColor);
    lblWelcome->setText(settings.accMain);
    style(lblWelcome, settings.accMainFontName, settings.accMainFontSize, settings.accMainFontColor);
    for (QLabel *c : std::as_const(captions))
        style(c, settings.mainFontName, settings.mainFontSize, settings.mainFontColor);
    // The #TitlePanel selector keeps the picture on the panel itself; its child labels would
    // otherwise inherit the rule.
    if (settings.showTopPic && !settings.topPicturePath.isEmpty())
        m_titlePanel->setStyleSheet(QStringLiteral("#TitlePanel { border-image: url(%1); }").arg(settings.topPicturePath));
    if (settings.showMainPic && !settings.mainPicturePath.isEmpty())
        m_mainPanel->setStyleSheet(QStringLiteral("#MainPanel { border-image: url(%1); }").arg(settings.mainPicturePath));
}

// Collects first, because the radio buttons and the two picture boxes have no change handler and
// are picked up only now.
void TfrmDoubelScreen::saveSettings()
{
    collectSettings();
    try {
        writeDoubleScreenSettings(till().strQTIniFile, settings);
    } catch (const std::exception &e) {
        QTShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

bool TfrmDoubelScreen::showOnSecondMonitor()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2) {
        QTShowHintMsg(tr("您只有一个显示器，无法双屏显示！"));
        return false;
    }
    QScreen *last = screens.constLast();
    setScreen(last);
    setGeometry(last->geometry());
    // Centres the title by width alone, since its position is relative to the panel and not to the
    // desktop: a 1920 wide monitor and a 400 wide label give x = 960 - 200 = 760.
    lblTitle->move(qRound(last->geometry().width() / 2.0 - lblTitle->width() / 2.0), lblTitle->y());
    settingsStrip->hide();
    showFullScreen();
    return true;
}

void TfrmDoubelScreen::chooseVideo()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("选择视频播放"));
    if (file.isEmpty())
        return;
    settings.moviePath = file;
    // The path is stored at once, without waiting for the save button. The other settings in the
    // file are left to saveSettings().
    writeDoubleScreenPath(till().strQTIniFile, QStringLiteral("Moviepath"), file);
    model = std::make_unique<DoubleScreenModel>(settings, *m_player);
    model->open();
    showState();
}

// The flag selects the path, the ini key and the tick box together; these three must stay a
// matching set.
void TfrmDoubelScreen::loadPicture(bool title)
{
    const QString file =
        QFileDialog::getOpenFileName(this, title ? tr("加载标题面背景图") : tr("加载主界面背景图"), QString(),
                                     tr("图片 (*.jpg *.jpeg *.png *.bmp)"));
    if (file.isEmpty())
        return;
    (title ? settings.topPicturePath : settings.mainPicturePath) = file;
    // The keys are spelled as they are stored. Changing the spelling here would leave paths
    // already saved under the old key behind.
    writeDoubleScreenPath(till().strQTIniFile, title ? QStringLiteral("TopPictruepath") : QStringLiteral("MainPictruepath"),
                          file);
    (title ? chkTopPic : chkMainPic)->setChecked(true);
    // The box just ticked has no handler, so its state must be collected before applySettings()
    // tests it and draws the picture.
    collectSettings();
    applySettings();
}

void TfrmDoubelScreen::scrollStep()
{
    if (!model)
        return;
    const SaleState &s = saleState();
    const DoubleScreenAmounts a{s.fltSaleQty, s.fltSaleAmount, s.fltReceived, s.fltChange};
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The x at which the welcome line may start again: a 1920 wide last monitor gives 1820. With
    // no screen reported, the title panel's width is used instead.
    const int restart = (screens.isEmpty() ? m_titlePanel->width() : screens.constLast()->geometry().width()) - 100;
    lblWelcome->move(model->scroll(lblWelcome->x(), 0, restart, a), lblWelcome->y());
    // The faster refresh timer runs only while the model wants it: it is started here and stopped
    // in refreshStep().
    if (model->refreshOn() && !m_refresh->isActive())
        m_refresh->start();
}

void TfrmDoubelScreen::refreshStep()
{
    if (!model)
        return;
    const SaleState &s = saleState();
    model->refresh({s.fltSaleQty, s.fltSaleAmount, s.fltReceived, s.fltChange});
    if (!model->refreshOn())
        m_refresh->stop();
    // Drawn after the stop as well, so the state of the last refresh is still shown.
    showState();
}

// Puts the model's state on the widgets and decides nothing itself. Without a model the amounts
// stay visible but empty.
void TfrmDoubelScreen::showState()
{
    const bool video = model && model->videoShown();
    m_titlePanel->setVisible(!video);
    videoArea->setVisible(video);
    for (int i = 0; i < 4; ++i) {
        captions.at(i)->setVisible(!video);
        values.at(i)->setVisible(!video);
        // value() yields an empty text for a row the model has no entry for.
        values.at(i)->setText(model ? model->values().value(i) : QString());
    }
    // A video that cannot play is reported on the customer screen itself: a
    // box there would wait for a click nobody at the till can give.
    const QString fault = model ? model->hint : QString();
    lblPlayerFault->setText(fault);
    lblPlayerFault->setVisible(!video && !fault.isEmpty());
}

} // namespace tolvex::pos
