/*
 * Turns the result of a query, or fields defined by hand, into typed rows in memory, and gives
 * checked access to the current row. Opening tries the embedded server's rows, then PostgreSQL's,
 * then Qt's SQL driver. Each path fills a ColumnPlan, sets up the fields, resets the rows, stores
 * the values and ends in finishOpen(). That order matters, because the row storage takes its width
 * from the fields and the view is built over stored rows. A read goes from the visible position
 * through m_view to a stored row and its cells. Writes convert first, then enter edit state,
 * store, notify and run the field's handler.
 */
#include "platform/dataset/DataSet.h"

#include "platform/dataset/DataSetFilter.h"
#include "platform/db/Connection.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

namespace tolvex {

namespace {


// Text length from a declared type: "VARCHAR(40)" gives 40 and "NUMERIC(10,2)" gives 10, the part
// before the comma. Without parentheses, or when that part is not a number, the result is 0, which
// stands for an unknown length.
int sizeFromDeclared(const QString &decl)
{
    const int open = decl.indexOf(QLatin1Char('('));
    if (open < 0)
        return 0;
    // A missing closing parenthesis is tolerated: the text is then read to its end.
    const int close = decl.indexOf(QLatin1Char(')'), open);
    const QString inner = decl.mid(open + 1, (close < 0 ? decl.size() : close) - open - 1);
    return inner.section(QLatin1Char(','), 0, 0).trimmed().toInt();
}

// Places of a declared NUMERIC(p,s) / DECIMAL(p,s); the type's four when
// none are given.
int scaleFromDeclared(const QString &decl)
{
    // "NUMERIC(18,2)" gives 2, while "NUMERIC(18)" has no comma and gives the full
    // Decimal::Places.
    const int open = decl.indexOf(QLatin1Char('('));
    const int comma = decl.indexOf(QLatin1Char(','), open);
    if (open < 0 || comma < 0)
        return Decimal::Places;
    bool ok = false;
    const int s = decl.mid(comma + 1, decl.indexOf(QLatin1Char(')'), comma) - comma - 1).trimmed().toInt(&ok);
    // A larger scale is capped, since a Decimal holds no more places. ColumnPlan::store() then
    // skips rounding for such a column.
    return ok && s >= 0 ? std::min(s, int(Decimal::Places)) : Decimal::Places;
}

// Field type from a declared column type (the embedded server reports these).
DataFieldType typeFromDeclared(const QString &decl)
{
    // The tests look for parts of the name, so their order decides. BIGINT also contains INT, and
    // DATETIME contains both DATE and TIME, so the longer names must be tested before the shorter
    // ones. Upper case makes the match independent of how the table was declared.
    const QString u = decl.toUpper();
    if (u.isEmpty())
        return DataFieldType::Unknown;
    if (u.contains(QLatin1String("CHAR")) || u.contains(QLatin1String("TEXT")) || u.contains(QLatin1String("CLOB")))
        return DataFieldType::String;
    if (u.contains(QLatin1String("BIGINT")))
        return DataFieldType::LargeInt;
    if (u.contains(QLatin1String("INT")))
        return DataFieldType::Integer;
    if (u.contains(QLatin1String("BOOL")))
        return DataFieldType::Boolean;
    if (u.contains(QLatin1String("TIMESTAMP")) || u.contains(QLatin1String("DATETIME")))
        return DataFieldType::DateTime;
    if (u.contains(QLatin1String("DATE")))
        return DataFieldType::Date;
    if (u.contains(QLatin1String("TIME")))
        return DataFieldType::Time;
    if (u.contains(QLatin1String("NUMERIC")) || u.contains(QLatin1String("DECIMAL")) || u.contains(QLatin1String("MONEY")))
        return DataFieldType::Decimal;
    if (u.contains(QLatin1String("REAL")) || u.contains(QLatin1String("FLOA")) || u.contains(QLatin1String("DOUB")))
        return DataFieldType::Float;
    if (u.contains(QLatin1String("BLOB")) || u.contains(QLatin1String("BINARY")) || u.contains(QLatin1String("BYTEA")))
        return DataFieldType::Blob;
    return DataFieldType::Unknown;
}

// Fallback for columns whose declared type or oid says nothing: the type is taken from the Qt type
// the driver reports. Short and unsigned types can share Integer because it is stored in 64 bits.
DataFieldType typeFromMeta(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return DataFieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return DataFieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return DataFieldType::Float;
    case QMetaType::QString:
        return DataFieldType::String;
    case QMetaType::QDate:
        return DataFieldType::Date;
    case QMetaType::QDateTime:
        return DataFieldType::DateTime;
    case QMetaType::QTime:
        return DataFieldType::Time;
    case QMetaType::Bool:
        return DataFieldType::Boolean;
    case QMetaType::QByteArray:
        return DataFieldType::Blob;
    default:
        return DataFieldType::Unknown;
    }
}

// Field type from a PostgreSQL type oid; Unknown for the others.
DataFieldType typeFromPgOid(int oid)
{
    switch (oid) {
    case 16: return DataFieldType::Boolean;
    case 17: return DataFieldType::Blob;
    case 20: return DataFieldType::LargeInt;
    case 21:
    case 23: return DataFieldType::Integer;
    case 25:
    case 1042:
    case 1043: return DataFieldType::String;
    case 700:
    case 701: return DataFieldType::Float;
    case 1700: return DataFieldType::Decimal;
    case 1082: return DataFieldType::Date;
    case 1083: return DataFieldType::Time;
    case 1114:
    case 1184: return DataFieldType::DateTime;
    default: return DataFieldType::Unknown;
    }
}

} // namespace

