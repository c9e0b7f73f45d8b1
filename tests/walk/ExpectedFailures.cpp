#include "tests/walk/ExpectedFailures.h"

#include <QRegularExpression>

namespace tolvex::test {

namespace {

QStringList walkMoneyAndStockBills()
{
    return {QStringLiteral("TfrmJHPay"),          QStringLiteral("TfrmXSPay"),        QStringLiteral("TfrmJHExpense"),
            QStringLiteral("TfrmXSExpense"),      QStringLiteral("TfrmCWExpense"),    QStringLiteral("TfrmCWIncome"),
            QStringLiteral("TfrmCWBank"),         QStringLiteral("TfrmInitStoreGoods"), QStringLiteral("TfrmCKMove"),
            QStringLiteral("TfrmCKOtherInOut"),   QStringLiteral("TfrmCKLose"),       QStringLiteral("TfrmCKCombine"),
            QStringLiteral("TfrmCKDepart"),       QStringLiteral("TfrmCKCheck"),      QStringLiteral("TfrmCKAllCheck"),
            QStringLiteral("TfrmCKInputCheck"),   QStringLiteral("TfrmCKAdjPrice")};
}

} // namespace

// The faults being mended elsewhere. `step` is a regular expression matched
// at the start of the walk's step; `problem` a part of the problem text (empty:
// any problem of that step).
const QList<ExpectedFailure> &expectedWalkFailures()
{
    static const QList<ExpectedFailure> list = {
        // The bill picker of the money and stock bills filters on StopFlag,
        // which their tables lack (wt/billwin).
        {"查询单 of the money and stock bills: \"SQL语句存在语法错误！\" (StopFlag) - wt/billwin",
         walkMoneyAndStockBills(), "查询单: first row", ""},
        {"查询单 of the money and stock bills: \"SQL语句存在语法错误！\" (StopFlag) - wt/billwin",
         walkMoneyAndStockBills(), "查询单: cancel", "SQL语句存在语法错误"},
        // The navigation binds the shown bill's null number (wt/billwin).
        {"第一单/上一单/下一单/最后单 do nothing with no bill shown - wt/billwin", {}, "(第一单|上一单|下一单|最后单) \\(no bill shown\\)",
         "no bill shown"},
        // 取消 of a new bill does not read the stored bill again (wt/billwin).
        {"新增 then 取消 leaves an empty window - wt/billwin", {}, "新增 then 取消", "after 取消"},
        // The card top-up hands a condition with a leading "And" to the
        // card picker (wt/master).
        {"card top-up in the back office: near \"And\" - wt/master", {QStringLiteral("TfrmAddCardAmount")}, ".*",
         "And"},
        // The bill window's export adds ".xlsx" to a name that has it already,
        // writing "x.xlsx.xlsx" (bills/ui/TfrmRootOrder.cpp, wt/billwin).
        {"a bill's 导出 writes \"name.xlsx.xlsx\" - bills/ui/TfrmRootOrder.cpp, wt/billwin", {}, "导出",
         "instead of the chosen name"},
        // Picking a bill in a payment's or receipt's "选 单" runs the goods
        // line arithmetic on the settlement line (the collation arithmetic
        // has no caller): "数量不可为0" (payments, wt/pay).
        {"选单 of a payment or receipt: \"数量不可为0\" (CalcCollate not wired) - wt/pay",
         {QStringLiteral("TfrmJHPay"), QStringLiteral("TfrmXSPay")}, "选单", "数量不可为0"},
        // Not a fault of the program: the walk's books are one account set
        // without the catalogue the program opens at its start, which
        // "帐套选项" reads.
        {"walk limitation: 帐套选项 reads the account-set catalogue, which the walk does not open",
         {QStringLiteral("TfrmCreateAccount")}, "open and cancel", "数据库连接未打开"},
        // Printing without a printer stops with a box (wt/shape).
        {"printing without a printer: \"没有可用的打印机\" - wt/shape", {}, "打印预览", "没有可用的打印机"},
    };
    return list;
}

const ExpectedFailure *matchExpected(const WalkFinding &finding)
{
    for (const ExpectedFailure &e : expectedWalkFailures()) {
        if (!e.classes.isEmpty() && !e.classes.contains(finding.windowClass))
            continue;
        const QRegularExpression step(QStringLiteral("^(") + QString::fromUtf8(e.step) + QLatin1Char(')'));
        if (!step.match(finding.step).hasMatch())
            continue;
        if (!finding.problem.contains(QString::fromUtf8(e.problem)))
            continue;
        return &e;
    }
    return nullptr;
}

} // namespace tolvex::test
