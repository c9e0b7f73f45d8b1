/*
 * Imports rows from a spreadsheet, an Access or SQLite file or a PostgreSQL database into one of
 * the base tables. A source delivers a table as text cells, autoMap pairs its columns with the
 * fields from importFields, and BaseImport::run turns the pairs into one prepared INSERT. Rows are
 * written in blocks, one transaction each, and a block that fails is repeated row by row so that
 * only the bad rows are lost. Numbers made for new names wait in `pending` until their transaction
 * commits and only then enter `lookupCache`.
 */
#include "foundation/admin/BaseImport.h"

#include "foundation/admin/AdminRoutines.h"
#include "foundation/metadata/ModuleColumns.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/session/Session.h"
#include "platform/core/Decimal.h"
#include "platform/core/Error.h"
#include "platform/db/DbError.h"
#include "platform/db/TableInfo.h"
#include "shared/CardRoutines.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <optional>

namespace tolvex {

namespace {

// The context must stay the same as in the QT_TRANSLATE_NOOP entries of kLookups, otherwise their
// captions are not found in the translations.
QString tr(const char *text) { return QCoreApplication::translate("TfrmImportBaseInfo", text); }

// Rows per transaction while nothing fails.
constexpr int kBlockRows = 200;

// A name column mapped by the operator and the number column it fills.
struct NameLookup
{
    const char *target;     // target table
    const char *nameColumn; // mapped column (not a column of the target)
    const char *table;      // look-up table
    const char *lookupName;
    const char *number;     // number column, also the target's column
    const char *code;       // code column of the look-up table (created rows)
    bool create;            // a missing name is created
    const char *caption;    // offered under this caption when the target's list does not show it
};
// A target table may have several entries; JBGoods has two. Brands are the one look-up that is not
// created: an unknown brand leaves BrandNo null, while an unknown type or department gets a new
// row.
const NameLookup kLookups[] = {
    {"JBGoods", "BrandName", "JBBrand", "BrandName", "BrandNo", "BrandCode", false, QT_TRANSLATE_NOOP("TfrmImportBaseInfo", "品牌")},
    {"JBGoods", "GoodsTypeName", "JBGoodsType", "GoodsTypeName", "GoodsTypeNo", "GoodsTypeCode", true,
     QT_TRANSLATE_NOOP("TfrmImportBaseInfo", "商品类别")},
    {"JBSupplier", "SupplierTypeName", "JBSupplierType", "SupplierTypeName", "SupplierTypeNo", "SupplierTypeCode", true,
     QT_TRANSLATE_NOOP("TfrmImportBaseInfo", "供应商类别")},
    {"JBClient", "TypeName", "JBClientType", "TypeName", "TypeNo", "TypeCode", true,
     QT_TRANSLATE_NOOP("TfrmImportBaseInfo", "客户类别")},
    {"JBEmployee", "DepartmentName", "JBDepartMent", "DepartmentName", "DepartmentNo", "DepartmentCode", true,
     QT_TRANSLATE_NOOP("TfrmImportBaseInfo", "部门")},
};

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The key after `key`: the organisation prefix kept, the serial one up.
QString nextKey(const QString &key, int prefixLength)
{
    // With a prefix of 3, "0010009" has the serial "0009" and becomes "0010010". An empty or
    // non-numeric serial gives an empty key, which the caller must treat as a failure.
    const QString serial = key.mid(prefixLength);
    bool ok = false;
    const qint64 n = serial.toLongLong(&ok);
    if (!ok)
        return {};
    // Padding keeps the width of the key. A serial that outgrows it, such as "9999" turning into
    // "10000", gives an empty result instead of a longer key.
    const QString next = QString::number(n + 1).rightJustified(serial.size(), QLatin1Char('0'));
    if (next.size() != serial.size())
        return {};
    return key.left(prefixLength) + next;
}

// The whole text must match one of the formats; the first valid one wins. `ok` is false only when
// neither a format nor a day serial fits, and the result is then an invalid date.
QDateTime parseDateTime(const QString &text, bool *ok)
{
    *ok = true;
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd", "yyyy/MM/dd HH:mm:ss",
                               "yyyy/MM/dd", "yyyy/M/d", "yyyy-M-d", "yyyy.MM.dd"}) {
        const QDateTime d = QDateTime::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    // A spreadsheet's date serial (days since 1899-12-30).
    bool number = false;
    const double serial = text.toDouble(&number);
    // The upper limit keeps the date within the year 9999. A compact text such as "20240115" is
    // above it and is refused, not read as a day count.
    if (number && serial > 0 && serial < 2958466) {
        // The fraction of the serial is the time of day, and adding 0.5 rounds to the nearest
        // millisecond. So 45292.5 becomes 2024-01-01 12:00.
        const qint64 ms = qint64(serial * 86400000.0 + 0.5);
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
    }
    *ok = false;
    return {};
}

} // namespace

