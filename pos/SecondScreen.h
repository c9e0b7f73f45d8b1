#pragma once

#include "platform/core/Decimal.h"

#include <QString>
#include <QStringList>

namespace tolvex::pos {

// The customer screen's settings, section [doublescreen] of the settings
// file. Colours are Windows colour numbers: red + green x 256 + blue x 65536.
// The title and the welcome line a till shows before its settings name
// others, in the edition's language.
QString defaultDoubleScreenTitle();
QString defaultDoubleScreenWelcome();

struct DoubleScreenSettings
{
    QString topMain = defaultDoubleScreenTitle();
    QString topMainFontName = QStringLiteral("SimSun");
    qint64 topMainFontColor = 0;
    int topMainFontSize = 28;
    QString accMain = defaultDoubleScreenWelcome();
    QString accMainFontName = QStringLiteral("SimSun");
    qint64 accMainFontColor = 0;
    int accMainFontSize = 16;
    QString mainFontName = QStringLiteral("SimSun");
    qint64 mainFontColor = 0;
    int mainFontSize = 24;
    int showType = 0; // 0 amounts only, 1 video only, 2 both by turns
    bool showTopPic = false;
    bool showMainPic = false;
    bool topScroll = false; // true: the welcome line stands still
    QString moviePath;
    QString topPicturePath;
    QString mainPicturePath;
};

// Reads the section. A numeric key that is missing or no number keeps its
// default and is named in `bad`; every other key still loads.
DoubleScreenSettings readDoubleScreenSettings(const QString &iniFile, QStringList *bad = nullptr);
// Writes the keys "保存设置" writes (all but the three paths).
void writeDoubleScreenSettings(const QString &iniFile, const DoubleScreenSettings &s);
// Writes one of the paths at once (Moviepath, TopPictruepath, MainPictruepath).
void writeDoubleScreenPath(const QString &iniFile, const QString &key, const QString &path);

// A Windows colour number and its red, green and blue parts.
qint64 windowsColour(int red, int green, int blue);
void colourParts(qint64 colour, int &red, int &green, int &blue);

// What the customer screen plays its video with.
class DoubleScreenPlayer
{
public:
    virtual ~DoubleScreenPlayer() = default;
    // False when the file cannot be played (no media back end, no file);
    // lastError() then says why, when the player knows.
    virtual bool play(const QString &file) = 0;
    virtual void stop() = 0;
    virtual QString lastError() const { return {}; }
};

// The amounts the customer screen shows (the till's shared state).
struct DoubleScreenAmounts
{
    Decimal saleQty;
    Decimal saleAmount;
    Decimal received;
    Decimal change;
    bool allZero() const { return saleQty.isZero() && saleAmount.isZero() && received.isZero() && change.isZero(); }
};

// The customer screen's show-type rules, driven by its two timers (the
// scroll every 300 ms and the amount refresh every 200 ms). A video that
// cannot be played falls back to the amounts with a hint.
class DoubleScreenModel
{
public:
    DoubleScreenModel(const DoubleScreenSettings &settings, DoubleScreenPlayer &player);

    // Opening: the values cleared; show types 1 and 2 start the video.
    void open();
    // The 300 ms step: the welcome line's new left edge from its current one,
    // the title panel's left edge and the width it jumps back to; switches
    // the refresh on while a sale shows amounts.
    int scroll(int left, int panelLeft, int restartLeft, const DoubleScreenAmounts &a);
    // The 200 ms step (only while the refresh is on).
    void refresh(const DoubleScreenAmounts &a);
    // The player gave up on a video it had started: the amounts take its
    // place and `hint` says why.
    void videoFailed(const QString &reason);

    bool videoShown() const { return m_video; }
    bool amountsShown() const { return !m_video; }
    bool refreshOn() const { return m_refresh; }
    // The four values beside "总数量：", "总金额：", "已收款：", "找零额："; empty between sales.
    const QStringList &values() const { return m_values; }
    // Set when the video could not play and the amounts stand in for it.
    QString hint;

private:
    void startVideo();
    DoubleScreenSettings m_settings;
    DoubleScreenPlayer &m_player;
    bool m_video = false;
    bool m_refresh = false;
    QStringList m_values;
};

} // namespace tolvex::pos