// ---- DataField ---------------------------------------------------------------

const DataFieldDef &DataField::def() const
{
    // Checked before m_set is used, so the setters below, which begin with def(), also throw on an
    // unbound accessor instead of following a null pointer.
    if (!isValid())
        throw DataSetError(DataSet::tr("字段无效"));
    return m_set->fieldDef(m_index);
}

QVariant DataField::value() const
{
    // Unlike def(), an unbound accessor reads as null here, and so the as...() readers give their
    // defaults for it.
    return isValid() ? m_set->value(m_index) : QVariant();
}

bool DataField::isNull() const
{
    return value().isNull();
}

QString DataField::asString() const
{
    return datavalue::toText(value());
}

// Narrowed by a plain cast, so the value must fit an int; larger numbers are read with asInt64().
int DataField::asInt() const
{
    return int(asInt64());
}

qint64 DataField::asInt64() const
{
    QVariant out;
    // Null and unreadable values both end as 0 here. A caller that must tell them apart from a
    // real 0 asks isNull() or value().
    if (!datavalue::convert(value(), DataFieldType::LargeInt, out) || out.isNull())
        return 0;
    return out.toLongLong();
}

Decimal DataField::asDecimal() const
{
    QVariant out;
    if (!datavalue::convert(value(), DataFieldType::Decimal, out) || out.isNull())
        return Decimal();
    // The cast relies on convert() having left a Decimal in out, which is why failure and null are
    // handled before it.
    return *static_cast<const Decimal *>(out.constData());
}

double DataField::asDouble() const
{
    QVariant out;
    if (!datavalue::convert(value(), DataFieldType::Float, out) || out.isNull())
        return 0.0;
    return out.toDouble();
}

QDateTime DataField::asDateTime() const
{
    QVariant out;
    if (!datavalue::convert(value(), DataFieldType::DateTime, out) || out.isNull())
        return QDateTime();
    return out.toDateTime();
}

QDate DataField::asDate() const
{
    // Reads through the date-time conversion, so a null or unreadable value gives an invalid
    // QDate.
    return asDateTime().date();
}

bool DataField::asBool() const
{
    QVariant out;
    if (!datavalue::convert(value(), DataFieldType::Boolean, out) || out.isNull())
        return false;
    return out.toBool();
}