// The list is built at the first call and kept, so its captions stay in the language that was
// active then; translations have to be installed before that call.
const QList<ImportTarget> &importTargets()
{
    static const QList<ImportTarget> targets = [] {
        // The arguments follow the member order of ImportTarget. The last two flags steer run():
        // `typeTree` adds ParentNo and AutoCode, `tillCopied` adds a running DownLogNo.
        const auto t = [](const char *caption, const char *dataNo, const char *table, const char *name, const char *key,
                          const char *code, const char *codeCaption, const char *nameCaption, bool typeTree,
                          bool tillCopied) {
            return ImportTarget{tr(caption), QString::fromLatin1(dataNo), QString::fromLatin1(table),
                                QString::fromLatin1(name), QString::fromLatin1(key), QString::fromLatin1(code),
                                tr(codeCaption), tr(nameCaption), typeTree, tillCopied};
        };
        return QList<ImportTarget>{
            t("商品资料", "SQLGoods", "JBGoods", "GoodsName", "GoodsNo", "GoodsCode", "商品代码", "商品名称", false, true),
            t("客户资料", "SQLClient", "JBClient", "ClientName", "ClientNo", "ClientCode", "客户代码", "客户名称", false, false),
            t("供应商资料", "SQLSupplier", "JBSupplier", "SupplierName", "SupplierNo", "SupplierCode", "供应商代码",
              "供应商名称", false, false),
            t("员工资料", "SQLEmployee", "JBEmployee", "EmployeeName", "EmployeeNo", "EmployeeCode", "员工代码", "员工名称",
              false, true),
            t("商品类别资料", "SQLGoodsType", "JBGoodsType", "GoodsTypeName", "GoodsTypeNo", "GoodsTypeCode", "类别代码",
              "类别名称", true, false),
            t("客户类别资料", "SQLClientType", "JBClientType", "TypeName", "TypeNo", "TypeCode", "类别代码", "类别名称", true,
              false),
            t("供应商类别资料", "SQLSupplierType", "JBSupplierType", "SupplierTypeName", "SupplierTypeNo",
              "SupplierTypeCode", "类别代码", "类别名称", true, false),
            t("会员资料", "SQLCards", "QTCards", "HolderNAme", "CardNo", "CardsCode", "卡号", "姓名", false, true),
        };
    }();
    return targets;
}

// Returns the fields offered as import destinations, in the order of the module's column list.
// Some may not be columns of the target table, such as BrandName for goods; run() turns those into
// number columns.
QList<ImportField> importFields(Connection &conn, const ImportTarget &target)
{
    QList<ImportField> out;
    for (const SqlFieldRow &r : OpenModuleFields(conn, target.dataNo)) {
        // The client's own visibility setting wins when it is present; the general flag counts
        // only when there is none. The caption is chosen the same way, with the client's name
        // before the standard one.
        const bool visible = r.clientVisibleFlag.value_or(r.visibleFlag);
        if (!visible || r.sqFieldName.isEmpty())
            continue;
        out.append({r.sqFieldName, r.cClientName.isEmpty() ? r.sqCFieldName : r.cClientName});
    }
    // The two columns every import needs are offered under their own captions
    // when the metadata does not show them.
    const auto ensure = [&](const QString &column, const QString &caption, int at) {
        for (const ImportField &f : out)
            if (sameName(f.column, column))
                return;
        // The position is capped at the list's length, so that inserting at 1 also works on a
        // shorter list. With both columns hidden, the code comes first and the name second.
        out.insert(qMin(at, int(out.size())), {column, caption});
    };
    ensure(target.codeColumn, target.codeCaption, 0);
    ensure(target.nameColumn, target.nameCaption, 1);
    // So are the names looked up as numbers (the brand is not in the goods
    // list, for one), after the list's columns.
    for (const NameLookup &l : kLookups)
        if (sameName(target.table, QString::fromLatin1(l.target)))
            ensure(QString::fromLatin1(l.nameColumn), tr(l.caption), int(out.size()));
    return out;
}

