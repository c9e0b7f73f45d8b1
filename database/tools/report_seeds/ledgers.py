import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, CAPS
CAPS.update({'OrderNO': '单据编号', 'Type': '业务类型', 'HKAmount': '货款', 'FYAmount': '费用', 'YFAmount': '预付冲抵',
             'FKAmount': '付款', 'YSAmount': '预收冲抵', 'SKAmount': '收款', 'AdjustAmount': '调整',
             'EnAmount': '余额', 'BeAmount': '期初余额'})

# The payable (supplier) and receivable (client) movements of audited bills:
# goods (receipts or deliveries, returns negative), expenses advanced by one
# side for the other, and the money bills by their kind. Each row changes the
# balance by goods + expense - (payment + prepayment set off + adjustment).
def movements(side):
    pay = side == 'Supplier'
    stock, expense, money = ('CKJHCheck', 'JHExpense', 'JHPay') if pay else ('CKXSCheck', 'XSExpense', 'XSReceive')
    goods_in, goods_back = ('进货收货', '进货退回') if pay else ('销售出货', '销售退回')
    # Who advanced an expense decides whether it adds to the balance.
    adds, takes = ('对方垫付', '我方垫付') if pay else ('我方垫付', '对方垫付')
    k1, k2, k3, k4, k5 = (('应付款', '预付款', '预付冲应付', '应付转预付', '直接付款') if pay else
                          ('应收款', '预收款', '预收冲应收', '应收转预收', '直接收款'))
    key = f'a.{side}No'
    cols = 'HKAmount, FYAmount, SetOff, Paid, AdjustAmount'
    def row(kind, hk='0', fy='0', so='0', pd='0', adj='0'):
        return f"{kind} AS Type, {hk} AS HKAmount, {fy} AS FYAmount, {so} AS SetOff, {pd} AS Paid, {adj} AS AdjustAmount"
    audited = 'COALESCE(a.CheckFlag, 0) = 1'
    return f"""SELECT {key} AS PartnerNo, a.OrderNo AS OrderNO, a.OrderDate,
        {row(f"CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN '{goods_back}' ELSE '{goods_in}' END",
             hk="CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN -COALESCE(a.Amount, 0) ELSE COALESCE(a.Amount, 0) END")}
      FROM {stock} a WHERE {audited}
      UNION ALL
      SELECT {key}, a.OrderNo, a.OrderDate,
        {row('a.ExpenseType', fy=f"CASE WHEN a.ExpenseType = '{adds}' THEN COALESCE(a.Amount, 0) ELSE -COALESCE(a.Amount, 0) END")}
      FROM {expense} a WHERE {audited} AND a.ExpenseType IN ('{adds}', '{takes}')
      UNION ALL
      SELECT {key}, a.OrderNo, a.OrderDate,
        {row(f"CASE a.PayType WHEN 2 THEN '{k2}' WHEN 3 THEN '{k3}' WHEN 4 THEN '{k4}' WHEN 5 THEN '{k5}' ELSE '{k1}' END",
             so="CASE WHEN a.PayType = 3 THEN COALESCE(a.Amount, 0) ELSE 0 END",
             pd="CASE a.PayType WHEN 1 THEN COALESCE(a.Amount, 0) - COALESCE(a.TAdjustAmount, 0) "
                "WHEN 4 THEN -COALESCE(a.Amount, 0) WHEN 5 THEN COALESCE(a.Amount, 0) ELSE 0 END",
             adj="CASE WHEN a.PayType = 1 THEN COALESCE(a.TAdjustAmount, 0) ELSE 0 END")}
      FROM {money} a WHERE {audited}"""