void DataField::setValue(const QVariant &v)
{
    if (!isValid())
        throw DataSetError(DataSet::tr("字段无效"));
    m_set->setValue(m_index, v);
}

void DataField::setDisplayLabel(const QString &label)
{
    // This and the next three setters change one attribute in a copy of the definition and hand it
    // to setFieldDef(), which checks it and tells attached models. Changing the stored definition
    // directly would leave the models unaware.
    DataFieldDef d = def();
    d.displayLabel = label;
    m_set->setFieldDef(m_index, d);
}

void DataField::setVisible(bool visible)
{
    DataFieldDef d = def();
    d.visible = visible;
    m_set->setFieldDef(m_index, d);
}

void DataField::setReadOnly(bool readOnly)
{
    DataFieldDef d = def();
    d.readOnly = readOnly;
    m_set->setFieldDef(m_index, d);
}

void DataField::setRequired(bool required)
{
    DataFieldDef d = def();
    d.required = required;
    m_set->setFieldDef(m_index, d);
}

// ---- RowRef ----------------------------------------------------------------------

QVariant RowRef::value(int field) const
{
    // An index outside the fields reads as null, while the overload taking a name throws for an
    // unknown one. m_row is a stored row, not a visible position, so this also works for rows the
    // filter hides.
    return field >= 0 && field < m_set->fieldCount() ? m_set->cells(m_row)[field] : QVariant();
}

QVariant RowRef::value(const QString &field) const
{
    const int f = m_set->fieldIndex(field);
    if (f < 0)
        throw DataSetError(DataSet::tr("数据集中没有字段“%1”").arg(field));
    return value(f);
}

// ---- DataSet: opening ------------------------------------------------------------

DataSet::DataSet(QObject *parent) : QObject(parent)
{
    // The static makes the registration run once per process; it lets State travel as an argument
    // of queued signals.
    static const int registered = qRegisterMetaType<tolvex::DataSet::State>();
    Q_UNUSED(registered)
}

DataSet::~DataSet() = default;

void DataSet::requireActive() const
{
    if (m_state == State::Inactive)
        throw DataSetError(tr("数据集没有打开"));
}

void DataSet::requireField(int index) const
{
    // Indexes count from 0, but the message counts from 1 for the user: index 2 is reported as
    // field 3.
    if (index < 0 || index >= fieldCount())
        throw DataSetError(tr("数据集中没有第%1个字段").arg(index + 1));
}

void DataSet::requireCurrent() const
{
    // Tested first so that a closed set is reported as closed and not as empty.
    requireActive();
    if (m_cur < 0)
        throw DataSetError(tr("数据集是空的"));
}

// Replaces all fields and rebuilds what depends on their positions. The rows are not touched, so a
// caller that goes on to store rows must call resetRows() afterwards to give the cells the new
// width.
void DataSet::setupFields(std::vector<DataFieldDef> defs)
{
    m_fields = std::move(defs);
    m_fieldIndex.clear();
    for (int i = 0; i < int(m_fields.size()); ++i) {
        // With duplicate names the first column wins. If a join returns "id" twice, the name leads
        // to the first and the second can be reached by index only.
        if (!m_fieldIndex.contains(m_fields[size_t(i)].name))
            m_fieldIndex.insert(m_fields[size_t(i)].name, i);
    }
    resolveFieldHandlers();
}

// Binds the handlers kept by name to the current field positions. Running flags and per-field
// suspension counts start again at zero, because the old ones belonged to other positions. A
// handler whose field is absent stays in the map and is bound once a field of that name appears.
void DataSet::resolveFieldHandlers()
{
    const size_t n = m_fields.size();
    m_fieldHandlers.assign(n, FieldHandler());
    m_fieldRunning.assign(n, 0);
    m_fieldSuspended.assign(n, 0);
    for (auto it = m_fieldHandlerByName.cbegin(); it != m_fieldHandlerByName.cend(); ++it) {
        const int f = fieldIndex(it.key());
        if (f >= 0)
            m_fieldHandlers[size_t(f)] = it.value();
    }
}