// Returns one mapping per source column, in source order. Only the source title is trimmed, and
// the comparison is exact, letter case included. A column without a match keeps an empty target,
// which run() passes over.
QList<ImportMapping> autoMap(const QStringList &sourceColumns, const QList<ImportField> &fields)
{
    QList<ImportMapping> out;
    for (const QString &s : sourceColumns) {
        ImportMapping m{s, {}};
        for (const ImportField &f : fields) {
            if (f.caption == s.trimmed()) {
                m.target = f.column;
                break;
            }
        }
        out << m;
    }
    return out;
}

// ---------------------------------------------------------------------------
// The import

struct BaseImport::Impl
{
    // Held by reference, so the connection must outlive the BaseImport object. The target is a
    // copy.
    Connection &conn;
    ImportTarget target;
    QList<ColumnInfo> columns;                           // of the target table
    // Holds only numbers that are known to be in the database: found by a query, or created in a
    // transaction that has committed. It is kept between blocks to save a query per row.
    QHash<QString, QHash<QString, QString>> lookupCache; // look-up table -> name -> number
    // Numbers whose rows are not committed yet. They are moved to lookupCache after the commit and
    // dropped after a failure, because a number from an undone transaction would point at a row
    // that does not exist.
    QHash<QString, QHash<QString, QString>> pending;     // made in the open block

    Impl(Connection &c, const ImportTarget &t) : conn(c), target(t) {}

    // Finds a column regardless of letter case and returns it with the spelling the database uses.
    // Empty until run() has filled `columns`.
    std::optional<ColumnInfo> column(const QString &name) const
    {
        for (const ColumnInfo &c : columns)
            if (sameName(c.name, name))
                return c;
        return std::nullopt;
    }

    // The number of a name, made when the look-up creates missing names.
    QVariant number(const NameLookup &l, const QString &name)
    {
        const QString key = QString::fromLatin1(l.table);
        if (name.isEmpty())
            return QVariant(QMetaType(QMetaType::QString));
        if (auto it = lookupCache[key].constFind(name); it != lookupCache[key].cend())
            return *it;
        // Without this step a second row with the same new name would depend on the query alone to
        // find the number made earlier in the block.
        if (auto it = pending[key].constFind(name); it != pending[key].cend())
            return *it;
        QString no = LookupFieldValue(conn, key, QString::fromLatin1(l.lookupName), QString::fromLatin1(l.number), name);
        if (no.isEmpty() && l.create) {
            no = GetNewTableNo(conn, key, QString::fromLatin1(l.number), 4);
            if (no.isEmpty())
                throw DbError(tr("表序号已用完"));
            // The new number also serves as code and AutoCode, and ParentNo '0' puts the entry at
            // the top level. The operator's file supplies nothing but the name.
            conn.exec(QStringLiteral("INSERT INTO %1 (%2, %3, AutoCode, %4, ParentNo) VALUES (:no, :no, :no, :name, '0')")
                          .arg(key, QString::fromLatin1(l.number), QString::fromLatin1(l.code),
                               QString::fromLatin1(l.lookupName)),
                      {{QStringLiteral("no"), no}, {QStringLiteral("name"), name}});
            pending[key].insert(name, no);
            return no;
        }
        if (no.isEmpty())
            return QVariant(QMetaType(QMetaType::QString));
        lookupCache[key].insert(name, no);
        return no;
    }

    // The captions the operator knows the target's columns by.
    QHash<QString, QString> captions;

    // Falls back to the column name when no caption is known, so an error message can still tell
    // which column it means.
    QString captionOf(const QString &column) const
    {
        for (auto it = captions.cbegin(); it != captions.cend(); ++it)
            if (sameName(it.key(), column) && !it.value().isEmpty())
                return it.value();
        return column;
    }

