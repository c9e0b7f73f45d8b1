/*
 * Checks, saves, reads and deletes goods with their extra bar codes and components, and moves the
 * extra bar codes to and from spreadsheets. SaveGoods is the centre: in one transaction it locks
 * the GoodsCodes section, tidies the row, runs both conflict checks, saves the row and then
 * rewrites the two child tables under its key. ImportAuxBarCodes takes the same lock, because it
 * too checks codes before inserting them. ValidateGoodsRow is a separate step that SaveGoods does
 * not repeat. LookupSysGoods stands apart and reads reference data from an SQLite file.
 */
#include "masterdata/GoodsRules.h"

#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/DataSetRoutines.h"
#include "masterdata/BaseEditorRules.h"
#include "platform/AppPaths.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/spreadsheet/SpreadsheetReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QUuid>

#include <memory>

namespace tolvex {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("Goods", text); }

// A field missing from the data set reads as empty text, so a required field that was not loaded
// is reported as not filled in.
QString text(const DataSet &ds, const char *field)
{
    const QString f = QString::fromLatin1(field);
    return ds.hasField(f) ? ds.value(f).toString().trimmed() : QString();
}

bool hasValue(const DataSet &ds, const char *field)
{
    const QString f = QString::fromLatin1(field);
    if (!ds.hasField(f) || ds.isNull(f))
        return false;
    return !ds.value(f).toString().trimmed().isEmpty();
}

// Zero counts as not given, so a unit with a content of 0 is refused just like one with no
// content.
bool quantityGiven(const DataSet &ds, const char *field)
{
    if (!hasValue(ds, field))
        return false;
    return !Decimal::fromVariant(ds.value(QString::fromLatin1(field))).isZero();
}

// The form in which codes are compared in memory: "ab1 " and "AB1" are the same code.
QString folded(const QString &code) { return code.trimmed().toCaseFolded(); }

} // namespace

GoodsCheck ValidateGoodsRow(const DataSet &ds)
{
    GoodsCheck c;
    // Fills the shared result and returns a copy. A row that passes every check returns c
    // untouched, so an empty message means accepted.
    auto refuse = [&](const char *message, const char *focus) {
        c.message = tr(message);
        c.focus = QString::fromLatin1(focus);
        return c;
    };
    if (text(ds, "GoodsCode").isEmpty())
        return refuse("商品编号不能为空", "GoodsCode");
    if (text(ds, "GoodsName").isEmpty())
        return refuse("商品名称不能为空", "GoodsName");
    const bool small = hasValue(ds, "SmallUnit");
    const bool big = hasValue(ds, "BigUnit");
    if ((small || big) && !hasValue(ds, "BaseUnit"))
        return refuse("大件或小件单位不为空时，请输入基本单位！", "SmallUnit");
    // Each unit and its content must be given together or not at all. A small unit with content 12
    // passes; content 12 without a unit, or a unit without content, is refused.
    if (small != quantityGiven(ds, "SmallUnitQty") || big != quantityGiven(ds, "BigUnitQty"))
        return refuse("大件或小件单位应与内装数结合使用，请检查是否有空！", "SmallUnit");
    return c;
}

bool IsBarCodeUsed(Connection &conn, const QString &barCode, const QString &goodsNo)
{
    const QString code = barCode.trimmed();
    // Having no bar code is no conflict, so blank text needs no query.
    if (code.isEmpty())
        return false;
    QString main = QStringLiteral("SELECT 1 FROM JBGoods WHERE BarCode = :Code");
    QVariantMap p{{QStringLiteral("Code"), code}};
    // Leaves the goods' own main code out of the test. The query on JBGoodsBarCode below has no
    // such exception, so an extra code the goods already holds counts as used.
    if (!goodsNo.isEmpty()) {
        main += QStringLiteral(" AND GoodsNo <> :Goods");
        p.insert(QStringLiteral("Goods"), goodsNo);
    }
    QVariant v = conn.scalar(main + conn.dialect().limit(1), p);
    if (v.isValid() && !v.isNull())
        return true;
    v = conn.scalar(QStringLiteral("SELECT 1 FROM JBGoodsBarCode WHERE BarCode = :Code") + conn.dialect().limit(1),
                    {{QStringLiteral("Code"), code}});
    return v.isValid() && !v.isNull();
}

