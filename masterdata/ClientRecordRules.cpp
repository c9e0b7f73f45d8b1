/*
 * Keeps the figures of a sale chance's goods lines in step with each other, stores those lines,
 * and ties a client's stop flag to its stop records. An edit goes from field name to
 * SaleChanceField; the row is then copied into a SaleChanceLine, recomputed there and written
 * back. The header difference and the stored lines are both taken from the data set's rows, where
 * a row without GoodsNo counts as blank. Deleting runs in one transaction, so that a sale chance
 * and its lines, or a stop record and the client's flag, change together.
 */
#include "masterdata/ClientRecordRules.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

namespace tolvex {

namespace {

// A column the data set lacks reads as a default Decimal, so a row set with only some of the
// line's columns can still be computed.
Decimal decimalOf(const DataSet &ds, const char *field)
{
    const QString name = QString::fromLatin1(field);
    return ds.hasField(name) ? Decimal::fromVariant(ds.value(name)) : Decimal();
}

// The order matters twice: putSaleChanceLine pairs these names by index with its values array, and
// writeSaleChanceLines binds them in this order to the INSERT columns CPrice to DiffAmount.
const char *const kLineFields[] = {"CPrice", "Quantity", "CAmount", "WePrice", "WeAmount",
                                   "ClientPrice", "ClientAmount", "DiffAmount"};

} // namespace

SaleChanceField saleChanceFieldOf(const QString &fieldName)
{
    const struct
    {
        const char *name;
        SaleChanceField field;
    } map[] = {{"Quantity", SaleChanceField::Quantity},
               {"WePrice", SaleChanceField::WePrice},
               {"ClientPrice", SaleChanceField::ClientPrice},
               {"WeAmount", SaleChanceField::WeAmount},
               {"ClientAmount", SaleChanceField::ClientAmount}};
    for (const auto &m : map)
        if (fieldName.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return m.field;
    // CPrice, CAmount and DiffAmount end here too, so a change of one of them recomputes nothing.
    return SaleChanceField::Other;
}

void recomputeSaleChanceLine(SaleChanceLine &l, SaleChanceField changed)
{
    switch (changed) {
    // With quantity 4, cPrice 5, wePrice 8 and clientPrice 7 the amounts become 20, 32 and 28, and
    // the difference below becomes 4.
    case SaleChanceField::Quantity:
        l.cAmount = l.cPrice * l.quantity;
        l.weAmount = l.wePrice * l.quantity;
        l.clientAmount = l.clientPrice * l.quantity;
        break;
    case SaleChanceField::WePrice:
        l.weAmount = l.wePrice * l.quantity;
        break;
    case SaleChanceField::ClientPrice:
        l.clientAmount = l.clientPrice * l.quantity;
        break;
    case SaleChanceField::WeAmount:
        // An amount of 30 at quantity 4 sets the price to 7.5. At quantity 0 there is nothing to
        // divide by, so the typed amount stands and the price keeps its former value.
        if (!l.quantity.isZero())
            l.wePrice = l.weAmount / l.quantity;
        break;
    case SaleChanceField::ClientAmount:
        if (!l.quantity.isZero())
            l.clientPrice = l.clientAmount / l.quantity;
        break;
    case SaleChanceField::Other:
        // Returns before the difference is recomputed, so the line stays exactly as it was.
        return;
    }
    l.diffAmount = l.weAmount - l.clientAmount;
}

SaleChanceLine saleChanceLineOf(const DataSet &ds)
{
    SaleChanceLine l;
    l.cPrice = decimalOf(ds, "CPrice");
    l.quantity = decimalOf(ds, "Quantity");
    l.cAmount = decimalOf(ds, "CAmount");
    l.wePrice = decimalOf(ds, "WePrice");
    l.weAmount = decimalOf(ds, "WeAmount");
    l.clientPrice = decimalOf(ds, "ClientPrice");
    l.clientAmount = decimalOf(ds, "ClientAmount");
    l.diffAmount = decimalOf(ds, "DiffAmount");
    return l;
}

void putSaleChanceLine(DataSet &ds, const SaleChanceLine &l)
{
    const Decimal values[] = {l.cPrice, l.quantity, l.cAmount, l.wePrice, l.weAmount,
                              l.clientPrice, l.clientAmount, l.diffAmount};
    // The bound 8 is the length of both values and kLineFields; a further field has to be added to
    // both arrays and to this number.
    for (int i = 0; i < 8; ++i) {
        const QString name = QString::fromLatin1(kLineFields[i]);
        // Comparing as Decimal first means that a field whose number is unchanged gets no setValue
        // call.
        if (ds.hasField(name) && Decimal::fromVariant(ds.value(name)) != values[i])
            ds.setValue(name, values[i].toVariant());
    }
}

void recomputeSaleChanceRow(DataSet &lines, const QString &fieldName)
{
    const SaleChanceField f = saleChanceFieldOf(fieldName);
    if (f == SaleChanceField::Other)
        return;
    SaleChanceLine l = saleChanceLineOf(lines);
    recomputeSaleChanceLine(l, f);
    putSaleChanceLine(lines, l);
}

Decimal saleChanceDiffAmount(const DataSet &lines, const Decimal &typed)
{
    if (!lines.isActive())
        return typed;
    // Tells lines that add up to zero from no lines at all: differences of 5 and -5 return 0,
    // while a set with only blank rows returns the typed value.
    bool any = false;
    Decimal sum;
    const int goods = lines.fieldIndex(QStringLiteral("GoodsNo"));
    const int diff = lines.fieldIndex(QStringLiteral("DiffAmount"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        const RowRef row = lines.rowRef(r);
        if (goods < 0 || row.value(goods).toString().isEmpty())
            continue;
        any = true;
        sum += Decimal::fromVariant(row.value(diff));
    }
    return any ? sum : typed;
}

bool saleChanceHasGoods(const DataSet &lines, const QString &goodsNo)
{
    const int goods = lines.fieldIndex(QStringLiteral("GoodsNo"));
    if (goods < 0)
        return false;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (lines.rowRef(r).value(goods).toString() == goodsNo)
            return true;
    return false;
}

void writeSaleChanceLines(Connection &conn, const QString &saleChanceNo, const DataSet &lines)
{
    // Old lines are deleted and the present ones inserted anew, so lines removed in the editor
    // disappear from the table. The transaction keeps the delete and the inserts together.
    Transaction tx(conn);
    conn.exec(QStringLiteral("DELETE FROM KHSaleChanceDetail WHERE SaleChanceNo = :no"),
              {{QStringLiteral("no"), saleChanceNo}});
    const int goods = lines.fieldIndex(QStringLiteral("GoodsNo"));
    const int memo = lines.fieldIndex(QStringLiteral("Memo"));
    for (int r = 0; goods >= 0 && r < lines.recordCount(); ++r) {
        const RowRef row = lines.rowRef(r);
        if (row.value(goods).toString().isEmpty())
            continue;
        // The values must follow the INSERT's eleven columns: sale chance, goods, the eight
        // figures of kLineFields, then Memo. A column missing from the data set is bound as null
        // to keep the positions.
        QVariantList params{saleChanceNo, row.value(goods)};
        for (const char *f : kLineFields) {
            const int i = lines.fieldIndex(QString::fromLatin1(f));
            params << conn.dialect().toBindValue(i < 0 ? QVariant() : Decimal::fromVariant(row.value(i)).toVariant());
        }
        params << (memo < 0 ? QVariant() : row.value(memo));
        conn.execPositional(QStringLiteral("INSERT INTO KHSaleChanceDetail (SaleChanceNo, GoodsNo, CPrice, Quantity, "
                                           "CAmount, WePrice, WeAmount, ClientPrice, ClientAmount, DiffAmount, Memo) "
                                           "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                            params);
    }
    tx.commit();
}

void deleteClientRecord(Connection &conn, const QString &table, const QString &keyColumn, const QVariant &key)
{
    Transaction tx(conn);
    // The lines carry the sale chance's key, so they go before their header.
    if (table.compare(QLatin1String("KHSaleChance"), Qt::CaseInsensitive) == 0)
        conn.exec(QStringLiteral("DELETE FROM KHSaleChanceDetail WHERE SaleChanceNo = :k"), {{QStringLiteral("k"), key}});
    QString stopClient;
    const bool stop = table.compare(QLatin1String("KHStop"), Qt::CaseInsensitive) == 0;
    // The client is known only through the stop record, so it has to be read before the DELETE
    // below removes that record.
    if (stop)
        stopClient = conn.scalar(QStringLiteral("SELECT ClientNo FROM KHStop WHERE StopNo = :k"),
                                 {{QStringLiteral("k"), key}}).toString();
    // Table and column names cannot be bound as parameters; they are put into the text after
    // checkedIdentifier, while the key is bound.
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :k").arg(checkedIdentifier(table), checkedIdentifier(keyColumn)), {{QStringLiteral("k"), key}});
    // The client is stopped while any stop record of it remains.
    if (stop && !stopClient.isEmpty())
        conn.exec(QStringLiteral("UPDATE JBClient SET StopFlag = 0 WHERE ClientNo = :c "
                                 "AND NOT EXISTS (SELECT 1 FROM KHStop WHERE ClientNo = :c2)"),
                  {{QStringLiteral("c"), stopClient}, {QStringLiteral("c2"), stopClient}});
    tx.commit();
}

// The client is looked up through the stop record, so that record must already be stored. If there
// is none, the subquery gives null and no client is changed.
void markClientStopped(Connection &conn, const QString &stopNo)
{
    conn.exec(QStringLiteral("UPDATE JBClient SET StopFlag = 1 WHERE ClientNo = "
                             "(SELECT ClientNo FROM KHStop WHERE StopNo = :k)"),
              {{QStringLiteral("k"), stopNo}});
}

} // namespace tolvex
