/*
 * Changes, searches and copies the rows of data sets and moves them between the database and
 * spreadsheets. Helpers that go through requireField throw on an unknown field before they touch a
 * row. GetInsertSQL and InsertDataSetRows work as a pair: the first names each parameter after a
 * table column the set also has, the second reads those names back and binds the fields of the
 * same name. OpenModuleFields and DataSetToXls report failure by returning false.
 */
#include "foundation/routines/DataSetRoutines.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex {

namespace {

QString trRoutines(const char *text)
{
    return QCoreApplication::translate("tolvex::DataSetRoutines", text);
}

// Turns a missing field into an exception, so callers can use the returned index without testing
// for a negative value.
int requireField(const DataSet &ds, const QString &field)
{
    const int f = ds.fieldIndex(field);
    if (f < 0)
        throw DataSetError(trRoutines("数据集中没有字段“%1”").arg(field));
    return f;
}

// Parameter names of a statement in the order they appear; quoted texts and
// PostgreSQL casts ("::") are skipped.
QStringList parameterNames(const QString &sql)
{
    QStringList names;
    const int n = sql.size();
    // Holds the quote character that is open, or null outside quoted text. "values(:a, ':b',
    // :c::int)" therefore yields a and c.
    QChar quote;
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            // A doubled quote inside a text closes it and reopens it at once, so escaped quotes
            // need no case of their own.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char(':'))
            continue;
        // Both colons are consumed together; otherwise the second would start a parameter named
        // after the type.
        if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        if (j > i + 1)
            names << sql.mid(i + 1, j - i - 1);
        // The loop's own increment then lands on the first character after the name.
        i = j - 1;
    }
    return names;
}

} // namespace

void SetDataSetFilter(DataSet &ds, const QString &text)
{
    ds.setFiltered(false);
    ds.setFilter(text);
    ds.setFiltered(true);
}

void DeleteEmptyRows(DataSet &ds, const QString &field)
{
    const int f = requireField(ds, field);
    DataSet::ControlsDisabler controls(ds);
    ds.setFiltered(false);
    ds.first();
    while (!ds.eof() && !ds.isEmpty()) {
        const QVariant v = ds.value(f);
        // A text of blanks or a numeric zero does not count as empty and stays. After a delete the
        // loop does not advance, as the following row takes the deleted one's place.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            ds.deleteRow();
        else
            ds.next();
    }
    ds.first();
}

void AppendBlankRows(DataSet &ds, int n)
{
    while (ds.recordCount() < n) {
        const int before = ds.recordCount();
        ds.append();
        ds.post();
        if (ds.recordCount() <= before)
            break; // the filter hides blank rows: padding cannot reach n
    }
    ds.first();
}

void ClearDataSet(DataSet &ds)
{
    DataSet::ControlsDisabler controls(ds);
    ds.checkBrowseMode();
    // The filter is left as it is, so hidden rows survive, unlike in DeleteEmptyRows.
    while (!ds.isEmpty()) {
        ds.last();
        ds.deleteRow();
    }
}

void SetAllRowsFlag(DataSet &ds, bool on, const QString &field)
{
    const int f = requireField(ds, field);
    DataSet::ControlsDisabler controls(ds);
    // Declared after the controls guard and so destroyed before it: the position is restored while
    // the controls are still detached.
    DataSet::PositionKeeper position(ds);
    const int rows = ds.recordCount();
    // Writing may move a row out of the filter; go by count from the end so
    // that every row that was visible is written once.
    for (int row = rows - 1; row >= 0; --row) {
        // One write can shrink the visible set by more than one row. If writing row 4 of 5 leaves
        // 3 rows, row 3 no longer exists and is passed over.
        if (row >= ds.recordCount())
            continue;
        ds.moveToRow(row);
        ds.edit();
        ds.setValue(f, on ? 1 : 0);
        ds.post();
    }
}

void CopyFieldValues(const DataSet &source, DataSet &target)
{
    if (!target.isEditing())
        return;
    // Fields are matched by name once, before the rows are read; source fields unknown to the
    // target are left out.
    std::vector<std::pair<int, int>> pairs; // source field, target field
    for (int f = 0; f < source.fieldCount(); ++f) {
        const int t = target.fieldIndex(source.fieldDef(f).name);
        if (t >= 0)
            pairs.emplace_back(f, t);
    }
    for (int row = 0; row < source.recordCount(); ++row) {
        for (const auto &[s, t] : pairs)
            target.setValue(t, source.valueAt(row, s));
    }
}