QList<QVariant> DataSet::rowValues(int storageRow) const
{
    const QVariant *values = cells(storageRow);
    return QList<QVariant>(values, values + m_fields.size());
}

void DataSet::setRowValues(int storageRow, const QList<QVariant> &values)
{
    QVariant *target = cells(storageRow);
    // A shorter list leaves the remaining cells as they were, and surplus values are ignored.
    const qsizetype n = qMin<qsizetype>(values.size(), qsizetype(m_fields.size()));
    for (qsizetype f = 0; f < n; ++f)
        target[f] = values.at(f);
}

bool DataSet::rowEquals(int storageRow, const QList<QVariant> &values) const
{
    // Lists of another length count as different, which also keeps the loop inside the row's
    // cells.
    if (values.size() != qsizetype(m_fields.size()))
        return false;
    const QVariant *mine = cells(storageRow);
    for (qsizetype f = 0; f < values.size(); ++f) {
        if (!(mine[f] == values.at(f)))
            return false;
    }
    return true;
}

void DataSet::clearRowValues(int storageRow)
{
    QVariant *values = cells(storageRow);
    for (size_t f = 0; f < m_fields.size(); ++f)
        values[f] = QVariant();
}

// Drops the rows together with everything that refers to them: order, view, cursor, edit backup
// and change log. m_state is left alone, so callers set it themselves. The new generation number
// sets bookmarks taken earlier apart from those of the new rows.
void DataSet::resetRows()
{
    m_rows.clear();
    // The width comes from the current fields, so setupFields() has to run before this.
    m_cells.reset(fieldCount());
    m_order.clear();
    m_view.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    m_modified = false;
    m_editBackup.clear();
    m_deadCount = 0;
    ++m_generation;
}

namespace {

// A value that converting to its field's type would only copy.
bool isStoredForm(const QVariant &v, DataFieldType type)
{
    if (v.isNull())
        return false; // a driver's typed null is kept as no value
    switch (type) {
    case DataFieldType::String:
        // A QVariant holding a null QString does not count as null itself, so the text is asked as
        // well; such a value goes through convert() instead of being kept.
        return v.typeId() == QMetaType::QString && !static_cast<const QString *>(v.constData())->isNull();
    case DataFieldType::Integer:
    // A 32-bit Int does not qualify and is widened by convert(), so that integer fields hold a
    // single type.
    case DataFieldType::LargeInt: return v.typeId() == QMetaType::LongLong;
    case DataFieldType::Decimal: return v.metaType() == QMetaType::fromType<Decimal>();
    default: return false;
    }
}

// How the columns of a result become fields, and how their values are kept.
struct ColumnPlan
{
    std::vector<DataFieldDef> defs;
    // Places of the embedded server's NUMERIC(p,s) columns, which it keeps as
    // binary numbers: values are rounded back to them when read.
    std::vector<int> places;
    // Embedded columns without a declared type (expressions, sums): their
    // type comes from the values of all rows, not from the first one.
    std::vector<char> inferred;

    // -1 marks a column without a declared scale; 0 cannot serve, since NUMERIC(10,0) is a real
    // scale of no places.
    explicit ColumnPlan(int n)
        : defs(size_t(n)), places(size_t(n), -1), inferred(size_t(n), 0) {}
    bool anyInferred() const { return std::find(inferred.begin(), inferred.end(), 1) != inferred.end(); }

    // An embedded column by its declared type (nullptr: an expression).
    void declare(int i, const char *decl)
    {
        // Two cases end as Unknown and must stay distinct: no declared type sets the inferred
        // flag, while a declared but unrecognised type does not. The callers use that flag to
        // choose between typing by values and typing by the driver.
        DataFieldDef &d = defs[size_t(i)];
        d.type = DataFieldType::Unknown;
        if (!decl) {
            inferred[size_t(i)] = 1;
            return;
        }
        const QString declared = QString::fromUtf8(decl);
        d.type = typeFromDeclared(declared);
        if (d.type == DataFieldType::String)
            d.size = sizeFromDeclared(declared);
        if (d.type == DataFieldType::Decimal)
            places[size_t(i)] = scaleFromDeclared(declared);
    }

