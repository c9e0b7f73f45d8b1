/*
 * Small helpers that give the planning dialogs the same error texts, grid columns and buttons.
 * They are inline because several source files include them.
 */
#pragma once

#include "platform/core/Error.h"
#include "platform/grid/GridColumn.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QList>
#include <QPushButton>
#include <QString>

#include <exception>

namespace tolvex {

// The message of a failure shown by the planning windows: the program's text
// and the database's reason.
inline QString planningFailureText(const std::exception &e)
{
    // The pointer cast gives null for other exceptions, which then fall back to what(), read as
    // UTF-8. Handlers must catch by reference, or the Error part would be cut off.
    if (const auto *err = dynamic_cast<const Error *>(&e))
        return err->text();
    return QString::fromUtf8(e.what());
}

// Columns are read-only unless the caller passes false, so a new column cannot be edited by
// accident.
inline GridColumn planningColumn(const char *field, const QString &caption, bool readOnly = true, int width = 90)
{
    GridColumn c;
    c.field = QString::fromLatin1(field);
    c.caption = caption;
    c.readOnly = readOnly;
    c.width = width;
    return c;
}

// Buttons appear in the order of the calls, with any stretch added between them. The name becomes
// the object name.
inline QPushButton *planningButton(QWidget *owner, const QString &caption, const char *name, QHBoxLayout *row)
{
    auto *b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

// The columns of a list of sales-order lines to choose from.
inline QList<GridColumn> salesLineColumns()
{
    // There is no class here to supply tr(), so the translation context is named explicitly.
    const auto tr = [](const char *text) { return QCoreApplication::translate("PlanningDialogs", text); };
    // PlanningPickGrid looks up btSelect by this exact name.
    return {planningColumn("btSelect", tr("选择"), false, 40),
            planningColumn("OrderDate", tr("开单日期")),
            planningColumn("DeliveryDate", tr("送货日期")),
            planningColumn("OrderNo", tr("单据编号"), true, 130),
            planningColumn("GoodsCode", tr("商品编号")),
            planningColumn("GoodsName", tr("商品名称"), true, 140),
            planningColumn("Model", tr("规格")),
            planningColumn("BaseUnit", tr("单位"), true, 50),
            planningColumn("Quantity", tr("订货量"))};
}

} // namespace tolvex