QString BarCodeConflict(Connection &conn, const QString &goodsNo, const QString &mainCode,
                        const QList<AuxBarCode> &codes)
{
    // Starts with the main code, so an extra code equal to it is reported as a repetition, as two
    // equal extra codes are.
    QSet<QString> seen;
    if (!mainCode.trimmed().isEmpty())
        seen.insert(folded(mainCode));
    for (const AuxBarCode &c : codes) {
        const QString code = c.barCode.trimmed();
        if (code.isEmpty())
            return tr("条形码不能为空！");
        if (seen.contains(folded(code)))
            return tr("条码 %1 重复").arg(code);
        seen.insert(folded(code));
    }
    // Looks in both tables, since a code may be one goods' main code and another's extra code. The
    // goods' own rows are left out in both, because SaveGoods is about to replace them.
    auto usedByOther = [&](const QString &code) {
        for (const char *table : {"JBGoods", "JBGoodsBarCode"}) {
            QVariantMap p{{QStringLiteral("Code"), code}};
            QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE BarCode = :Code").arg(QString::fromLatin1(table));
            if (!goodsNo.isEmpty()) {
                sql += QStringLiteral(" AND GoodsNo <> :Goods");
                p.insert(QStringLiteral("Goods"), goodsNo);
            }
            const QVariant v = conn.scalar(sql + conn.dialect().limit(1), p);
            if (v.isValid() && !v.isNull())
                return true;
        }
        return false;
    };
    // The database is asked only after the list has proved free of blanks and repetitions.
    if (!mainCode.trimmed().isEmpty() && usedByOther(mainCode.trimmed()))
        return tr("输入的条码已存在！");
    for (const AuxBarCode &c : codes)
        if (usedByOther(c.barCode.trimmed()))
            return tr("条码 %1 已被其他商品使用").arg(c.barCode.trimmed());
    return {};
}

QString ComponentConflict(Connection &conn, const QString &goodsNo, const QList<GoodsComponent> &components)
{
    QSet<QString> seen;
    for (const GoodsComponent &c : components) {
        // Lines where no goods has been chosen yet are passed over here and again when SaveGoods
        // writes the components.
        if (c.cGoodsNo.isEmpty())
            continue;
        if (!goodsNo.isEmpty() && c.cGoodsNo == goodsNo)
            return tr("商品不能是它自己的组成部分");
        if (seen.contains(c.cGoodsNo))
            return tr("商品") + c.goodsName + tr(" 已存在！");
        seen.insert(c.cGoodsNo);
    }
    // A new goods has no key yet, so no stored component can refer to it and no cycle can run
    // through it.
    if (goodsNo.isEmpty())
        return {};
    // Walk down from every component: reaching the goods closes a cycle.
    QSet<QString> visited;
    // The walk starts from the components about to be saved, not from those stored for this goods,
    // because the stored ones will be replaced.
    QList<QString> stack(seen.begin(), seen.end());
    while (!stack.isEmpty()) {
        const QString g = stack.takeLast();
        // A component reached by two ways is expanded once, which also ends the walk if the stored
        // data already holds a loop.
        if (visited.contains(g))
            continue;
        visited.insert(g);
        QSqlQuery q = conn.exec(QStringLiteral("SELECT CGoodsNo FROM JBGoodsCombine WHERE GoodsNo = :G"),
                                {{QStringLiteral("G"), g}});
        while (q.next()) {
            const QString child = q.value(0).toString();
            // If A is to contain B, and B contains C, which contains A, the walk goes from B to C,
            // finds A among C's components and refuses.
            if (child == goodsNo)
                return tr("商品组成不能循环：组成部分又由本商品组成");
            stack << child;
        }
    }
    return {};
}