def ledger_sql(side):
    pay = side == 'Supplier'
    table = 'JBSupplier' if pay else 'JBClient'
    so, pd = ('YFAmount', 'FKAmount') if pay else ('YSAmount', 'SKAmount')
    opening = '期初应付' if pay else '期初应收'
    net = 'm.HKAmount + m.FYAmount - m.SetOff - m.Paid - m.AdjustAmount'
    partner = f"""(:{side}Code = '' OR p.{side}Code = :{side}Code) AND (:{side}Name = '' OR p.{side}Name = :{side}Name)"""
    mv = movements(side)
    # Each partner with bills up to the end of the period: its opening row
    # (the balance of the bills before the period), then the period's bills.
    detail = f"""SELECT * FROM (
    SELECT p.{side}No, p.{side}Code, p.{side}Name, NULL AS OrderNO, NULL AS OrderDate, '{opening}' AS Type, 0 AS RowKind,
      0 AS HKAmount, 0 AS FYAmount, 0 AS {so}, 0 AS {pd}, 0 AS AdjustAmount, o.Opening AS EnAmount
    FROM (SELECT m.PartnerNo, SUM(CASE WHEN m.OrderDate < :BeginDate THEN {net} ELSE 0 END) AS Opening
          FROM ({mv}) m WHERE m.OrderDate < :EndDateNext GROUP BY m.PartnerNo) o
    JOIN {table} p ON p.{side}No = o.PartnerNo
    WHERE {partner}
    UNION ALL
    SELECT p.{side}No, p.{side}Code, p.{side}Name, m.OrderNO, m.OrderDate, m.Type, 1 AS RowKind,
      m.HKAmount, m.FYAmount, m.SetOff AS {so}, m.Paid AS {pd}, m.AdjustAmount, 0.0 AS EnAmount
    FROM ({mv}) m JOIN {table} p ON p.{side}No = m.PartnerNo
    WHERE m.OrderDate >= :BeginDate AND m.OrderDate < :EndDateNext AND {partner}) q
  ORDER BY {side}Code, {side}No, RowKind, OrderDate, OrderNO"""
    def period(expr):
        return f'SUM(CASE WHEN m.OrderDate >= :BeginDate THEN {expr} ELSE 0 END)'
    total = f"""SELECT t.*, t.BeAmount + t.HKAmount + t.FYAmount - t.{so} - t.{pd} - t.AdjustAmount AS EnAmount FROM (
    SELECT p.{side}No, p.{side}Code, p.{side}Name, SUM(CASE WHEN m.OrderDate < :BeginDate THEN {net} ELSE 0 END) AS BeAmount,
      {period('m.HKAmount')} AS HKAmount, {period('m.FYAmount')} AS FYAmount, {period('m.SetOff')} AS {so},
      {period('m.Paid')} AS {pd}, {period('m.AdjustAmount')} AS AdjustAmount
    FROM ({mv}) m JOIN {table} p ON p.{side}No = m.PartnerNo
    WHERE m.OrderDate < :EndDateNext AND {partner}
    GROUP BY p.{side}No, p.{side}Code, p.{side}Name) t
  ORDER BY {side}Code"""
    amounts = ['HKAmount', 'FYAmount', so, pd, 'AdjustAmount']
    return (detail, [f'{side}Code', f'{side}Name', 'OrderNO', 'OrderDate', 'Type'] + amounts + ['EnAmount'],
            total, [f'{side}Code', f'{side}Name', 'BeAmount'] + amounts + ['EnAmount'])

R = []
for side, stem, dname, tname in (('Supplier', 'Pay', '应付款明细', '应付款总帐'), ('Client', 'Rec', '应收款明细表', '应收款总帐')):
    d, dcols, t, tcols = ledger_sql(side)
    F = [(f'{side}Code', 1), (f'{side}Name', 1)]
    R.append(dict(key=f'SQLQry{stem}Detail', name=dname, module=f'frmQry{stem}Detail', sql=d, cols=dcols, filters=F))
    R.append(dict(key=f'SQLQry{stem}Total', name=tname, module=f'frmQry{stem}Total', sql=t, cols=tcols, filters=F))
write('ledgers', R)
