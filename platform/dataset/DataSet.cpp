#include "platform/dataset/DataSet.h"

#include "platform/dataset/DataSetFilter.h"
#include "platform/db/Connection.h"

#include <QDataStream>
#include <QFile>
#include <QMetaMethod>
#include <QSaveFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

namespace tolvex {

namespace {

constexpr quint32 kFileMagic = 0x544C5844; // "TLXD"
constexpr quint16 kFileVersion = 1;

int sizeFromDeclared(const QString &decl)
{
    const int open = decl.indexOf(QLatin1Char('('));
    if (open < 0)
        return 0;
    const int close = decl.indexOf(QLatin1Char(')'), open);
    const QString inner = decl.mid(open + 1, (close < 0 ? decl.size() : close) - open - 1);
    return inner.section(QLatin1Char(','), 0, 0).trimmed().toInt();
}

// Places of a declared NUMERIC(p,s) / DECIMAL(p,s); the type's four when
// none are given.
int scaleFromDeclared(const QString &decl)
{
    const int open = decl.indexOf(QLatin1Char('('));
    const int comma = decl.indexOf(QLatin1Char(','), open);
    if (open < 0 || comma < 0)
        return Decimal::Places;
    bool ok = false;
    const int s = decl.mid(comma + 1, decl.indexOf(QLatin1Char(')'), comma) - comma - 1).trimmed().toInt(&ok);
    return ok && s >= 0 ? std::min(s, int(Decimal::Places)) : Decimal::Places;
}

// Field type from a declared column type (the embedded server reports these).
DataFieldType typeFromDeclared(const QString &decl)
{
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
    if (!isValid())
        throw DataSetError(DataSet::tr("字段无效"));
    return m_set->fieldDef(m_index);
}

QVariant DataField::value() const
{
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

int DataField::asInt() const
{
    return int(asInt64());
}

qint64 DataField::asInt64() const
{
    QVariant out;
    if (!datavalue::convert(value(), DataFieldType::LargeInt, out) || out.isNull())
        return 0;
    return out.toLongLong();
}

Decimal DataField::asDecimal() const
{
    QVariant out;
    if (!datavalue::convert(value(), DataFieldType::Decimal, out) || out.isNull())
        return Decimal();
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
    if (index < 0 || index >= fieldCount())
        throw DataSetError(tr("数据集中没有第%1个字段").arg(index + 1));
}

void DataSet::requireCurrent() const
{
    requireActive();
    if (m_cur < 0)
        throw DataSetError(tr("数据集是空的"));
}

void DataSet::setupFields(std::vector<DataFieldDef> defs)
{
    m_fields = std::move(defs);
    m_fieldIndex.clear();
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (!m_fieldIndex.contains(m_fields[size_t(i)].name))
            m_fieldIndex.insert(m_fields[size_t(i)].name, i);
    }
    resolveFieldHandlers();
}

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
    const qsizetype n = qMin<qsizetype>(values.size(), qsizetype(m_fields.size()));
    for (qsizetype f = 0; f < n; ++f)
        target[f] = values.at(f);
}

bool DataSet::rowEquals(int storageRow, const QList<QVariant> &values) const
{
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

void DataSet::resetRows()
{
    m_rows.clear();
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

    explicit ColumnPlan(int n)
        : defs(size_t(n)), places(size_t(n), -1), inferred(size_t(n), 0) {}
    bool anyInferred() const { return std::find(inferred.begin(), inferred.end(), 1) != inferred.end(); }

    // An embedded column by its declared type (nullptr: an expression).
    void declare(int i, const char *decl)
    {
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
    close();
    // The embedded server's rows are read straight from its statement.
    if (const std::unique_ptr<EmbeddedRows> rows = conn.execEmbedded(sql, params); rows && openFrom(*rows))
        return;

    QSqlQuery q = conn.exec(sql, params);
    const QSqlRecord rec = q.record();
    const int n = rec.count();

    sqlite3_stmt *stmt = nullptr;
    if (!conn.isPostgres() && q.result()) {
        const QVariant h = q.result()->handle();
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
        if (d.type == DataFieldType::Unknown && !plan.inferred[size_t(i)])
            d.type = typeFromMeta(f.metaType().id());
    }
    const bool anyInferred = plan.anyInferred();
    setupFields(plan.defs);
    resetRows();

    while (q.next()) {
        plan.store(m_cells.row(m_cells.appendRow()), q);
        m_rows.emplace_back();
    }
    if (anyInferred)
        typeInferredColumns(plan.inferred);
    finishOpen();
}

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
        throw;
    }
    if (plan.anyInferred())
        typeInferredColumns(plan.inferred);
    finishOpen();
    return true;
}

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
        m_fields[size_t(f)].type = type;
        if (type == DataFieldType::Unknown)
            continue;
        for (int r = 0; r < rows; ++r) {
            QVariant &v = m_cells.row(r)[f];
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
    if (fieldIndex(def.name) >= 0)
        throw DataSetError(tr("字段“%1”重复").arg(def.name));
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
    setupFields({});
}

void DataSet::createDataSet()
{
    if (isActive())
        close();
    if (m_fields.empty())
        throw DataSetError(tr("数据集没有字段"));
    resetRows();
    finishOpen();
}

void DataSet::finishOpen()
{
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_state = State::Browse;
    try {
        bindFilter();
    } catch (...) {
        // A filter text that does not fit the new fields is dropped rather
        // than leaving the set half open.
        m_filterExpr.reset();
        m_filterText.clear();
        m_filtered = false;
        rebuildView(false);
        emit stateChanged(m_state);
        throw;
    }
    rebuildView(false);
    emit stateChanged(m_state);
    dispatch(Event::AfterOpen);
    dispatch(Event::AfterScroll);
}

void DataSet::close()
{
    if (!isActive())
        return;
    dispatch(Event::BeforeClose);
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

void DataSet::setValueImpl(int f, const QVariant &v)
{
    requireActive();
    QVariant nv;
    if (!datavalue::convert(v, m_fields[size_t(f)].type, nv))
        throw DataSetError(tr("“%1”不是字段“%2”的有效值").arg(datavalue::toText(v), m_fields[size_t(f)].label()));
    if (m_state == State::Browse)
        edit();
    currentCells()[f] = std::move(nv);
    m_modified = true;
    if (notify())
        emit valueChanged(m_cur, f);
    fireFieldChange(f);
}

QVariant DataSet::originalValue(const QString &field) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    if (m_cur < 0)
        return QVariant();
    const Row &r = currentRowConst();
    if (!r.original.isEmpty())
        return r.original.at(f);
    if (m_state == State::Edit && !m_editBackup.isEmpty())
        return m_editBackup.at(f);
    return currentCells()[f];
}

QVariant DataSet::valueAt(int row, int field) const
{
    if (row < 0 || row >= recordCount())
        return QVariant();
    requireField(field);
    return cells(m_view[size_t(row)])[field];
}

RowRef DataSet::rowRef(int row) const
{
    if (row < 0 || row >= recordCount())
        throw DataSetError(tr("行号%1超出范围").arg(row + 1));
    return RowRef(this, m_view[size_t(row)]);
}

// ---- navigation ------------------------------------------------------------------

void DataSet::connectNotify(const QMetaMethod &signal)
{
    Q_UNUSED(signal)
    ++m_connections;
}

void DataSet::disconnectNotify(const QMetaMethod &signal)
{
    // Called with an invalid method when everything is disconnected at once;
    // an over-count only costs a few signals nobody hears.
    if (signal.isValid() && m_connections > 0)
        --m_connections;
}

void DataSet::emitCurrent()
{
    if (m_disableCount > 0) {
        m_currentStale = true;
        return;
    }
    if (m_connections > 0)
        emit currentRowChanged(m_cur);
}

void DataSet::setCurrent(int row)
{
    m_cur = row;
    emitCurrent();
}

void DataSet::scrollTo(int row)
{
    if (row == m_cur)
        return;
    dispatch(Event::BeforeScroll);
    setCurrent(row);
    dispatch(Event::AfterScroll);
}

void DataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::first()
{
    requireActive();
    checkBrowseMode();
    if (m_view.empty()) {
        m_eof = m_bof = true;
        return;
    }
    scrollTo(0);
    m_bof = true;
    m_eof = false;
}

void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    if (m_view.empty()) {
        m_eof = m_bof = true;
        return;
    }
    scrollTo(recordCount() - 1);
    m_eof = true;
    m_bof = false;
}

