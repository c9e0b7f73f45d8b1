#pragma once

// Shorthands for writing descriptors: UTF-8 texts of the source, header boxes
// and the default print template's fields.

#include "bills/engine/BillDescriptor.h"

namespace tolvex::bills {

inline QString u8(const char *text) { return QString::fromUtf8(text); }

inline HeaderField headerField(const char *object, const char *caption, const char *column, HeaderField::Kind kind,
                               int tag = 0)
{
    return HeaderField{u8(object), u8(caption), u8(column), kind, tag};
}

inline PrintField printField(const char *column, const char *caption, int width = 0, bool sum = false,
                             const char *format = "")
{
    return PrintField{u8(column), u8(caption), width, sum, u8(format)};
}

// The names every bill starts from: class, module, caption, the master table
// and its lines (the table's name + "Detail"), the numbering kind (the
// table's name unless given), the named SQL and the picker.
inline BillDescriptor namedBill(const char *className, const char *moduleNo, const char *caption, const char *table,
                                const char *masterSql, const char *detailSql, const char *picker,
                                const char *billName = nullptr)
{
    BillDescriptor d;
    d.className = u8(className);
    d.moduleNo = u8(moduleNo);
    d.caption = u8(caption);
    d.masterTable = u8(table);
    d.detailTable = u8(table) + QStringLiteral("Detail");
    d.billName = u8(billName ? billName : table);
    d.masterSql = u8(masterSql);
    d.detailSql = u8(detailSql);
    d.pickerClass = u8(picker);
    return d;
}

} // namespace tolvex::bills
