#include "platform/ui/Messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

using namespace tolvex;

TEST(MessageBox, AShortBoxIsWideEnoughForItsWholeTitle)
{
    struct Case { const char *title; const char *text; };
    const Case cases[] = {
        {"提示", "好"},
        {"采购订单保存失败，请检查", "好"},
        {"日志写入错误，连接服务器失败或日志已满，请与系统管理员联系后再试一次", "好"},
    };
    for (const Case &c : cases) {
        MessageRequest r;
        r.title = QString::fromUtf8(c.title);
        r.text = QString::fromUtf8(c.text);
        const std::unique_ptr<QMessageBox> box = makeMessageBox(r);
        box->show();
        QApplication::processEvents();
        QFont bold = box->font();
        bold.setBold(true);
        // The title plus room for the title bar's icon and buttons, as far
        // as the screen allows.
        const int title = QFontMetrics(bold).horizontalAdvance(r.title);
        const int screen = box->screen()->availableGeometry().width();
        const int limit = std::min(screen - 480, 1000);  // the widest box the toolkit makes
        EXPECT_GE(box->width(), std::min(title + 100, limit)) << c.title;
        EXPECT_LE(box->width(), screen) << c.title;
        box->close();
    }
}