void DataSet::next()
{
    requireActive();
    checkBrowseMode();
    if (m_cur + 1 < recordCount()) {
        scrollTo(m_cur + 1);
        m_eof = m_bof = false;
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (m_cur > 0) {
        scrollTo(m_cur - 1);
        m_eof = m_bof = false;
    } else {
        m_bof = true;
    }
}

bool DataSet::moveToRow(int row)
{
    requireActive();
    checkBrowseMode();
    if (row < 0 || row >= recordCount())
        return false;
    scrollTo(row);
    m_eof = m_bof = false;
    return true;
}

bool DataSet::moveTo(int recNo)
{
    return moveToRow(recNo - 1);
}

bool DataSet::moveBy(int distance)
{
    requireActive();
    checkBrowseMode();
    if (m_view.empty()) {
        m_eof = m_bof = true;
        return false;
    }
    int target = m_cur + distance;
    m_eof = m_bof = false;
    if (target >= recordCount()) {
        target = recordCount() - 1;
        m_eof = true;
    } else if (target < 0) {
        target = 0;
        m_bof = true;
    }
    const bool moved = target != m_cur;
    scrollTo(target);
    return moved;
}

int DataSet::findRow(int field, const QVariant &value, Qt::CaseSensitivity cs, int fromRow) const
{
    requireField(field);
    const DataFieldDef &d = m_fields[size_t(field)];
    QVariant key;
    if (!datavalue::convert(value, d.type, key))
        return -1;
    const bool isText = key.typeId() == QMetaType::QString;
    const QString text = isText ? key.toString() : QString();
    for (int row = qMax(0, fromRow); row < recordCount(); ++row) {
        const QVariant &v = cells(m_view[size_t(row)])[field];
        if (key.isNull()) {
            if (v.isNull())
                return row;
            continue;
        }
        if (v.isNull())
            continue;
        if (isText && v.typeId() == QMetaType::QString) {
            if (QString::compare(v.toString(), text, cs) == 0)
                return row;
        } else if (datavalue::compare(v, key) == 0) {
            return row;
        }
    }
    return -1;
}

bool DataSet::locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs)
{
    requireActive();
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    checkBrowseMode();
    const int row = findRow(f, value, cs);
    if (row < 0)
        return false;
    scrollTo(row);
    m_eof = m_bof = false;
    return true;
}

