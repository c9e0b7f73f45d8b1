#include "foundation/routines/IniRoutines.h"

#include "platform/AppPaths.h"
#include "platform/settings/IniFile.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <string_view>

namespace tolvex {

namespace {

// Two alphabets of the same characters: the substitute one is a fixed
// permutation of the plain one, so scrambling is a one-to-one mapping of the
// visible ASCII characters. The blank is left out on purpose: ini values are
// trimmed, and a scrambled value must never start or end with one.
constexpr std::u16string_view plainAlphabet =
    uR"x(!"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~)x";
constexpr std::u16string_view substituteAlphabet =
    uR"x(^{f="}PGerS9_TC]#vt*bI>[,iJF;O/yB3q<M0uW\?d2H+LXaw)`m1R7Nj@5hUszl4Kn-6&QAkx~Z!:EV'Dc%$|8Y.go(p)x";
static_assert(plainAlphabet.size() == substituteAlphabet.size());

QString substitute(const QString &text, std::u16string_view from, std::u16string_view to)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const size_t p = from.find(out.at(i).unicode());
        if (p != std::u16string_view::npos)
            out[i] = QChar(to[p]);
    }
    return out;
}

} // namespace

QString ReadIniString(const QString &file, const QString &section, const QString &key)
{
    return IniFile::read(file, section, key);
}

bool WriteIniString(const QString &file, const QString &section, const QString &key,
                    const QString &value, QString *error)
{
    return IniFile::write(file, section, key, value, error);
}

QString EncodeIniText(const QString &text)
{
    return substitute(text, plainAlphabet, substituteAlphabet);
}

QString DecodeIniText(const QString &text)
{
    return substitute(text, substituteAlphabet, plainAlphabet);
}

QString GetSQLDataPath()
{
    return AppPaths::dataFolder() + QLatin1Char('/');
}

void GetEditionName(int number, QString &name)
{
    switch (number) {
    case 1: name = QCoreApplication::translate("ProAndFunc", "标准版"); break;
    case 2: name = QCoreApplication::translate("ProAndFunc", "专业版"); break;
    case 3: name = QCoreApplication::translate("ProAndFunc", "企业版"); break;
    case 4: name = QCoreApplication::translate("ProAndFunc", "商贸版"); break;
    case 5: name = QCoreApplication::translate("ProAndFunc", "零售版"); break;
    case 6: name = QCoreApplication::translate("ProAndFunc", "连锁版"); break;
    case 7: name = QCoreApplication::translate("ProAndFunc", "工贸版"); break;
    case 8: name = QCoreApplication::translate("ProAndFunc", "网络版"); break;
    default: break;
    }
}

QString GetWindowsVersion()
{
    return QSysInfo::prettyProductName();
}

bool IsWindowsXp(const QString &versionName)
{
    return versionName == QLatin1String("Windows Xp");
}

} // namespace tolvex