QString SaveGoods(Connection &conn, DataSet &ds, const GoodsSaveInput &input)
{
    if (!ds.isActive() || ds.isEmpty())
        throw DataSetError(tr("没有要保存的商品"));
    // Keeps the row as it was on entry. Rolling back the database does not undo the changes made
    // to the data set below, so the catch block restores them from here.
    RowBeforeSave before(ds);
    try {
        Transaction tx(conn);
        // Bar codes and components of all goods are checked and written in one section.
        conn.lockSection(QStringLiteral("GoodsCodes"));
        // Empty type, brand and null flags.
        for (const char *f : {"GoodsTypeNo", "BrandNo"}) {
            const QString field = QString::fromLatin1(f);
            if (ds.hasField(field) && !ds.isNull(field) && ds.value(field).toString().trimmed().isEmpty())
                ds.setValue(field, QVariant());
        }
        // Null flags become 0 before saving, so the CombineFlag test further down also reads a
        // definite value.
        for (const char *f : {"StopFlag", "NewFlag", "DiscountFlag", "StoreFlag", "CombineFlag", "SysFlag"}) {
            const QString field = QString::fromLatin1(f);
            if (ds.hasField(field) && ds.isNull(field))
                ds.setValue(field, 0);
        }
        if (ds.hasField(QStringLiteral("BarCode")) && ds.value(QStringLiteral("BarCode")).toString().trimmed().isEmpty()
            && !ds.isNull(QStringLiteral("BarCode")))
            ds.setValue(QStringLiteral("BarCode"), QVariant());
        // For a new record the checks get an empty key, whatever GoodsNo the row holds: no goods
        // is then left out of the bar code test, and the cycle walk is skipped.
        const QString oldKey = input.mode == RecordMode::New ? QString() : ds.value(QStringLiteral("GoodsNo")).toString();
        QString conflict = BarCodeConflict(conn, oldKey, ds.value(QStringLiteral("BarCode")).toString(), input.codes);
        if (conflict.isEmpty())
            conflict = ComponentConflict(conn, oldKey, input.components);
        // Thrown inside the try block, so a refusal takes the same way out as a database failure:
        // nothing is committed and the row is restored.
        if (!conflict.isEmpty())
            throw DbError(conflict);

        const RecordSaveResult r = SaveBaseRecord(conn, ds, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"),
                                                  input.mode);
        // Read again after the save, because oldKey is empty for a new goods and the picture, bar
        // codes and components below need the key of the saved row.
        const QString key = ds.value(QStringLiteral("GoodsNo")).toString();
        Q_UNUSED(r);
        // The picture is written only when the editor changed it, so other saves leave the stored
        // one alone. An empty picture becomes a null of byte-array type, which clears the column.
        if (input.pictureChanged) {
            conn.execUpdate(QStringLiteral("UPDATE JBGoods SET Picture = :Pic WHERE GoodsNo = :G"),
                            {{QStringLiteral("Pic"), input.picture.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>())
                                                                              : QVariant(input.picture)},
                             {QStringLiteral("G"), key}});
        }
        // The codes are replaced as a whole, so those taken off the list disappear.
        // BarCodeConflict has already tested the new list under the same lock.
        conn.execUpdate(QStringLiteral("DELETE FROM JBGoodsBarCode WHERE GoodsNo = :G"), {{QStringLiteral("G"), key}});
        for (const AuxBarCode &c : input.codes)
            conn.exec(QStringLiteral("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES (:G, :B, :U)"),
                      {{QStringLiteral("G"), key}, {QStringLiteral("B"), c.barCode.trimmed()},
                       {QStringLiteral("U"), c.unitType}});
        // Runs whatever CombineFlag says; only the inserts depend on the flag. Clearing the flag
        // and saving therefore empties the component list even if input still holds components.
        conn.execUpdate(QStringLiteral("DELETE FROM JBGoodsCombine WHERE GoodsNo = :G"), {{QStringLiteral("G"), key}});
        // Goods that are no longer made of components lose them.
        if (ds.value(QStringLiteral("CombineFlag")).toInt() != 0) {
            for (const GoodsComponent &c : input.components) {
                if (c.cGoodsNo.isEmpty())
                    continue;
                // Quantity and loss rate are bound as decimal text, which avoids a detour through
                // binary floating point.
                conn.exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) "
                                         "VALUES (:G, :C, :Q, :L)"),
                          {{QStringLiteral("G"), key}, {QStringLiteral("C"), c.cGoodsNo},
                           {QStringLiteral("Q"), c.quantity.toString()}, {QStringLiteral("L"), c.loseRate.toString()}});
            }
        }
        tx.commit();
        return key;
    } catch (...) {
        // The transaction object belongs to the try block, so it is already destroyed when the row
        // is put back. The error then goes on to the caller.
        before.restore();
        throw;
    }
}