// ---- editing ---------------------------------------------------------------------

void DataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (m_connections > 0)
        emit stateChanged(s);
}

void DataSet::append()
{
    newRow(true);
}

void DataSet::insert()
{
    newRow(false);
}

int DataSet::orderPosOf(int storageRow) const
{
    for (int i = int(m_order.size()) - 1; i >= 0; --i) {
        if (m_order[size_t(i)] == storageRow)
            return i;
    }
    return int(m_order.size());
}

void DataSet::newRow(bool atEnd)
{
    requireActive();
    checkBrowseMode();
    dispatch(Event::BeforeInsert);
    dispatch(Event::BeforeScroll);
    int viewPos, orderPos;
    if (atEnd || m_cur < 0) {
        viewPos = recordCount();
        orderPos = int(m_order.size());
    } else {
        viewPos = m_cur;
        orderPos = orderPosOf(m_view[size_t(m_cur)]);
    }
    Row r;
    r.status = RowStatus::Inserted;
    const int s = int(m_rows.size());
    m_rows.push_back(std::move(r));
    m_cells.appendRow();
    const bool n = notify();
    if (n)
        emit rowsAboutToBeInserted(viewPos, viewPos);
    m_order.insert(m_order.begin() + orderPos, s);
    m_view.insert(m_view.begin() + viewPos, s);
    if (n)
        emit rowsInserted(viewPos, viewPos);
    m_editBackup.clear();
    m_modified = false;
    m_eof = m_bof = false;
    setState(State::Insert);
    setCurrent(viewPos);
    try {
        dispatch(Event::NewRecord);
    } catch (...) {
        dropCurrentInserted();
        setState(State::Browse);
        throw;
    }
    // Values set for a new record are defaults: a row nobody touched after
    // them is still dropped when the cursor moves on.
    m_modified = false;
    dispatch(Event::AfterInsert);
    dispatch(Event::AfterScroll);
}

void DataSet::removeFromView(int viewPos)
{
    const bool n = notify();
    if (n)
        emit rowsAboutToBeRemoved(viewPos, viewPos);
    m_view.erase(m_view.begin() + viewPos);
    if (n)
        emit rowsRemoved(viewPos, viewPos);
}

void DataSet::dropCurrentInserted()
{
    const int pos = m_cur;
    const int s = m_view[size_t(pos)];
    removeFromView(pos);
    m_rows[size_t(s)].dead = true;
    clearRowValues(s);
    ++m_deadCount;
    m_modified = false;
    if (m_view.empty()) {
        m_eof = m_bof = true;
        setCurrent(-1);
    } else {
        m_eof = m_bof = false;
        setCurrent(qMin(pos, recordCount() - 1));
    }
}

void DataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_view.empty()) {
        append();
        return;
    }
    dispatch(Event::BeforeEdit);
    m_editBackup = rowValues(m_view[size_t(m_cur)]);
    m_modified = false;
    setState(State::Edit);
    dispatch(Event::AfterEdit);
}

void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    dispatch(Event::BeforePost);
    if (!isEditing())
        return; // the handler posted or cancelled itself
    const int s = m_view[size_t(m_cur)];
    Row &r = m_rows[size_t(s)];
    const QVariant *values = cells(s);
    for (int f = 0; f < fieldCount(); ++f) {
        if (m_fields[size_t(f)].required && values[f].isNull())
            throw DataSetError(tr("字段“%1”必须有值").arg(m_fields[size_t(f)].label()));
    }
    if (m_state == State::Edit) {
        if (r.status == RowStatus::Unchanged) {
            if (!rowEquals(s, m_editBackup)) {
                r.original = m_editBackup;
                r.status = RowStatus::Modified;
            }
        } else if (r.status == RowStatus::Modified && rowEquals(s, r.original)) {
            r.original.clear();
            r.status = RowStatus::Unchanged;
        }
    }
    m_editBackup.clear();
    m_modified = false;
    setState(State::Browse);
    if (hasViewFilter() && !rowVisible(m_view[size_t(m_cur)])) {
        const int pos = m_cur;
        removeFromView(pos);
        if (m_view.empty()) {
            m_eof = m_bof = true;
            setCurrent(-1);
        } else {
            setCurrent(qMin(pos, recordCount() - 1));
        }
    }
    dispatch(Event::AfterPost);
}