    // One row's values in the stored form of their fields' types, so that
    // both servers give the same values (ISO date texts of the embedded
    // server become dates, integers are 64-bit, amounts Decimal).
    template <class Source>
    void store(QVariant *values, const Source &source) const
    {
        const int n = int(defs.size());
        for (int i = 0; i < n; ++i) {
            QVariant raw = source.value(i);
            if (inferred[size_t(i)]) {
                values[i] = std::move(raw); // typed once every row is read
                continue;
            }
            // Already in its stored form (texts, integers and amounts as read
            // straight from the server): kept as it is.
            if (places[size_t(i)] < 0 && isStoredForm(raw, defs[size_t(i)].type)) {
                values[i] = std::move(raw);
                continue;
            }
            // A value that does not fit its column's type is kept as read, so one odd value, such
            // as text in an integer column, does not stop the set from opening. For NUMERIC
            // columns a converted value is then rounded: 12.3456 in a NUMERIC(18,2) column becomes
            // 12.35.
            if (!datavalue::convert(raw, defs[size_t(i)].type, values[i]))
                values[i] = raw;
            else if (places[size_t(i)] >= 0 && places[size_t(i)] < Decimal::Places && !values[i].isNull())
                values[i] = static_cast<const Decimal *>(values[i].constData())->round(places[size_t(i)]).toVariant();
        }
    }
};

} // namespace

void DataSet::open(Connection &conn, const QString &sql, const QVariantMap &params)
{
    // The old rows go before the query runs, so a query that fails leaves the set closed. A
    // BeforeClose handler that throws stops the opening before the query is sent.
    close();
    // The embedded server's rows are read straight from its statement.
    if (const std::unique_ptr<EmbeddedRows> rows = conn.execEmbedded(sql, params); rows && openFrom(*rows))
        return;
    // PostgreSQL's rows straight from its client library, each value
    // converted once.
    if (const std::unique_ptr<PostgresRows> rows = conn.execPostgres(sql, params)) {
        openFrom(*rows);
        return;
    }

    // Reached when neither direct reader gave rows, or when the embedded reader met a declared
    // type it could not map. In the second case the statement is run again here, from its start.
    QSqlQuery q = conn.exec(sql, params);
    const QSqlRecord rec = q.record();
    const int n = rec.count();

    // The native statement is needed only for the declared column types. It still belongs to the
    // query and must not be finalized here.
    sqlite3_stmt *stmt = nullptr;
    if (!conn.isPostgres() && q.result()) {
        const QVariant h = q.result()->handle();
        // The type name is compared before the cast because the handle's content depends on the
        // driver; reading another driver's handle as a statement pointer would be undefined.
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    }

    ColumnPlan plan(n);
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        DataFieldDef &d = plan.defs[size_t(i)];
        if (stmt) {
            plan.declare(i, sqlite3_column_decltype(stmt, i));
        } else if (conn.isPostgres()) {
            d.type = typeFromPgOid(f.typeID());
            if (d.type == DataFieldType::String && f.length() > 0)
                d.size = f.length();
        } else {
            d.type = DataFieldType::Unknown;
        }
        d.name = f.name();
        // Inferred columns are left out, because the driver's guess would take the place of the
        // type found later from all rows.
        if (d.type == DataFieldType::Unknown && !plan.inferred[size_t(i)])
            d.type = typeFromMeta(f.metaType().id());
    }
    const bool anyInferred = plan.anyInferred();
    // Passed as a copy, because store() still reads plan.defs for each row below.
    setupFields(plan.defs);
    resetRows();

    while (q.next()) {
        // A row of cells and its entry in m_rows are added together, so one index serves both. All
        // the loading loops have to keep this pairing.
        plan.store(m_cells.row(m_cells.appendRow()), q);
        m_rows.emplace_back();
    }
    // Must come before finishOpen(), so that the filter, the view and the AfterOpen handlers meet
    // typed values.
    if (anyInferred)
        typeInferredColumns(plan.inferred);
    finishOpen();
}