QList<AuxBarCode> ReadAuxBarCodes(Connection &conn, const QString &goodsNo)
{
    QList<AuxBarCode> out;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT BarCode, UnitType FROM JBGoodsBarCode WHERE GoodsNo = :G "
                                           "ORDER BY BarCode"),
                            {{QStringLiteral("G"), goodsNo}});
    while (q.next())
        out << AuxBarCode{q.value(0).toString(), q.value(1).toInt()};
    return out;
}

QList<GoodsComponent> ReadComponents(Connection &conn, const QString &goodsNo)
{
    QList<GoodsComponent> out;
    // The left join keeps a component whose goods row is gone; it comes back with its key and
    // quantities but an empty code and name.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT c.CGoodsNo, c.Quantity, c.LoseRate, g.GoodsCode, g.GoodsName, "
                                           "g.Model, g.BaseUnit FROM JBGoodsCombine c "
                                           "LEFT JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo WHERE c.GoodsNo = :G "
                                           "ORDER BY g.GoodsCode"),
                            {{QStringLiteral("G"), goodsNo}});
    while (q.next()) {
        GoodsComponent c;
        c.cGoodsNo = q.value(0).toString();
        c.quantity = Decimal::fromVariant(q.value(1));
        c.loseRate = Decimal::fromVariant(q.value(2));
        c.goodsCode = q.value(3).toString();
        c.goodsName = q.value(4).toString();
        c.model = q.value(5).toString();
        c.baseUnit = q.value(6).toString();
        out << c;
    }
    return out;
}

// Fills a component line from the chosen goods, with quantity 1 to start from. The loss rate is
// left as it was, and an unknown key returns false with the line untouched.
bool ReadComponentGoods(Connection &conn, const QString &goodsNo, GoodsComponent &line)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT GoodsNo, GoodsCode, GoodsName, Model, BaseUnit FROM JBGoods "
                                           "WHERE GoodsNo = :G"),
                            {{QStringLiteral("G"), goodsNo}});
    if (!q.next())
        return false;
    line.cGoodsNo = q.value(0).toString();
    line.goodsCode = q.value(1).toString();
    line.goodsName = q.value(2).toString();
    line.model = q.value(3).toString();
    line.baseUnit = q.value(4).toString();
    line.quantity = Decimal(1);
    return true;
}

QByteArray ReadPicture(Connection &conn, const QString &goodsNo)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT Picture FROM JBGoods WHERE GoodsNo = :G"),
                                   {{QStringLiteral("G"), goodsNo}});
    // A goods without a picture and a goods that does not exist both give an empty array.
    return v.isNull() ? QByteArray() : v.toByteArray();
}