void DataSet::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    dispatch(Event::BeforeCancel);
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        dropCurrentInserted();
    } else {
        setRowValues(m_view[size_t(m_cur)], m_editBackup);
        if (notify())
            emit valueChanged(m_cur, -1);
    }
    m_editBackup.clear();
    m_modified = false;
    setState(State::Browse);
    dispatch(Event::AfterCancel);
}

void DataSet::deleteRow()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw DataSetError(tr("数据集是空的，不能删除"));
    dispatch(Event::BeforeDelete);
    dispatch(Event::BeforeScroll);
    if (m_state == State::Edit) {
        setRowValues(m_view[size_t(m_cur)], m_editBackup); // the pending edit goes with the row
        m_editBackup.clear();
        m_modified = false;
        setState(State::Browse);
    }
    const int pos = m_cur;
    const int s = m_view[size_t(pos)];
    Row &r = m_rows[size_t(s)];
    if (r.status == RowStatus::Inserted) {
        r.dead = true;
        clearRowValues(s);
        ++m_deadCount;
    } else {
        if (r.status == RowStatus::Unchanged)
            r.original = rowValues(s);
        r.status = RowStatus::Deleted;
    }
    removeFromView(pos);
    if (m_view.empty()) {
        m_eof = m_bof = true;
        setCurrent(-1);
    } else if (pos < recordCount()) {
        m_eof = m_bof = false;
        setCurrent(pos);
    } else {
        m_eof = true;
        m_bof = false;
        setCurrent(recordCount() - 1);
    }
    dispatch(Event::AfterDelete);
    dispatch(Event::AfterScroll);
}

// ---- events ----------------------------------------------------------------------

DataSet::Handler DataSet::setHandler(Event event, Handler handler)
{
    Handler old = std::move(m_handlers[int(event)]);
    m_handlers[int(event)] = std::move(handler);
    return old;
}

DataSet::Handler DataSet::handler(Event event) const
{
    return m_handlers[int(event)];
}

void DataSet::dispatch(Event e)
{
    const int i = int(e);
    if (!m_handlers[i] || m_running[i] || m_suspended[i] > 0)
        return;
    m_running[i] = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_running[i]};
    const Handler h = m_handlers[i]; // the handler may replace itself
    h(*this);
}

DataSet::FieldHandler DataSet::onFieldChange(const QString &field, FieldHandler handler)
{
    const int f = fieldIndex(field);
    const QString key = (f >= 0 ? m_fields[size_t(f)].name : field).toCaseFolded();
    FieldHandler old = m_fieldHandlerByName.take(key);
    if (handler)
        m_fieldHandlerByName.insert(key, handler);
    if (f >= 0)
        m_fieldHandlers[size_t(f)] = std::move(handler);
    return old;
}

DataSet::FieldHandler DataSet::fieldChangeHandler(const QString &field) const
{
    const int f = fieldIndex(field);
    const QString key = (f >= 0 ? m_fields[size_t(f)].name : field).toCaseFolded();
    return m_fieldHandlerByName.value(key);
}

void DataSet::fireFieldChange(int f)
{
    const size_t i = size_t(f);
    if (m_allFieldsSuspended > 0 || i >= m_fieldHandlers.size() || !m_fieldHandlers[i]
        || m_fieldRunning[i] || m_fieldSuspended[i] > 0)
        return;
    m_fieldRunning[i] = 1;
    const FieldHandler h = m_fieldHandlers[i];
    try {
        h(DataField(this, f));
    } catch (...) {
        if (i < m_fieldRunning.size())
            m_fieldRunning[i] = 0;
        throw;
    }
    if (i < m_fieldRunning.size())
        m_fieldRunning[i] = 0;
}

DataSet::ChangeHandlerSuspender::ChangeHandlerSuspender(DataSet &set, const QStringList &fields)
    : m_set(set), m_all(fields.isEmpty())
{
    if (m_all) {
        ++set.m_allFieldsSuspended;
        return;
    }
    for (const QString &name : fields) {
        const int f = set.fieldIndex(name);
        if (f >= 0) {
            m_fields.push_back(f);
            ++set.m_fieldSuspended[size_t(f)];
        }
    }
}

DataSet::ChangeHandlerSuspender::~ChangeHandlerSuspender()
{
    if (m_all) {
        --m_set.m_allFieldsSuspended;
        return;
    }
    for (int f : m_fields) {
        if (size_t(f) < m_set.m_fieldSuspended.size() && m_set.m_fieldSuspended[size_t(f)] > 0)
            --m_set.m_fieldSuspended[size_t(f)];
    }
}