// Returning false is possible only before the first rows.next() and before any member changes, so
// open() can still take the ordinary path with a set that is simply closed.
bool DataSet::openFrom(EmbeddedRows &rows)
{
    const int n = rows.columnCount();
    ColumnPlan plan(n);
    for (int i = 0; i < n; ++i) {
        plan.declare(i, rows.declaredType(i));
        // A declared type the field types do not know is typed by Qt's
        // driver; the ordinary path reads it.
        if (plan.defs[size_t(i)].type == DataFieldType::Unknown && !plan.inferred[size_t(i)])
            return false;
        plan.defs[size_t(i)].name = rows.columnName(i);
    }
    // A statement that fails at once leaves the set as it was.
    bool more = rows.next();
    // The first row has been fetched already, which is why the loop below tests more before it
    // stores and advances at its end.
    setupFields(plan.defs);
    resetRows();
    try {
        for (; more; more = rows.next()) {
            plan.store(m_cells.row(m_cells.appendRow()), rows);
            m_rows.emplace_back();
        }
    } catch (...) {
        // Not a part of the rows: none.
        resetRows();
        // finishOpen() was not reached, so the set stays inactive, with the new fields but no
        // rows.
        throw;
    }
    if (plan.anyInferred())
        typeInferredColumns(plan.inferred);
    finishOpen();
    return true;
}

void DataSet::openFrom(PostgresRows &rows)
{
    const int n = rows.columnCount();
    ColumnPlan plan(n);
    for (int i = 0; i < n; ++i) {
        DataFieldDef &d = plan.defs[size_t(i)];
        // No column is marked inferred on this path, because the server reports a type for each
        // one; store() can therefore convert every value as it arrives.
        d.type = typeFromPgOid(int(rows.typeOid(i)));
        // Types the field types do not know arrive as text, as the driver shows them.
        if (d.type == DataFieldType::Unknown)
            d.type = typeFromMeta(QMetaType::QString);
        if (d.type == DataFieldType::String && rows.length(i) > 0)
            d.size = rows.length(i);
        d.name = rows.columnName(i);
    }
    // As in the embedded path, the definitions are copied because store() needs them while the
    // rows are read.
    setupFields(plan.defs);
    resetRows();
    try {
        while (rows.next()) {
            plan.store(m_cells.row(m_cells.appendRow()), rows);
            m_rows.emplace_back();
        }
    } catch (...) {
        // Not a part of the rows: none.
        resetRows();
        throw;
    }
    finishOpen();
}

// Gives each inferred column one type in two passes: the first notes which kinds of value occur,
// the second converts the cells. Values 3 and 2.5 make a Decimal column, 3 and 4 a LargeInt one,
// and texts alone a String one. A mix such as 3 and "a" stays Unknown.
void DataSet::typeInferredColumns(const std::vector<char> &inferred)
{
    const int rows = m_cells.rowCount();
    for (int f = 0; f < fieldCount(); ++f) {
        if (!inferred[size_t(f)])
            continue;
        // Any binary number makes the column an amount: the embedded server
        // computes money and quantities in binary, and an integral result
        // (a sum of whole amounts) reads the same as an amount.
        bool integer = false, real = false, text = false, other = false;
        for (int r = 0; r < rows; ++r) {
            const QVariant &v = m_cells.row(r)[f];
            // Nulls say nothing about the type. A column holding nothing else stays Unknown and
            // its values are left as read.
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
                integer = true;
                break;
            case QMetaType::Double:
                real = true;
                break;
            case QMetaType::QString:
                text = true;
                break;
            default:
                other = true;
                break;
            }
        }
        DataFieldType type = DataFieldType::Unknown;
        if (!text && !other)
            type = real ? DataFieldType::Decimal : (integer ? DataFieldType::LargeInt : DataFieldType::Unknown);
        else if (text && !integer && !real && !other)
            type = DataFieldType::String;
        else if (other && !integer && !real && !text)
            type = DataFieldType::Blob;
        // Written straight to m_fields, since setFieldDef() refuses a change of type.
        m_fields[size_t(f)].type = type;
        if (type == DataFieldType::Unknown)
            continue;
        for (int r = 0; r < rows; ++r) {
            QVariant &v = m_cells.row(r)[f];
            // Converted into a separate value, so that a failed conversion leaves the cell as it
            // was read.
            QVariant out;
            if (datavalue::convert(v, type, out))
                v = std::move(out);
        }
    }
}