    // A text turned into the column's value; throws Error naming the
    // column's caption and the value.
    QVariant convert(const ColumnInfo &c, const QString &raw) const
    {
        // Trimming serves the tests and the parsing. An ordinary text value is returned as it
        // came, with its outer spaces, but one made of blanks alone becomes null.
        const QString text = raw.trimmed();
        const auto bad = [&] {
            return Error(ErrorKind::Validation, tr("字段“%1”的值“%2”无效").arg(captionOf(c.name), raw));
        };
        // Empty amounts are stored as 0, unlike the other types, where empty means null. Commas
        // are removed as thousands separators, so "1,234.50" is read as 1234.50.
        if (c.type == QLatin1String("numeric") || c.type == QLatin1String("real")) {
            if (text.isEmpty())
                return Decimal(0).toVariant();
            const std::optional<Decimal> d = Decimal::parse(QString(text).remove(QLatin1Char(',')));
            if (!d)
                throw bad();
            return d->toVariant();
        }
        if (text.isEmpty())
            return QVariant(QMetaType(QMetaType::QString));
        if (c.type == QLatin1String("integer") || c.type == QLatin1String("bigint")) {
            bool ok = false;
            qint64 v = text.toLongLong(&ok);
            if (!ok) {
                // "1.0" from a spreadsheet's number cell.
                const std::optional<Decimal> d = Decimal::parse(text);
                // A value with a real fraction is refused, not rounded: "1.5" differs from its
                // rounded value, while "3.0" does not.
                if (!d || d->round(0) != *d)
                    throw bad();
                // raw() counts ten-thousandths, so "3.0" has the raw value 30000 and gives 3.
                v = d->raw() / 10000;
            }
            return v;
        }
        if (c.type == QLatin1String("date") || c.type == QLatin1String("datetime")) {
            bool ok = false;
            const QDateTime d = parseDateTime(text, &ok);
            if (!ok)
                throw bad();
            return d;
        }
        return raw;
    }
};

BaseImport::BaseImport(Connection &conn, const ImportTarget &target) : d(std::make_unique<Impl>(conn, target)) {}

// Defined here because Impl is complete only in this file, which its deletion requires.
BaseImport::~BaseImport() = default;