DataSet::EventSuspender::EventSuspender(DataSet &set, Event event) : m_set(set), m_event(event)
{
    ++set.m_suspended[int(event)];
}

DataSet::EventSuspender::~EventSuspender()
{
    --m_set.m_suspended[int(m_event)];
}

// ---- attached views --------------------------------------------------------------

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    if (m_disableCount <= 0)
        return;
    if (--m_disableCount > 0)
        return;
    if (m_viewsStale) {
        m_viewsStale = false;
        m_currentStale = true;
        emit dataAboutToBeReset();
        emit dataReset();
    }
    if (m_currentStale) {
        m_currentStale = false;
        emit currentRowChanged(m_cur);
    }
}

DataSet::Bookmark DataSet::bookmark() const
{
    Bookmark b;
    if (m_cur >= 0) {
        b.storageRow = m_view[size_t(m_cur)];
        b.generation = m_generation;
    }
    return b;
}

bool DataSet::gotoBookmark(const Bookmark &b)
{
    if (!isActive() || !b.isValid() || b.generation != m_generation)
        return false;
    if (m_cur >= 0 && m_view[size_t(m_cur)] == b.storageRow)
        return true;
    const auto it = std::find(m_view.begin(), m_view.end(), b.storageRow);
    if (it == m_view.end())
        return false;
    return moveToRow(int(it - m_view.begin()));
}

DataSet::PositionKeeper::PositionKeeper(DataSet &set)
    : m_set(set), m_mark(set.bookmark()), m_row(set.row())
{
}

DataSet::PositionKeeper::~PositionKeeper()
{
    try {
        if (!m_set.isActive() || m_set.gotoBookmark(m_mark))
            return;
        if (m_set.recordCount() > 0)
            m_set.moveToRow(qBound(0, m_row, m_set.recordCount() - 1));
    } catch (...) {
        // Restoring a position never throws out of a destructor; a refused
        // post stays in edit state for the caller to see.
    }
}

// ---- filters and sorting ---------------------------------------------------------

bool DataSet::hasViewFilter() const
{
    return (m_filtered && m_filterExpr) || static_cast<bool>(m_predicate);
}

bool DataSet::rowVisible(int storageRow) const
{
    const Row &r = m_rows[size_t(storageRow)];
    if (r.dead || r.status == RowStatus::Deleted)
        return false;
    const RowRef ref(this, storageRow);
    if (m_filtered && m_filterExpr && !m_filterExpr->matches(ref))
        return false;
    if (m_predicate && !m_predicate(ref))
        return false;
    return true;
}

void DataSet::bindFilter()
{
    if (m_filterExpr)
        m_filterExpr->bind(*this);
}

void DataSet::setFilter(const QString &text)
{
    std::shared_ptr<FilterExpression> expr;
    if (!text.trimmed().isEmpty()) {
        expr = FilterExpression::parse(text);
        if (isActive())
            expr->bind(*this);
    }
    if (isActive())
        checkBrowseMode();
    m_filterText = text;
    m_filterExpr = std::move(expr);
    if (isActive() && m_filtered)
        rebuildView(false);
}

void DataSet::setFiltered(bool on)
{
    if (isActive())
        checkBrowseMode();
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isActive())
        rebuildView(false);
}

void DataSet::setFilterPredicate(RowPredicate predicate)
{
    if (isActive())
        checkBrowseMode();
    m_predicate = std::move(predicate);
    if (isActive())
        rebuildView(false);
}

void DataSet::setSort(const QString &text)
{
    QList<SortKey> keys;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString part : parts) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        SortKey k;
        const int space = part.lastIndexOf(QLatin1Char(' '));
        if (space > 0 && !part.endsWith(QLatin1Char(']'))) {
            const QString dir = part.mid(space + 1).toUpper();
            if (dir == QLatin1String("DESC")) {
                k.descending = true;
                part = part.left(space).trimmed();
            } else if (dir == QLatin1String("ASC")) {
                part = part.left(space).trimmed();
            }
        }
        if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
            part = part.mid(1, part.size() - 2).trimmed();
        k.field = part;
        keys << k;
    }
    setSort(keys);
}

void DataSet::setSort(const QList<SortKey> &keys)
{
    if (isActive()) {
        for (const SortKey &k : keys) {
            if (fieldIndex(k.field) < 0)
                throw DataSetError(tr("排序字段“%1”不存在").arg(k.field));
        }
        checkBrowseMode();
    }
    m_sort = keys;
    if (isActive())
        rebuildView(true);
}