void DataSet::addField(const DataFieldDef &def)
{
    if (isActive())
        throw DataSetError(tr("数据集打开时不能增加字段"));
    if (def.name.isEmpty())
        throw DataSetError(tr("字段名不能为空"));
    // The look-up ignores case, so "Name" and "NAME" clash here, although a query result may
    // contain both.
    if (fieldIndex(def.name) >= 0)
        throw DataSetError(tr("字段“%1”重复").arg(def.name));
    // The list is extended in a copy and handed over whole, so the name index and the handler
    // tables are rebuilt with it.
    std::vector<DataFieldDef> defs = m_fields;
    defs.push_back(def);
    setupFields(std::move(defs));
}

void DataSet::addField(const QString &name, DataFieldType type, int size)
{
    DataFieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    addField(d);
}

void DataSet::clearFields()
{
    if (isActive())
        throw DataSetError(tr("数据集打开时不能删除字段"));
    // Handlers registered by name survive this and are bound again when fields of those names are
    // added.
    setupFields({});
}

void DataSet::createDataSet()
{
    // close() keeps the fields, so a set filled by a query can be reopened empty with the same
    // columns. Its former rows and unsaved changes are lost.
    if (isActive())
        close();
    if (m_fields.empty())
        throw DataSetError(tr("数据集没有字段"));
    resetRows();
    finishOpen();
}

// Common end of every way of opening: expects fields, cells and m_rows to be complete, then makes
// the order and view, enters browse state and tells listeners.
void DataSet::finishOpen()
{
    m_order.resize(m_rows.size());
    // The natural order is the order of reading: three rows give 0, 1, 2.
    std::iota(m_order.begin(), m_order.end(), 0);
    m_state = State::Browse;
    try {
        bindFilter();
    } catch (...) {
        // A filter text that does not fit the new fields is dropped rather
        // than leaving the set half open.
        m_filterExpr.reset();
        // Only the filter text is given up; the predicate and the sort stay. The view is then
        // built without it, so the caller receives the exception while the set is open with its
        // rows. AfterOpen and AfterScroll are not dispatched in this case.
        m_filterText.clear();
        m_filtered = false;
        rebuildView(false);
        emit stateChanged(m_state);
        throw;
    }
    rebuildView(false);
    emit stateChanged(m_state);
    // Handlers run last, when the view exists and the state is Browse, so they may read and move
    // in the set.
    dispatch(Event::AfterOpen);
    dispatch(Event::AfterScroll);
}

void DataSet::close()
{
    if (!isActive())
        return;
    // Runs before anything changes, so a handler that throws keeps the set open. Afterwards a
    // pending edit and unwritten changes are dropped with the rows, not posted.
    dispatch(Event::BeforeClose);
    // Asked once and remembered, so that dataAboutToBeReset() and dataReset() are sent as a pair
    // or not at all. While controls are disabled the call also records that the views need a
    // refresh.
    const bool n = notify();
    if (n)
        emit dataAboutToBeReset();
    resetRows();
    m_state = State::Inactive;
    if (n)
        emit dataReset();
    emit stateChanged(m_state);
    emitCurrent();
}

// ---- fields ----------------------------------------------------------------------

QStringList DataSet::fieldNames() const
{
    QStringList out;
    out.reserve(int(m_fields.size()));
    for (const DataFieldDef &d : m_fields)
        out << d.name;
    return out;
}