// Works in three stages: check the mapping, build the column list and its INSERT, then write the
// rows. A refused mapping returns before `started` is set and before anything is written. A
// refused row does not end the import; it is counted and reported with its reason.
ImportResult BaseImport::run(const SheetTable &source, const QList<ImportMapping> &mapping)
{
    ImportResult result;
    const ImportTarget &t = d->target;
    // Usable pairs in grid order.
    QList<QPair<int, QString>> pairs; // source column index, target column
    for (const ImportMapping &m : mapping) {
        if (m.source.isEmpty() || m.target.isEmpty())
            continue;
        // Pairs whose source column is not in this table are dropped. If no pair is left, the
        // result comes back without any lines.
        const int at = source.column(m.source);
        if (at >= 0)
            pairs.append({at, m.target});
    }
    if (pairs.isEmpty())
        return result;

    result.lines << tr("------------系统开始检查数据--------------");
    // Gives the source index of the first pair aimed at that column, or -1. Letter case is
    // ignored.
    const auto mapped = [&](const QString &column) {
        for (const auto &p : pairs)
            if (sameName(p.second, column))
                return p.first;
        return -1;
    };
    // Code and name must both be mapped. The check stops at the first one missing, so the refusal
    // names a single field.
    for (const auto &[column, caption] : {std::pair{t.codeColumn, t.codeCaption}, std::pair{t.nameColumn, t.nameCaption}}) {
        if (mapped(column) < 0) {
            result.refusal = tr("导入初始化失败！原因：在目的字段中没有") + caption + tr("字段。");
            result.lines << result.refusal;
            return result;
        }
    }
    result.lines << tr("------------检查数据完毕！--------------");
    // Must come before the slots are built, since column() searches this list and convert() needs
    // the types in it.
    d->columns = describeTable(d->conn, t.table);

    // The insert: mapped columns the table has, the numbers of mapped names,
    // the stamps, last the key.
    struct Slot
    {
        QString column;
        int source = -1;                 // a source value
        const NameLookup *lookup = nullptr;
        enum Kind { Value, Number, DownLog, Parent, AutoCode, Key, Default } kind = Value;
        QVariant fixed;                  // Default: used where the value is empty
    };
    // The order of this list is the order of the column names, of the question marks and of the
    // bound values. Changing it after the INSERT text is built would put values into the wrong
    // columns.
    QList<Slot> cols;
    d->captions.clear();
    for (const ImportField &f : importFields(d->conn, t))
        d->captions.insert(f.column, f.caption);
    const auto has = [&](const QString &column) {
        for (const Slot &s : cols)
            if (sameName(s.column, column))
                return true;
        return false;
    };
    // Only real columns of the table get through, and each just once: if two source columns aim at
    // the same one, the first pair wins. The key and DownLogNo are left out because the import
    // assigns them itself.
    for (const auto &p : pairs) {
        const auto c = d->column(p.second);
        if (c && !has(c->name) && !sameName(c->name, t.keyColumn) && !sameName(c->name, QLatin1String("DownLogNo")))
            cols.append({c->name, p.first, nullptr, Slot::Value, {}});
    }
    for (const NameLookup &l : kLookups) {
        if (QString::fromLatin1(l.target) != t.table)
            continue;
        const int at = mapped(QString::fromLatin1(l.nameColumn));
        if (at < 0)
            continue;
        const QString number = QString::fromLatin1(l.number);
        // A number column mapped directly gives way to the name look-up, since a column may stand
        // only once in the INSERT. The `i--` makes the loop look at the entry that moved into the
        // freed place.
        for (int i = 0; i < cols.size(); ++i)
            if (sameName(cols[i].column, number))
                cols.removeAt(i--);
        cols.append({number, at, &l, Slot::Number, {}});
    }
    if (t.tillCopied && d->column(QStringLiteral("DownLogNo")))
        cols.append({QStringLiteral("DownLogNo"), -1, nullptr, Slot::DownLog, {}});
    // Runs after the mapped columns are collected. A mapped column becomes a Default slot but
    // keeps its source index, so that its cells still count; an unmapped one is added and gets the
    // default in each row.
    if (t.table == QLatin1String("QTCards")) {
        // Cards get their defaults where the source leaves them empty.
        const auto def = [&](const char *column, const QVariant &value) {
            const QString c = QString::fromLatin1(column);
            for (Slot &s : cols) {
                if (sameName(s.column, c)) {
                    s.kind = Slot::Default;
                    s.fixed = value;
                    return;
                }
            }
            cols.append({c, -1, nullptr, Slot::Default, value});
        };
        // The kind and mode are stored as their Chinese texts in either edition.
        def("CardType", cardtext::MemberCard);
        def("SalesType", cardtext::FixedDiscount);
        def("Discount", Decimal(100).toVariant());
    }
    // A mapped ParentNo is kept, otherwise the type goes to the top level with "0". A mapped
    // AutoCode is replaced, because the row's key is stored there.
    if (t.typeTree) {
        if (!has(QStringLiteral("ParentNo")))
            cols.append({QStringLiteral("ParentNo"), -1, nullptr, Slot::Parent, {}});
        for (int i = 0; i < cols.size(); ++i)
            if (sameName(cols[i].column, QLatin1String("AutoCode")))
                cols.removeAt(i--);
        cols.append({QStringLiteral("AutoCode"), -1, nullptr, Slot::AutoCode, {}});
    }
    cols.append({t.keyColumn, -1, nullptr, Slot::Key, {}});

    QStringList names, marks;
    for (const Slot &s : cols) {
        // Names cannot be bound as parameters and go into the SQL text itself, hence the check on
        // each one.
        names << checkedIdentifier(s.column);
        marks << QStringLiteral("?");
    }
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(checkedIdentifier(t.table), names.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", ")));
    // Cannot be -1 here, as an unmapped name column has already led to a refusal. It is used only
    // to name the row in the report lines.
    const int nameAt = mapped(t.nameColumn);
    // Length of the organisation number at the front of a key. nextKey() leaves that many
    // characters alone and counts only the rest.
    const int prefix = session().strOrgDptNo.size();

    result.lines.clear();
    result.lines << tr("--------------系统开始导入数据------------");
    result.started = true;

    // Rows whose mapped cells are all empty are skipped.
    QList<int> rows;
    // `rows` holds indexes into source.rows. Cells in unmapped columns do not count, so a row with
    // text only there is skipped as well, and cells beyond the end of a short row count as empty.
    for (int r = 0; r < source.rows.size(); ++r) {
        bool any = false;
        for (const auto &p : pairs) {
            if (p.first < source.rows[r].size() && !source.rows[r][p.first].trimmed().isEmpty()) {
                any = true;
                break;
            }
        }
        if (any)
            rows << r;
        else
            ++result.skipped;
    }

    // The values of one row; `key` and `downLog` are the row's stamps.
    const auto values = [&](const QStringList &cells, const QString &key, qint64 downLog) {
        QVariantList v;
        for (const Slot &s : cols) {
            // A short row or a slot without a source column gives an empty text, so the kinds
            // below need no bounds check of their own.
            const QString cell = s.source >= 0 && s.source < cells.size() ? cells[s.source] : QString();
            switch (s.kind) {
            case Slot::Value:
                // The look-up cannot fail: a Value slot is created only for a column that column()
                // has found. The same holds for Default slots with a source, which started as
                // Value slots.
                v << d->convert(*d->column(s.column), cell);
                break;
            case Slot::Number:
                v << d->number(*s.lookup, cell.trimmed());
                break;
            case Slot::DownLog:
                v << downLog;
                break;
            case Slot::Parent:
                v << QStringLiteral("0");
                break;
            case Slot::AutoCode:
            case Slot::Key:
                v << key;
                break;
            case Slot::Default: {
                QVariant value = s.source >= 0 ? d->convert(*d->column(s.column), cell) : QVariant();
                // An empty numeric cell arrives here as 0, so a zero must count as empty for
                // Discount: both a blank and a "0" become 100. The type comparison limits the zero
                // test to numeric defaults and keeps the text defaults out of it.
                const bool empty = value.isNull() || value.toString().trimmed().isEmpty()
                                   || (s.fixed.metaType() == Decimal(0).toVariant().metaType()
                                       && Decimal::fromVariant(value).isZero());
                v << (empty ? s.fixed : value);
                break;
            }
            }
        }
        return v;
    };
    const auto nameOf = [&](int r) {
        const QStringList &cells = source.rows[r];
        return nameAt < cells.size() ? cells[nameAt].trimmed() : QString();
    };
    // To be called only after the commit, as it reports the row as added.
    const auto ok = [&](int r) {
        ++result.added;
        result.lines << QStringLiteral("【") + nameOf(r) + tr("】导入成功！");
    };
    const auto failed = [&](int r, const QString &reason) {
        ++result.failed;
        result.lines << QStringLiteral("【") + nameOf(r) + tr("】导入失败！") + QStringLiteral("\n  ") + tr("    原因：")
                            + reason;
    };
    // Takes a fresh key and the next DownLogNo from the table's present contents. It runs inside
    // the transaction that uses them, and an empty key means the numbers are used up. For tables
    // without till copies downLog is 0 and is not stored.
    const auto stamps = [&](QString &key, qint64 &downLog) {
        key = GetNewTableNo(d->conn, t.table, t.keyColumn, t.keyWidth());
        if (key.isEmpty())
            throw DbError(tr("表序号已用完"));
        downLog = t.tillCopied ? GetMaxFieldValue(d->conn, t.table, QStringLiteral("DownLogNo")) + 1 : 0;
    };

    // Prepared once and used for every row of all blocks; each row binds all positions anew.
    QSqlQuery insert = d->conn.prepare(insertSql);
    // With 450 rows the blocks are 0-199, 200-399 and 400-449. Larger blocks mean fewer commits
    // but more rows to repeat after a failure.
    for (int start = 0; start < rows.size(); start += kBlockRows) {
        const int end = qMin(int(rows.size()), start + kBlockRows);
        // A block of rows in one transaction, keys counted on from the first;
        // a block with a refused row is done again row by row.
        bool whole = false;
        try {
            Transaction tx(d->conn);
            QString key;
            qint64 downLog = 0;
            stamps(key, downLog);
            for (int i = start; i < end; ++i) {
                if (i > start) {
                    // Within a block the keys are counted on in memory, which saves a query per
                    // row. The block's first row uses the key from stamps() unchanged.
                    key = nextKey(key, prefix);
                    if (key.isEmpty())
                        throw DbError(tr("表序号已用完"));
                    ++downLog;
                }
                const QVariantList v = values(source.rows[rows[i]], key, downLog);
                // The position in `v` is the position of the question mark. The dialect first
                // turns the value into the form its database driver expects.
                for (int c = 0; c < v.size(); ++c)
                    insert.bindValue(c, d->conn.dialect().toBindValue(v[c]));
                d->conn.execPrepared(insert);
            }
            tx.commit();
            // Set only after the commit, so an error from the commit itself also leads to the
            // row-by-row pass.
            whole = true;
        } catch (const Error &) {
            // The error text is not kept, because the second pass finds the reason for each row.
            // Names created in this block have to be created again there, so their numbers must
            // go.
            d->pending.clear();
        }
        if (whole) {
            // Now that the block is stored, its new numbers are valid for later blocks and may
            // move to the lasting cache.
            for (auto it = d->pending.cbegin(); it != d->pending.cend(); ++it)
                for (auto n = it->cbegin(); n != it->cend(); ++n)
                    d->lookupCache[it.key()].insert(n.key(), n.value());
            d->pending.clear();
            for (int i = start; i < end; ++i)
                ok(rows[i]);
        } else {
            // If one row of 200 is refused, the other 199 are still added. Each row has its own
            // transaction, which also covers a type or department created for it.
            for (int i = start; i < end; ++i) {
                try {
                    Transaction tx(d->conn);
                    QString key;
                    qint64 downLog = 0;
                    // The key is read again for each row, so a refused row leaves no gap in the
                    // numbering.
                    stamps(key, downLog);
                    const QVariantList v = values(source.rows[rows[i]], key, downLog);
                    for (int c = 0; c < v.size(); ++c)
                        insert.bindValue(c, d->conn.dialect().toBindValue(v[c]));
                    d->conn.execPrepared(insert);
                    tx.commit();
                    for (auto it = d->pending.cbegin(); it != d->pending.cend(); ++it)
                        for (auto n = it->cbegin(); n != it->cend(); ++n)
                            d->lookupCache[it.key()].insert(n.key(), n.value());
                    d->pending.clear();
                    ok(rows[i]);
                } catch (const Error &e) {
                    d->pending.clear();
                    // The specific reason is preferred; the general message stands in when there
                    // is none.
                    failed(rows[i], e.reason().isEmpty() ? e.message() : e.reason());
                }
            }
        }
        // Called once per block with the rows handled so far, failed ones included, out of the
        // rows that are not empty.
        if (m_progress)
            m_progress(end, int(rows.size()));
    }
    result.lines << tr("--------------系统开始导入数据完毕！------------");
    return result;
}

