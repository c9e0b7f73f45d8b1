#pragma once

#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

namespace tolvex {

// The template's file format: UTF-8 XML, root element <report version="1">.
// The reader is strict: it accepts exactly the elements and attributes the
// writer produces, within sane ranges, and refuses anything else (document
// type declarations and entities included) with a message; it never runs or
// loads anything named in the file.
QByteArray writeReportXml(const ReportTemplate &report);

// Returns false and sets *error (translated text) when the bytes are not a
// valid template of this format; *report is left unchanged then.
bool readReportXml(const QByteArray &data, ReportTemplate *report, QString *error);

bool loadReportFile(const QString &fileName, ReportTemplate *report, QString *error);
bool saveReportFile(const QString &fileName, const ReportTemplate &report, QString *error);

// Upper bound of a template's size in bytes.
constexpr qint64 kMaxReportXmlBytes = 32 * 1024 * 1024;

} // namespace tolvex