void OpenGoodsStock(Connection &conn, const QString &goodsNo, DataSet &ds)
{
    // Starts from the stores, so every store gets a row, with null figures where it has no stock
    // record. The goods test has to stay in the ON clause: in a WHERE clause it would drop those
    // stores.
    ds.open(conn,
            QStringLiteral("SELECT s.StoreNo, s.StoreCode, s.StoreName, c.Quantity, c.OccupyQty, c.LoseQty, "
                           "c.CostPrice, c.Amount FROM JBStore s LEFT JOIN CKCurrStore c "
                           "ON c.StoreNo = s.StoreNo AND c.GoodsNo = :G ORDER BY s.StoreCode"),
            {{QStringLiteral("G"), goodsNo.isEmpty() ? QStringLiteral("0") : goodsNo}});
}

GoodsDeleteResult DeleteGoods(Connection &conn, const QString &goodsNo, QString *reason)
{
    const QVariant sys = conn.scalar(QStringLiteral("SELECT SysFlag FROM JBGoods WHERE GoodsNo = :G"),
                                     {{QStringLiteral("G"), goodsNo}});
    // An invalid value means that no row was found. A null flag is still a value, turns into 0 and
    // does not block the delete.
    if (!sys.isValid())
        return GoodsDeleteResult::Missing;
    if (sys.toInt() == 1)
        return GoodsDeleteResult::SystemRow;
    try {
        Transaction tx(conn);
        const QVariantMap p{{QStringLiteral("G"), goodsNo}};
        // The rows that hang on the goods go first and the goods itself last. Lines in which it is
        // a component of other goods are not touched.
        conn.execUpdate(QStringLiteral("DELETE FROM JBGoodsCombine WHERE GoodsNo = :G"), p);
        conn.execUpdate(QStringLiteral("DELETE FROM JBGoodsBarCode WHERE GoodsNo = :G"), p);
        // Clears only stock rows whose quantity is zero or null; a row with stock in it stays.
        conn.execUpdate(QStringLiteral("DELETE FROM CKCurrStore WHERE GoodsNo = :G AND COALESCE(Quantity, 0) = 0"), p);
        const int n = conn.execUpdate(QStringLiteral("DELETE FROM JBGoods WHERE GoodsNo = :G"), p);
        tx.commit();
        // A count of 0 means that the goods vanished between the SysFlag query and this delete.
        return n == 1 ? GoodsDeleteResult::Deleted : GoodsDeleteResult::Missing;
    } catch (const DbError &e) {
        // Every database error in the block is reported as InUse, so the text in reason is what
        // tells the causes apart.
        if (reason)
            *reason = e.reason();
        return GoodsDeleteResult::InUse;
    }
}

bool ExportAuxBarCodes(Connection &conn, const QString &file, QString *error)
{
    DataSet ds;
    try {
        ds.open(conn, QStringLiteral("SELECT g.GoodsCode, b.BarCode, b.UnitType FROM JBGoodsBarCode b "
                                     "JOIN JBGoods g ON g.GoodsNo = b.GoodsNo ORDER BY g.GoodsCode, b.BarCode"));
    } catch (const DbError &e) {
        if (error)
            *error = e.reason();
        return false;
    }
    // Titles as the exchange file names them, whatever case the server reports.
    ds.field(0).setDisplayLabel(QStringLiteral("GoodsCode"));
    ds.field(1).setDisplayLabel(QStringLiteral("BarCode"));
    ds.field(2).setDisplayLabel(QStringLiteral("UnitType"));
    return DataSetToXls(file, true, ds, error);
}