// ---------------------------------------------------------------------------
// Sources

namespace {

// Shared by all Access sources and read at each program start, so a change takes effect with the
// next call. Empty means the programs are searched for on the PATH.
QString g_mdbFolder;

// A spreadsheet counts as a source with a single table named after the file. The table name given
// to read() is ignored, and the file is not opened before read(), so a bad file shows up there and
// not on creation.
class SheetSource : public ImportSource
{
public:
    explicit SheetSource(const QString &file) : m_file(file) {}
    QStringList tables() override { return {QFileInfo(m_file).completeBaseName()}; }
    SheetTable read(const QString &) override
    {
        SheetTable t;
        QString error;
        if (!ReadFirstSheet(m_file, t, &error))
            throw Error(ErrorKind::Io, error);
        return t;
    }

private:
    QString m_file;
};

// Reads Access files through the mdbtools programs: one call lists the tables, another exports a
// table as CSV, which then goes through the same reader as spreadsheets. Nothing stays open
// between calls.
class AccessSource : public ImportSource
{
public:
    explicit AccessSource(const QString &file) : m_file(file) {}
    QStringList tables() override
    {
        const QByteArray out = run(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), m_file});
        QStringList names;
        for (const QString &line : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
            const QString n = line.trimmed();
            // MSys tables are Access's own system tables and are not offered for import.
            if (!n.isEmpty() && !n.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
                names << n;
        }
        return names;
    }
    SheetTable read(const QString &table) override
    {
        if (!tables().contains(table))
            throw Error(ErrorKind::Validation, tr("数据表%1不存在").arg(table));
        // The date format is one that parseDateTime() understands, so dates survive the way
        // through CSV text.
        const QByteArray csv = run(QStringLiteral("mdb-export"),
                                   {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), m_file, table});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("table.csv"));
        QFile f(file);
        if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
            throw Error(ErrorKind::Io, tr("临时文件不能写入"));
        // Closing writes out what is still buffered; the reader opens the file by name and could
        // otherwise see only part of it. The folder disappears with `dir` at the end of the
        // method, after the reading is done.
        f.close();
        SheetTable t;
        QString error;
        if (!ReadFirstSheet(file, t, &error))
            throw Error(ErrorKind::Io, error);
        return t;
    }