QString DataSet::sort() const
{
    QStringList parts;
    for (const SortKey &k : m_sort)
        parts << k.field + (k.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return parts.join(QStringLiteral(", "));
}

namespace {

// The values of one sort field, taken out of the rows once so that the sort
// compares plain numbers and case-folded texts.
struct SortColumn
{
    enum Kind { Number, Real, Text, Other } kind = Other;
    bool descending = false;
    int field = -1;
    std::vector<char> null;
    std::vector<qint64> number;
    std::vector<double> real;
    std::vector<QString> text;

};

SortColumn::Kind sortKind(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return SortColumn::Number;
    case QMetaType::Double:
        return SortColumn::Real;
    case QMetaType::QString:
        return SortColumn::Text;
    default:
        // Decimal amounts compare by their count of ten-thousandths.
        return v.typeId() == qMetaTypeId<Decimal>() ? SortColumn::Number : SortColumn::Other;
    }
}

qint64 sortNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toJulianDay();
    case QMetaType::QDateTime: {
        // Wall-clock order, as the values are local times; no time-zone work per row.
        const QDateTime dt = v.toDateTime();
        return dt.date().toJulianDay() * 86400000 + dt.time().msecsSinceStartOfDay();
    }
    case QMetaType::QTime:
        return v.toTime().msecsSinceStartOfDay();
    default:
        if (v.typeId() == qMetaTypeId<Decimal>())
            return static_cast<const Decimal *>(v.constData())->raw();
        return v.toLongLong();
    }
}

} // namespace

void DataSet::applySort(std::vector<int> &rows) const
{
    std::vector<SortColumn> columns;
    for (const SortKey &k : m_sort) {
        const int f = fieldIndex(k.field);
        if (f < 0)
            continue;
        SortColumn c;
        c.field = f;
        c.descending = k.descending;
        // One kind for the whole column, from its values; mixed columns compare as values.
        bool first = true;
        for (int s : rows) {
            const QVariant &v = cells(s)[f];
            if (v.isNull())
                continue;
            const SortColumn::Kind kind = sortKind(v);
            if (first) {
                c.kind = kind;
                first = false;
            } else if (kind != c.kind) {
                c.kind = SortColumn::Other;
                break;
            }
        }
        const size_t n = rows.size();
        c.null.resize(n);
        switch (c.kind) {
        case SortColumn::Number: c.number.resize(n); break;
        case SortColumn::Real: c.real.resize(n); break;
        case SortColumn::Text: c.text.resize(n); break;
        case SortColumn::Other: break;
        }
        for (size_t i = 0; i < n; ++i) {
            const QVariant &v = cells(rows[i])[f];
            c.null[i] = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull());
            if (c.null[i])
                continue;
            switch (c.kind) {
            case SortColumn::Number: c.number[i] = sortNumber(v); break;
            case SortColumn::Real: c.real[i] = v.toDouble(); break;
            case SortColumn::Text: c.text[i] = v.toString().toCaseFolded(); break;
            case SortColumn::Other: break;
            }
        }
        columns.push_back(std::move(c));
    }
    if (columns.empty())
        return;

    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortColumn &c : columns) {
            int r;
            if (c.null[size_t(a)] || c.null[size_t(b)]) {
                r = c.null[size_t(a)] == c.null[size_t(b)] ? 0 : (c.null[size_t(a)] ? -1 : 1);
            } else {
                switch (c.kind) {
                case SortColumn::Number: {
                    const qint64 x = c.number[size_t(a)], y = c.number[size_t(b)];
                    r = x < y ? -1 : (x > y ? 1 : 0);
                    break;
                }
                case SortColumn::Real: {
                    const double x = c.real[size_t(a)], y = c.real[size_t(b)];
                    r = x < y ? -1 : (x > y ? 1 : 0);
                    break;
                }
                case SortColumn::Text:
                    r = QString::compare(c.text[size_t(a)], c.text[size_t(b)], Qt::CaseSensitive);
                    break;
                default:
                    r = datavalue::compare(cells(rows[size_t(a)])[c.field], cells(rows[size_t(b)])[c.field]);
                    break;
                }
            }
            if (r != 0)
                return c.descending ? r > 0 : r < 0;
        }
        return false;
    });
    std::vector<int> sorted(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = rows[size_t(order[i])];
    rows.swap(sorted);
}

void DataSet::refreshView()
{
    requireActive();
    checkBrowseMode();
    rebuildView(true);
}

void DataSet::rebuildView(bool keepCurrent)
{
    const int keep = keepCurrent && m_cur >= 0 && m_cur < recordCount() ? m_view[size_t(m_cur)] : -1;
    const bool n = notify();
    if (n)
        emit dataAboutToBeReset();
    m_view.clear();
    m_view.reserve(m_order.size());
    const bool filtering = hasViewFilter();
    for (int s : m_order) {
        const Row &r = m_rows[size_t(s)];
        if (r.dead || r.status == RowStatus::Deleted)
            continue;
        if (filtering && !rowVisible(s))
            continue;
        m_view.push_back(s);
    }
    if (!m_sort.isEmpty())
        applySort(m_view);
    int cur = m_view.empty() ? -1 : 0;
    if (keep >= 0) {
        const auto it = std::find(m_view.begin(), m_view.end(), keep);
        if (it != m_view.end())
            cur = int(it - m_view.begin());
    }
    m_cur = cur;
    m_bof = cur <= 0;
    m_eof = m_view.empty();
    if (n)
        emit dataReset();
    emitCurrent();
}

