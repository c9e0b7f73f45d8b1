/*
 * Serves the receipt line layouts as stored texts and as labels for display, both drawn from one
 * array so that they cannot drift apart.
 */
#include "shared/ReceiptLayouts.h"

#include "shared/QtTranslations.h"

#include <QCoreApplication>

namespace tolvex {

namespace {
const char *const layouts[] = {
    QT_TRANSLATE_NOOP("ReceiptLayouts", "品名+数量+单价+金额"),
    QT_TRANSLATE_NOOP("ReceiptLayouts", "代码+数量+单价+金额"),
    QT_TRANSLATE_NOOP("ReceiptLayouts", "条码+数量+单价+金额"),
};
const StoredTextList layoutList("ReceiptLayouts", layouts);
} // namespace

const QStringList &receiptContents()
{
    // Filled once, on the first call; later calls return the same list.
    static const QStringList list = [] {
        QStringList out;
        for (const char *layout : layouts)
            out << QString::fromUtf8(layout);
        return out;
    }();
    return list;
}

QString receiptContentLabel(const QString &content) { return layoutList.label(content); }

} // namespace tolvex
