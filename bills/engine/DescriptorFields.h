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

} // namespace tolvex::bills