// ---- aggregates ------------------------------------------------------------------

Decimal DataSet::sum(const QString &field) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    __int128 total = 0;
    for (int s : m_view) {
        const QVariant &v = cells(s)[f];
        if (v.isNull())
            continue;
        QVariant d;
        if (datavalue::convert(v, DataFieldType::Decimal, d) && !d.isNull())
            total += static_cast<const Decimal *>(d.constData())->raw();
    }
    if (total > Decimal::MaxRaw || total < -__int128(Decimal::MaxRaw))
        throw DataSetError(tr("字段“%1”的合计超出范围").arg(fieldDef(f).name));
    return Decimal::fromRaw(qint64(total));
}

qint64 DataSet::maxInt(const QString &field, qint64 ifNone) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    bool any = false;
    qint64 best = 0;
    for (int s : m_view) {
        const QVariant &v = cells(s)[f];
        if (v.isNull())
            continue;
        QVariant i;
        if (!datavalue::convert(v, DataFieldType::LargeInt, i) || i.isNull())
            continue;
        const qint64 x = i.toLongLong();
        if (!any || x > best)
            best = x;
        any = true;
    }
    return any ? best : ifNone;
}

// ---- change log ------------------------------------------------------------------

bool DataSet::hasUpdates() const
{
    for (const Row &r : m_rows) {
        if (!r.dead && r.status != RowStatus::Unchanged)
            return true;
    }
    return isEditing() && m_modified;
}

DataSet::RowStatus DataSet::rowStatus() const
{
    if (m_cur < 0)
        return RowStatus::Unchanged;
    return currentRowConst().status;
}

DataSet::RowStatus DataSet::rowStatusAt(int row) const
{
    if (row < 0 || row >= recordCount())
        return RowStatus::Unchanged;
    return m_rows[size_t(m_view[size_t(row)])].status;
}

int DataSet::pendingCount(RowStatus status) const
{
    int n = 0;
    for (const Row &r : m_rows) {
        if (!r.dead && r.status == status)
            ++n;
    }
    return n;
}

void DataSet::compact()
{
    if (m_deadCount == 0)
        return;
    const size_t n = m_fields.size();
    std::vector<int> remap(m_rows.size(), -1);
    std::vector<Row> rows;
    CellStore cellValues;
    cellValues.reset(int(n));
    rows.reserve(m_rows.size() - size_t(m_deadCount));
    for (int s : m_order) {
        if (m_rows[size_t(s)].dead)
            continue;
        remap[size_t(s)] = int(rows.size());
        rows.push_back(std::move(m_rows[size_t(s)]));
        QVariant *values = cells(s);
        QVariant *target = cellValues.row(cellValues.appendRow());
        for (size_t f = 0; f < n; ++f)
            target[f] = std::move(values[f]);
    }
    m_rows.swap(rows);
    m_cells = std::move(cellValues);
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    for (int &v : m_view)
        v = remap[size_t(v)];
    m_deadCount = 0;
    ++m_generation;
}

std::vector<DataSet::PendingRow> DataSet::pendingRows()
{
    requireActive();
    checkBrowseMode();
    std::vector<PendingRow> deleted, modified, inserted;
    for (int s : m_order) {
        const Row &r = m_rows[size_t(s)];
        if (r.dead)
            continue;
        switch (r.status) {
        case RowStatus::Deleted: deleted.push_back({r.status, cells(s), &r.original}); break;
        case RowStatus::Modified: modified.push_back({r.status, cells(s), &r.original}); break;
        case RowStatus::Inserted: inserted.push_back({r.status, cells(s), &r.original}); break;
        case RowStatus::Unchanged: break;
        }
    }
    deleted.insert(deleted.end(), modified.begin(), modified.end());
    deleted.insert(deleted.end(), inserted.begin(), inserted.end());
    return deleted;
}

void DataSet::acceptUpdates()
{
    requireActive();
    bool any = false;
    for (int s : m_order) {
        Row &r = m_rows[size_t(s)];
        if (r.dead)
            continue;
        switch (r.status) {
        case RowStatus::Deleted:
            r.dead = true;
            clearRowValues(s);
            r.original.clear();
            ++m_deadCount;
            any = true;
            break;
        case RowStatus::Modified:
            r.status = RowStatus::Unchanged;
            r.original.clear();
            any = true;
            break;
        case RowStatus::Inserted:
            r.status = RowStatus::Unchanged;
            any = true;
            break;
        case RowStatus::Unchanged:
            break;
        }
    }
    if (any)
        compact();
}