AuxImportResult ImportAuxBarCodes(Connection &conn, const SheetTable &sheet)
{
    AuxImportResult r;
    // Columns are found by title, so their order in the sheet is free. Without a UnitType column
    // every code gets unit 0.
    const int goodsCol = sheet.column(QStringLiteral("GoodsCode"));
    const int codeCol = sheet.column(QStringLiteral("BarCode"));
    const int unitCol = sheet.column(QStringLiteral("UnitType"));
    if (goodsCol < 0 || codeCol < 0) {
        r.error = tr("文件的第一个工作表应有 GoodsCode、BarCode、UnitType 三列");
        return r;
    }
    // One transaction covers the whole sheet. Refused and skipped rows do not stop the rest, but a
    // database error leaves the function before the commit.
    Transaction tx(conn);
    conn.lockSection(QStringLiteral("GoodsCodes"));
    for (int at = 0; at < sheet.rows.size(); ++at) {
        const QStringList &row = sheet.rows.at(at);
        // value() gives empty text past the end of a row, so short rows need no length check.
        const QString goodsCode = row.value(goodsCol).trimmed();
        const QString code = row.value(codeCol).trimmed();
        // The unit as a spreadsheet's number cell may give it ("1.0").
        const QString unitText = unitCol >= 0 ? row.value(unitCol).trimmed() : QString();
        int unit = 0;
        if (!unitText.isEmpty()) {
            const std::optional<Decimal> d = Decimal::parse(unitText);
            // Only whole numbers from 0 to 2 pass: "1.0" equals its rounded value and is accepted,
            // while "1.5", "3" and "-1" are refused.
            if (!d || d->round(0) != *d || *d < Decimal(0) || Decimal(2) < *d) {
                // The first data row has index 0 and is reported as row 2, which counts the title
                // row as row 1.
                r.refused << tr("第%1行：%2的值“%3”无效，应为0、1或2")
                                 .arg(at + 2)
                                 .arg(sheet.titles.value(unitCol), unitText);
                continue;
            }
            // raw() holds the number times Scale, so for "2.0" the division gives 2; nothing is
            // lost, as the value is known to be whole.
            unit = int(d->raw() / Decimal::Scale);
        }
        const QVariant goods = goodsCode.isEmpty() ? QVariant()
                                                   : conn.scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = :C"),
                                                                 {{QStringLiteral("C"), goodsCode}});
        // The empty key makes any owner of the code count, this goods included. Earlier rows are
        // already inserted in this transaction, so a code that occurs twice in the sheet is added
        // once and then skipped.
        if (!goods.isValid() || goods.isNull() || code.isEmpty() || IsBarCodeUsed(conn, code, QString())) {
            ++r.skipped;
            continue;
        }
        conn.exec(QStringLiteral("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES (:G, :B, :U)"),
                  {{QStringLiteral("G"), goods}, {QStringLiteral("B"), code}, {QStringLiteral("U"), unit}});
        ++r.added;
    }
    tx.commit();
    return r;
}

QString sysGoodsFile() { return QDir(AppPaths::dataFolder()).filePath(QStringLiteral("sysgoods.db")); }

bool LookupSysGoods(const QString &file, const QString &barCode, ReferenceGoods &out)
{
    if (barCode.trimmed().isEmpty() || !QFileInfo::exists(file))
        return false;
    // Qt replaces a connection when another is added under the same name, so each lookup uses a
    // name of its own.
    const QString name = QStringLiteral("sysgoods-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool found = false;
    {
        // The database and query objects live in this inner block so that they are destroyed
        // before removeDatabase, which expects that nothing uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Opened read-only, so a lookup cannot alter the file or create it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT Barcode, GoodsName, Model, Unit, PArea FROM xtgoods WHERE Barcode = ?"));
            q.addBindValue(barCode.trimmed());
            // A file that does not open, a failed query and an unknown code all end the same way:
            // false, with out left as it was.
            if (q.exec() && q.next()) {
                out.barcode = q.value(0).toString();
                out.goodsName = q.value(1).toString();
                out.model = q.value(2).toString();
                out.unit = q.value(3).toString();
                out.produceArea = q.value(4).toString();
                found = true;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

} // namespace tolvex