int DataSet::fieldIndex(const QString &name) const
{
    // An exact spelling is found by hash and wins over one differing in case: with fields "Id" and
    // "ID", each name finds its own. Other spellings fall to the scan, which returns the first
    // match in column order.
    const auto it = m_fieldIndex.constFind(name);
    if (it != m_fieldIndex.cend())
        return *it;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (QString::compare(m_fields[size_t(i)].name, name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

DataField DataSet::field(const QString &name)
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(name));
    return DataField(this, f);
}

DataField DataSet::field(int index)
{
    requireField(index);
    return DataField(this, index);
}

void DataSet::setFieldDef(int index, const DataFieldDef &def)
{
    requireField(index);
    DataFieldDef &d = m_fields[size_t(index)];
    // The stored values were converted to the field's type and look-ups depend on its name, so
    // neither may change here. A name differing in case only is accepted, but the stored spelling
    // stays.
    if (QString::compare(d.name, def.name, Qt::CaseInsensitive) != 0 || d.type != def.type)
        throw DataSetError(tr("不能改变字段“%1”的名称或类型").arg(d.name));
    d.displayLabel = def.displayLabel;
    d.visible = def.visible;
    d.readOnly = def.readOnly;
    d.required = def.required;
    d.size = def.size;
    if (notify())
        emit fieldsChanged();
}

// ---- values ----------------------------------------------------------------------

QVariant DataSet::value(int field) const
{
    // The field is checked even without a current row, so a wrong index throws on an empty set
    // too, while a valid one reads as null.
    requireField(field);
    if (m_cur < 0)
        return QVariant();
    return currentCells()[field];
}

QVariant DataSet::value(const QString &field) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    return value(f);
}

void DataSet::setValue(const QString &field, const QVariant &v)
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    setValueImpl(f, v);
}

void DataSet::setValue(int field, const QVariant &v)
{
    requireField(field);
    setValueImpl(field, v);
}

// The one path for writes to the current row. The readOnly flag is not consulted, so code can
// write such fields.
void DataSet::setValueImpl(int f, const QVariant &v)
{
    requireActive();
    QVariant nv;
    // Converted before edit(), so a refused value neither starts an edit nor changes the row.
    if (!datavalue::convert(v, m_fields[size_t(f)].type, nv))
        throw DataSetError(tr("“%1”不是字段“%2”的有效值").arg(datavalue::toText(v), m_fields[size_t(f)].label()));
    if (m_state == State::Browse)
        edit();
    // The cell is looked up only after edit(), which on an empty set appends the row that m_cur
    // then points to.
    currentCells()[f] = std::move(nv);
    // Set on every write, even when the new value equals the old one.
    m_modified = true;
    if (notify())
        emit valueChanged(m_cur, f);
    // Last, so the handler reads the new value and attached models have already been told. It may
    // write other fields, which come back through this method.
    fireFieldChange(f);
}

QVariant DataSet::originalValue(const QString &field) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    if (m_cur < 0)
        return QVariant();
    // A logged original comes first, because it holds the value as read, whereas the edit backup
    // serves a row that has no original yet. With neither, the current value is the answer.
    const Row &r = currentRowConst();
    if (!r.original.isEmpty())
        return r.original.at(f);
    if (m_state == State::Edit && !m_editBackup.isEmpty())
        return m_editBackup.at(f);
    return currentCells()[f];
}

QVariant DataSet::valueAt(int row, int field) const
{
    // A row out of range reads as null, but a wrong field on a valid row throws. The row is tested
    // first, so a bad row hides a bad field.
    if (row < 0 || row >= recordCount())
        return QVariant();
    requireField(field);
    return cells(m_view[size_t(row)])[field];
}

RowRef DataSet::rowRef(int row) const
{
    // Throws where valueAt() gives null, because a RowRef has no empty state. The result names the
    // stored row, so it keeps to that row when the visible order changes.
    if (row < 0 || row >= recordCount())
        throw DataSetError(tr("行号%1超出范围").arg(row + 1));
    return RowRef(this, m_view[size_t(row)]);
}

} // namespace tolvex
