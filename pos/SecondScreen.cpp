/*
 * Reads and writes the customer display's settings in the ini section "doublescreen", and runs the
 * model that switches that display between a video and the sale's amounts. Settings pass through
 * small readers that leave the struct's default in place when a value can't be used. In the model,
 * open() resets the state and may start the video, scroll() arms m_refresh once there are amounts
 * to show, and refresh() does nothing until then. m_video records whether the video counts as
 * playing, and a non-empty hint records that it failed.
 */
#include "pos/SecondScreen.h"

#include "pos/QTIniRoutines.h"

#include <QCoreApplication>

namespace tolvex::pos {

namespace {

const QString kSection = QStringLiteral("doublescreen");

QString tr(const char *text)
{
    return QCoreApplication::translate("SecondScreen", text);
}

// Text that is missing, not a whole number or negative leaves target untouched, so the caller's
// default survives; the key is added to bad when a list is given.
template<typename T>
void readNumber(const QString &ini, const char *key, T &target, QStringList *bad)
{
    const QString text = QTReadIniString(ini, kSection, QLatin1String(key)).trimmed();
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (ok && v >= 0) {
        target = T(v);
        return;
    }
    if (bad)
        bad->append(QLatin1String(key));
}

// An empty value counts as not set and keeps the default, so a text can't be blanked through the
// ini.
void readText(const QString &ini, const char *key, QString &target)
{
    const QString text = QTReadIniString(ini, kSection, QLatin1String(key));
    if (!text.isEmpty())
        target = text;
}

QString playerFaultHint(const QString &file, const QString &reason)
{
    QString text = tr("视频无法播放，改为显示收银信息：") + file;
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

} // namespace

QString defaultDoubleScreenTitle()
{
    return tr("欢迎光临");
}

QString defaultDoubleScreenWelcome()
{
    return tr("~~~~~~~~~~~欢迎光临~~~~~~~~~~~~~~~~");
}

DoubleScreenSettings readDoubleScreenSettings(const QString &ini, QStringList *bad)
{
    DoubleScreenSettings s;
    readText(ini, "TopMain", s.topMain);
    readText(ini, "TopMainFontName", s.topMainFontName);
    readNumber(ini, "TopMainFontColor", s.topMainFontColor, bad);
    readNumber(ini, "TopMainFontSize", s.topMainFontSize, bad);
    readText(ini, "AccMain", s.accMain);
    readText(ini, "AccMainFontName", s.accMainFontName);
    readNumber(ini, "AccMainFontColor", s.accMainFontColor, bad);
    readNumber(ini, "AccMainFontSize", s.accMainFontSize, bad);
    readText(ini, "MainFontName", s.mainFontName);
    readNumber(ini, "MainFontColor", s.mainFontColor, bad);
    readNumber(ini, "MainFontSize", s.mainFontSize, bad);
    // Read into a copy so that an out-of-range number never reaches the settings: 3 parses, fails
    // the range check and is reported, and the default stays.
    int showType = s.showType;
    readNumber(ini, "ShowType", showType, bad);
    if (showType >= 0 && showType <= 2)
        s.showType = showType;
    else if (bad)
        bad->append(QStringLiteral("ShowType"));
    int flag = 0;
    // The assignment in the argument resets flag before the read; without it an unreadable key
    // would take over the previous key's value.
    readNumber(ini, "ShowTopPic", flag = 0, bad);
    s.showTopPic = flag == 1;
    readNumber(ini, "ShowMainPic", flag = 0, bad);
    s.showMainPic = flag == 1;
    readNumber(ini, "TopScroll", flag = 0, bad);
    s.topScroll = flag == 1;
    readText(ini, "Moviepath", s.moviePath);
    readText(ini, "TopPictruepath", s.topPicturePath);
    readText(ini, "MainPictruepath", s.mainPicturePath);
    return s;
}

// Leaves out the three paths, which are stored one at a time through writeDoubleScreenPath. Flags
// are written as 1 or 0 because the reader takes only 1 as true.
void writeDoubleScreenSettings(const QString &ini, const DoubleScreenSettings &s)
{
    auto n = [](qint64 v) { return QString::number(v); };
    QTWriteIniValues(ini, {{kSection, QStringLiteral("TopMain"), s.topMain},
                           {kSection, QStringLiteral("TopMainFontName"), s.topMainFontName},
                           {kSection, QStringLiteral("TopMainFontColor"), n(s.topMainFontColor)},
                           {kSection, QStringLiteral("TopMainFontSize"), n(s.topMainFontSize)},
                           {kSection, QStringLiteral("AccMain"), s.accMain},
                           {kSection, QStringLiteral("AccMainFontName"), s.accMainFontName},
                           {kSection, QStringLiteral("AccMainFontColor"), n(s.accMainFontColor)},
                           {kSection, QStringLiteral("AccMainFontSize"), n(s.accMainFontSize)},
                           {kSection, QStringLiteral("MainFontName"), s.mainFontName},
                           {kSection, QStringLiteral("MainFontColor"), n(s.mainFontColor)},
                           {kSection, QStringLiteral("MainFontSize"), n(s.mainFontSize)},
                           {kSection, QStringLiteral("ShowType"), n(s.showType)},
                           {kSection, QStringLiteral("ShowTopPic"), n(s.showTopPic ? 1 : 0)},
                           {kSection, QStringLiteral("ShowMainPic"), n(s.showMainPic ? 1 : 0)},
                           {kSection, QStringLiteral("TopScroll"), n(s.topScroll ? 1 : 0)}});
}

void writeDoubleScreenPath(const QString &ini, const QString &key, const QString &path)
{
    QTWriteIniString(ini, kSection, key, path);
}

// Red sits in the lowest byte and blue in the third: 255, 128, 0 gives 255 + 128 * 256 = 33023,
// which colourParts splits back into the same parts.
qint64 windowsColour(int red, int green, int blue)
{
    return qint64(red & 0xff) + qint64(green & 0xff) * 256 + qint64(blue & 0xff) * 65536;
}

void colourParts(qint64 colour, int &red, int &green, int &blue)
{
    red = int(colour & 0xff);
    green = int((colour >> 8) & 0xff);
    blue = int((colour >> 16) & 0xff);
}

// ---------------------------------------------------------------------------

DoubleScreenModel::DoubleScreenModel(const DoubleScreenSettings &settings, DoubleScreenPlayer &player)
    : m_settings(settings), m_player(player)
{
}

// On failure m_video stays false and hint is set, which lets the amounts take the video's place.
void DoubleScreenModel::startVideo()
{
    m_player.stop();
    m_video = m_player.play(m_settings.moviePath);
    if (!m_video)
        hint = playerFaultHint(m_settings.moviePath, m_player.lastError());
}

void DoubleScreenModel::videoFailed(const QString &reason)
{
    // A failure reported after the video has already given way to the amounts is ignored and sets
    // no hint.
    if (!m_video)
        return;
    m_player.stop();
    m_video = false;
    hint = playerFaultHint(m_settings.moviePath, reason);
}

void DoubleScreenModel::open()
{
    m_values = {QString(), QString(), QString(), QString()};
    m_video = false;
    m_refresh = false;
    if (m_settings.showType == 1 || m_settings.showType == 2)
        startVideo();
}

// Returns the title's next left position: with panelLeft 0, 25 goes to 15, 5, -5 and then to
// restartLeft. With topScroll set the title stays where it is.
int DoubleScreenModel::scroll(int left, int panelLeft, int restartLeft, const DoubleScreenAmounts &a)
{
    int next = left;
    if (!m_settings.topScroll)
        next = left > panelLeft ? left - 10 : restartLeft;
    // A video that could not play leaves the amounts in its place.
    if ((m_settings.showType != 1 || !m_video) && !a.allZero())
        m_refresh = true;
    return next;
}

void DoubleScreenModel::refresh(const DoubleScreenAmounts &a)
{
    // With show type 1 a playing video is never replaced by amounts.
    if (!m_refresh || (m_settings.showType == 1 && m_video))
        return;
    if (!a.allZero()) {
        m_values = {a.saleQty.toString(), a.saleAmount.toString(), a.received.toString(), a.change.toString()};
        // Show type 2 gives the screen to the sale. m_refresh stays set, so a later call with all
        // amounts zero can clear the values.
        if (m_settings.showType == 2 && m_video) {
            m_player.stop();
            m_video = false;
        }
        return;
    }
    m_values = {QString(), QString(), QString(), QString()};
    // A video that has failed once is not tried again here, since its hint is still set.
    if (m_settings.showType == 2 && hint.isEmpty()) {
        startVideo();
        // Back to the video, the refresh waits for the next sale.
        m_refresh = !m_video;
    }
}

} // namespace tolvex::pos
