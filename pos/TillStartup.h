#pragma once

#include <QString>
#include <QStringList>

namespace tolvex::pos {

// The windows the start-up opens; the widgets give the real ones, tests a script.
class StartupScreens
{
public:
    virtual ~StartupScreens() = default;
    // TfrmLoginOptions: 0 no choice, 1 online, 2 offline.
    virtual int chooseMode() = 0;
    // TfrmConnectToServer on its server page: true when settings were saved.
    virtual bool editConnection() = 0;
    // TfrmSelectShop: true when a shop was confirmed (and taken).
    virtual bool selectShop() = 0;
    // TfrmConnectToServer on its log-in page: true when a cashier logged in.
    virtual bool loginCashier() = 0;
};

// File names in the till's home folder.
QString tillIniFile();
QString tillLocalStoreFile();

// The start-up sequence; false ends the program (its message was shown).
bool IniMain(StartupScreens &screens);
// Connects online, or gets the cashier's consent to work offline.
bool InitConnectToServer(StartupScreens &screens);
// Shop, store, shift and options from the settings file and the database.
void InitShopInfo();
// Online: the shop-wide settings row into [Options] (written first, then the
// run-time values change).
void InitShopSysSet();
// Empties the local store's data (one transaction, committed first), then
// resets the settings file. False with the message shown on an error.
bool ClearDemoData();
// The tables ClearDemoData empties, in order.
const QStringList &demoDataTables();

// Shops no till has taken yet: (ShopNo, ShopName).
struct ShopChoice
{
    QString shopNo;
    QString storeNo;
    QString shopCode;
    QString shopName;
    QString storeCode;
    QString storeName;
};
QList<ShopChoice> freeShops();
ShopChoice describeShop(const QString &shopNo);
// Takes the shop for this till: a conditional update of IsRegist that must
// touch the free row, then [SysSet] ShopNo and StoreNo. False with a message
// when another till took it first.
bool takeShop(const ShopChoice &shop);

} // namespace tolvex::pos
