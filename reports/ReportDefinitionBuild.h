#pragma once

#include "reports/ReportDefinition.h"

#include <QCoreApplication>

#include <initializer_list>

// Small builders the report definitions are written with.
namespace tolvex::reportbuild {

inline QString defTr(const char *text) { return QCoreApplication::translate("ReportDefinitions", text); }

inline PanelField pf(const char *caption, const char *hint, int tag, int picker = 0)
{
    return PanelField{QString::fromLatin1(hint), defTr(caption), tag, picker};
}

inline QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *s : list)
        out << QString::fromLatin1(s);
    return out;
}

// A dated window: the period pair first, then its own fields.
inline ReportDefinition dated(const char *className, const char *caption, const char *key, int view,
                       std::initializer_list<const char *> sums, QList<PanelField> fields)
{
    ReportDefinition d;
    d.className = QString::fromLatin1(className);
    d.caption = defTr(caption);
    d.sqlKey = QString::fromLatin1(key);
    d.viewType = view;
    d.sumFields = names(sums);
    d.panel = periodPanel(d.periodField) + fields;
    return d;
}

// A window over the whole data: no period and no period shortcuts.
inline ReportDefinition undated(const char *className, const char *caption, const char *key)
{
    ReportDefinition d;
    d.className = QString::fromLatin1(className);
    d.caption = defTr(caption);
    d.sqlKey = QString::fromLatin1(key);
    d.periodField.clear();
    d.hidesPeriodMenu = true;
    return d;
}

inline ReportDefinition toBill(ReportDefinition d, const char *billClass)
{
    d.drillTarget = QString::fromLatin1(billClass);
    return d;
}

inline ReportDefinition toDetail(ReportDefinition d, const char *detailClass, QList<DrillKey> keys, const QStringList &copied)
{
    d.drillTarget = QString::fromLatin1(detailClass);
    d.drillKeys = keys;
    d.copiedFields = copied;
    return d;
}

inline DrillKey key(const char *column, const char *rowField = nullptr, bool nullAsEmpty = false)
{
    return DrillKey{QString::fromLatin1(column), QString::fromLatin1(rowField ? rowField : column), nullAsEmpty};
}

// A window over a chosen period with named parameters: the dates bind as
// BeginDate and EndDateNext, then `more`; both dates are required unless told.
inline ReportDefinition chosenPeriod(ReportDefinition d, const QList<NamedParam> &more, bool bothDates = true)
{
    d.checksBothDates = bothDates;
    d.params = QList<NamedParam>{{QStringLiteral("BeginDate"), NamedParam::From::Date, d.periodField, 31},
                                 {QStringLiteral("EndDateNext"), NamedParam::From::DateNextDay, d.periodField, 32}} +
               more;
    return d;
}

inline ReportDefinition withCost(ReportDefinition d, std::initializer_list<const char *> columns)
{
    d.costColumns = names(columns);
    return d;
}

// The till sales windows and the hand-held terminals' summaries.
QList<ReportDefinition> tillReports();
QList<ReportDefinition> handHeldReports();

} // namespace tolvex::reportbuild