private:
    QByteArray run(const QString &program, const QStringList &args)
    {
        QString exe = g_mdbFolder.isEmpty() ? QStandardPaths::findExecutable(program)
                                            : QDir(g_mdbFolder).filePath(program);
        if (exe.isEmpty() || !QFileInfo(exe).isExecutable())
            throw Error(ErrorKind::Io, tr("没有找到读取Access文件的程序%1（mdbtools）").arg(program));
        if (!QFileInfo::exists(m_file))
            throw Error(ErrorKind::Io, tr("文件'") + m_file + tr("'并不存在！请检查。"));
        QProcess p;
        // The arguments go to the program as a list without a shell, so spaces in file or table
        // names need no quoting.
        p.start(exe, args);
        // Waits up to two minutes, and the calling thread stands still meanwhile. A program that
        // does not start, runs too long, crashes or returns a code other than 0 ends in the same
        // error, with its error output attached.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            p.kill();
            throw Error(ErrorKind::Io, tr("读取Access文件失败：") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
        }
        return p.readAllStandardOutput();
    }

    QString m_file;
};

QString quotedName(const QString &name)
{
    // Inner quotes are doubled as SQL requires: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

SheetTable readTable(QSqlDatabase &db, const QStringList &offered, const QString &table)
{
    // Only a name from the source's own list is accepted, since it becomes part of the SQL text.
    if (!offered.contains(table))
        throw Error(ErrorKind::Validation, tr("数据表%1不存在").arg(table));
    QSqlQuery q(db);
    // The rows are read once from front to back, so the driver need not keep earlier ones.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + quotedName(table)))
        throw DbError(q.lastError().text());
    SheetTable t;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        t.titles << r.fieldName(i);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = q.value(i);
            // Date-times are written in ISO form and not in the driver's default text. A null
            // becomes an empty string and is treated as an empty cell by the import.
            row << (v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate) : v.toString());
        }
        t.rows << row;
    }
    return t;
}