qint64 GetDataSetMaxInt(const DataSet &ds, const QString &field)
{
    // Called for its exception alone; the index is not used.
    requireField(ds, field);
    return qMax<qint64>(0, ds.maxInt(field, 0));
}

bool HasDuplicateValue(const DataSet &ds, const QString &field, const QVariant &value)
{
    const int f = requireField(ds, field);
    const int first = ds.findRow(f, value, Qt::CaseInsensitive);
    // The second search starts one row below the first hit: with matches in rows 2 and 7 it starts
    // at 3 and finds 7.
    return first >= 0 && ds.findRow(f, value, Qt::CaseInsensitive, first + 1) >= 0;
}

QString GetInsertSQL(Connection &conn, const QString &table, const DataSet &ds)
{
    QStringList names, params;
    for (const QString &column : conn.columns(table)) {
        if (ds.fieldIndex(column) >= 0) {
            names << column;
            params << QLatin1Char(':') + column;
        }
    }
    if (names.isEmpty())
        return QString();
    // Passing all three texts in one arg call keeps a percent sign in a name from being taken for
    // a place marker.
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
}

void InsertDataSetRows(Connection &conn, const QString &statement, const DataSet &ds)
{
    const QStringList names = parameterNames(statement);
    std::vector<int> fields;
    QStringList placeholders;
    for (const QString &name : names) {
        const QString placeholder = QLatin1Char(':') + name;
        if (placeholders.contains(placeholder))
            continue;
        const int f = ds.fieldIndex(name);
        if (f < 0)
            throw DataSetError(trRoutines("语句的参数“%1”在数据集中没有同名字段").arg(name));
        fields.push_back(f);
        placeholders << placeholder;
    }
    // Tested after the parameters are matched, so a statement that does not fit the set is
    // reported even when there are no rows.
    if (ds.recordCount() == 0)
        return;
    QSqlQuery q = conn.prepare(statement);
    const Dialect &dialect = conn.dialect();
    for (int row = 0; row < ds.recordCount(); ++row) {
        for (int i = 0; i < int(fields.size()); ++i)
            q.bindValue(placeholders.at(i), dialect.toBindValue(ds.valueAt(row, fields[size_t(i)])));
        conn.execPrepared(q);
    }
}

} // namespace tolvex

#include "shared/Edition.h"
#include "foundation/session/TDMFM.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QFile>

namespace tolvex {

bool OpenModuleFields(Connection &conn, const QString &dataNo, DataSet &ds)
{
    auto box = [](const char *text, const QString &reason = {}) {
        MessageRequest r;
        r.icon = MessageIcon::Critical;
        r.title = QCoreApplication::translate("ProAndFunc", "错误！");
        r.text = QCoreApplication::translate("ProAndFunc", text);
        if (!reason.isEmpty())
            r.text += QLatin1Char('\n') + reason;
        showMessage(r);
    };
    try {
        ds.open(conn, QStringLiteral("SELECT * FROM %1 WHERE DataNo = :no ORDER BY SerialNo")
                          .arg(metadataTable(QStringLiteral("XTSqlField"))),
                {{QStringLiteral("no"), dataNo}});
    } catch (const DbError &e) {
        box("存取数据库错误！", e.reason());
        return false;
    }
    // A module without rows counts as a failure although the query itself succeeded.
    if (ds.isEmpty()) {
        box("该模块没有SQL语句！");
        return false;
    }
    return true;
}

bool OpenModuleFields(const QString &dataNo, DataSet &ds)
{
    return OpenModuleFields(mainConnection(), dataNo, ds);
}

bool DataSetToXls(const QString &file, bool withTitles, const DataSet &ds, QString *error)
{
    if (QFile::exists(file) && !QFile::remove(file)) {
        if (error)
            *error = QCoreApplication::translate("ProAndFunc", "无法替换文件：%1").arg(file);
        return false;
    }
    QStringList titles;
    if (withTitles)
        for (const DataFieldDef &f : ds.fieldDefs())
            titles << f.label();
    // Cells are fetched by row and column through the callback, so the current row of the set does
    // not move.
    return XlsxWriter::write(file, titles, ds.recordCount(), ds.fieldCount(),
                             [&ds](int row, int col) { return ds.valueAt(row, col); }, error);
}

} // namespace tolvex