void DataSet::cancelUpdates()
{
    requireActive();
    if (isEditing())
        cancel();
    for (int s : m_order) {
        Row &r = m_rows[size_t(s)];
        if (r.dead)
            continue;
        switch (r.status) {
        case RowStatus::Inserted:
            r.dead = true;
            clearRowValues(s);
            ++m_deadCount;
            break;
        case RowStatus::Modified:
        case RowStatus::Deleted:
            setRowValues(s, r.original);
            r.original.clear();
            r.status = RowStatus::Unchanged;
            break;
        case RowStatus::Unchanged:
            break;
        }
    }
    compact();
    rebuildView(true);
}

// ---- copies ----------------------------------------------------------------------

void DataSet::save(QDataStream &out) const
{
    out.setVersion(QDataStream::Qt_6_0);
    out << kFileMagic << kFileVersion;
    out << qint32(m_fields.size());
    for (const DataFieldDef &d : m_fields) {
        out << d.name << qint32(d.type) << qint32(d.size) << d.displayLabel << d.visible << d.readOnly
            << d.required;
    }
    qint32 count = 0;
    for (int s : m_order) {
        if (!m_rows[size_t(s)].dead)
            ++count;
    }
    out << count;
    for (int s : m_order) {
        const Row &r = m_rows[size_t(s)];
        if (r.dead)
            continue;
        out << qint8(r.status) << rowValues(s) << r.original;
    }
}

void DataSet::load(QDataStream &in)
{
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kFileMagic || version != kFileVersion)
        throw DataSetError(tr("不是有效的数据集文件"));
    qint32 fieldCount = 0;
    in >> fieldCount;
    if (fieldCount < 0 || fieldCount > 100000)
        throw DataSetError(tr("不是有效的数据集文件"));
    std::vector<DataFieldDef> defs(static_cast<size_t>(fieldCount));
    for (DataFieldDef &d : defs) {
        qint32 type = 0, size = 0;
        in >> d.name >> type >> size >> d.displayLabel >> d.visible >> d.readOnly >> d.required;
        if (type < int(DataFieldType::Unknown) || type > int(DataFieldType::Blob))
            throw DataSetError(tr("不是有效的数据集文件"));
        d.type = DataFieldType(type);
        d.size = size;
    }
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        throw DataSetError(tr("不是有效的数据集文件"));
    std::vector<Row> rows;
    CellStore cellValues;
    cellValues.reset(fieldCount);
    rows.reserve(size_t(qMin(count, 1 << 20)));
    for (qint32 i = 0; i < count; ++i) {
        Row r;
        qint8 status = 0;
        QList<QVariant> values;
        in >> status >> values >> r.original;
        if (in.status() != QDataStream::Ok || status < 0 || status > qint8(RowStatus::Deleted)
            || values.size() != fieldCount
            || (!r.original.isEmpty() && r.original.size() != fieldCount))
            throw DataSetError(tr("不是有效的数据集文件"));
        r.status = RowStatus(status);
        if ((r.status == RowStatus::Modified || r.status == RowStatus::Deleted) && r.original.isEmpty())
            r.original = values;
        rows.push_back(std::move(r));
        QVariant *target = cellValues.row(cellValues.appendRow());
        for (qint32 f = 0; f < fieldCount; ++f)
            target[f] = std::move(values[f]);
    }
    close();
    setupFields(std::move(defs));
    resetRows();
    m_rows = std::move(rows);
    m_cells = std::move(cellValues);
    finishOpen();
}

void DataSet::saveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw DataSetError(tr("不能写入文件“%1”：%2").arg(fileName, file.errorString()));
    QDataStream out(&file);
    save(out);
    if (out.status() != QDataStream::Ok || !file.commit())
        throw DataSetError(tr("不能写入文件“%1”：%2").arg(fileName, file.errorString()));
}

void DataSet::loadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DataSetError(tr("不能读取文件“%1”：%2").arg(fileName, file.errorString()));
    QDataStream in(&file);
    try {
        load(in);
    } catch (const DataSetError &) {
        throw DataSetError(tr("文件“%1”不是有效的数据集文件").arg(fileName));
    }
}

void DataSet::copyFrom(const DataSet &other)
{
    if (&other == this)
        return;
    std::vector<Row> rows;
    CellStore cellValues;
    const int width = other.fieldCount();
    cellValues.reset(width);
    rows.reserve(other.m_order.size());
    for (int s : other.m_order) {
        if (other.m_rows[size_t(s)].dead)
            continue;
        rows.push_back(other.m_rows[size_t(s)]);
        const QVariant *values = other.cells(s);
        QVariant *target = cellValues.row(cellValues.appendRow());
        for (int f = 0; f < width; ++f)
            target[f] = values[f];
    }
    std::vector<DataFieldDef> defs = other.m_fields;
    const bool active = other.isActive();
    close();
    setupFields(std::move(defs));
    resetRows();
    if (!active)
        return;
    m_rows = std::move(rows);
    m_cells = std::move(cellValues);
    finishOpen();
}

std::unique_ptr<DataSet> DataSet::clone(QObject *parent) const
{
    auto copy = std::make_unique<DataSet>(parent);
    copy->copyFrom(*this);
    return copy;
}

} // namespace tolvex