// Opens the file read-only under a connection name of its own, so several sources can exist side
// by side without replacing each other's connection.
class SqliteSource : public ImportSource
{
public:
    explicit SqliteSource(const QString &file)
        : m_name(QStringLiteral("import-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        if (!QFileInfo::exists(file))
            throw Error(ErrorKind::Io, tr("文件'") + file + tr("'并不存在！请检查。"));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(file);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!m_db.open())
            throw DbError(m_db.lastError().text());
    }
    ~SqliteSource() override
    {
        m_db.close();
        // The member must let go of the connection before removeDatabase(), otherwise Qt reports
        // it as still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QStringList tables() override
    {
        QStringList names;
        // Leaves out SQLite's internal tables and those whose names begin with an underscore.
        // read() checks against the same list, so these cannot be read either.
        for (const QString &n : m_db.tables(QSql::Tables))
            if (!n.startsWith(QLatin1String("sqlite_")) && !n.startsWith(QLatin1String("_")))
                names << n;
        return names;
    }
    SheetTable read(const QString &table) override { return readTable(m_db, tables(), table); }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Connects on creation and throws DbError with the server's reason if that fails, so an existing
// object has been connected. The connection belongs to the source and is separate from the one
// being imported into.
class ServerSource : public ImportSource
{
public:
    explicit ServerSource(const ConnectParams &p)
    {
        if (!m_conn.open(p))
            throw DbError(m_conn.lastError());
    }
    QStringList tables() override { return m_conn.tables(); }
    SheetTable read(const QString &table) override { return readTable(m_conn.db(), tables(), table); }

private:
    Connection m_conn;
};

} // namespace

// Affects Access sources that already exist as well, because they look at the folder only when
// they start a program.
void setMdbToolsFolder(const QString &folder) { g_mdbFolder = folder; }

std::unique_ptr<ImportSource> openSpreadsheetSource(const QString &file) { return std::make_unique<SheetSource>(file); }
std::unique_ptr<ImportSource> openAccessSource(const QString &file) { return std::make_unique<AccessSource>(file); }
std::unique_ptr<ImportSource> openSqliteSource(const QString &file) { return std::make_unique<SqliteSource>(file); }

std::unique_ptr<ImportSource> openPostgresSource(const QString &server, const QString &user, const QString &password,
                                                 const QString &database)
{
    ConnectParams p = serverConnectParams(server, user, password);
    p.database = database;
    return std::make_unique<ServerSource>(p);
}

} // namespace tolvex
