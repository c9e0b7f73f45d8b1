import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, CAPS
CAPS.update({'AccSubjectCode': '帐户编号', 'AccSubjectName': '帐户名称', 'Type': '业务类型', 'NowInAmount': '本期收入',
             'NowOutAmount': '本期支出', 'EndAmount': '余额', 'BeginAmount': '期初余额'})
# Audited money movements of the settlement accounts.
def bill(table, kind, inflow, money=None):
    money = money or "a.Amount"
    amounts = f"{money} AS InAmount, 0 AS OutAmount" if inflow else f"0 AS InAmount, {money} AS OutAmount"
    return f"SELECT a.RePayType AS AccSubjectNo, a.OrderNo, a.OrderDate, '{kind}' AS Type, {amounts} FROM {table} a WHERE COALESCE(a.CheckFlag,0) = 1"
# A payment or receipt moves its account by the money that changed hands: a
# payment of picked bills (kind 1) by its amount less what it wrote off on
# them; the kinds that only move between the balance and the advance (3, 4)
# move no money and are left out.
def payment(table, kind, inflow):
    money = "CASE WHEN COALESCE(a.PayType, 1) = 1 THEN a.Amount - COALESCE(a.TAdjustAmount, 0) ELSE a.Amount END"
    return bill(table, kind, inflow, money) + " AND COALESCE(a.PayType, 1) NOT IN (3, 4)"
def bank(side, kind, inflow):
    amounts = "b.Amount AS InAmount, 0 AS OutAmount" if inflow else "0 AS InAmount, b.Amount AS OutAmount"
    return (f"SELECT b.{side}RePayType AS AccSubjectNo, a.OrderNo, a.OrderDate, '{kind}' AS Type, {amounts} "
            f"FROM CWBank a JOIN CWBankDetail b ON b.OrderNo = a.OrderNo WHERE COALESCE(a.CheckFlag,0) = 1")
mv = '(' + ' UNION ALL '.join([payment('JHPay', '采购付款', False), payment('XSReceive', '销售收款', True),
                                 bill('CWExpense', '其他费用', False), bill('CWInCome', '其他收入', True),
                                 bank('Out', '转帐支出', False), bank('In', '转帐收入', True)]) + ')'
opening = f"""COALESCE(ac.BeginAmount, 0) + COALESCE((SELECT SUM(m.InAmount - m.OutAmount) FROM {mv} m
      WHERE m.AccSubjectNo = ac.AccSubjectNo AND m.OrderDate < :BeginDate), 0)"""
account_filter = "(:AccSubjectCode = '' OR AccSubjectCode = :AccSubjectCode) AND (:AccSubjectName = '' OR AccSubjectName = :AccSubjectName)"
# Each account's opening row first, then its movements of the period by date and number.
detail = f"""SELECT * FROM (
    SELECT ac.AccSubjectNo, ac.AccSubjectCode, ac.AccSubjectName, NULL AS OrderNo, NULL AS OrderDate, '期初结存' AS Type,
      0 AS RowKind, 0 AS NowInAmount, 0 AS NowOutAmount, {opening} AS EndAmount
    FROM JBAccountDetail ac
    UNION ALL
    SELECT ac.AccSubjectNo, ac.AccSubjectCode, ac.AccSubjectName, m.OrderNo, m.OrderDate, m.Type, 1 AS RowKind,
      m.InAmount AS NowInAmount, m.OutAmount AS NowOutAmount, 0.0 AS EndAmount
    FROM {mv} m JOIN JBAccountDetail ac ON ac.AccSubjectNo = m.AccSubjectNo
    WHERE m.OrderDate >= :BeginDate AND m.OrderDate < :EndDateNext) q
  WHERE {account_filter}
  ORDER BY AccSubjectCode, RowKind, OrderDate, OrderNo"""
def period_sum(expr):
    return f"""COALESCE((SELECT SUM({expr}) FROM {mv} m WHERE m.AccSubjectNo = ac.AccSubjectNo
      AND m.OrderDate >= :BeginDate AND m.OrderDate < :EndDateNext), 0)"""
total = f"""SELECT t.*, t.BeginAmount + t.NowInAmount - t.NowOutAmount AS EndAmount FROM (
    SELECT ac.AccSubjectNo, ac.AccSubjectCode, ac.AccSubjectName, {opening} AS BeginAmount,
      {period_sum('m.InAmount')} AS NowInAmount, {period_sum('m.OutAmount')} AS NowOutAmount
    FROM JBAccountDetail ac) t
  WHERE {account_filter}
  ORDER BY AccSubjectCode"""
F = [('AccSubjectCode', 1), ('AccSubjectName', 1)]
write('accounts', [
 dict(key='SqlQryAccountDetail', name='现金银行明细表', module='frmQryAccountDetail', sql=detail,
      cols=['AccSubjectCode', 'AccSubjectName', 'OrderNo', 'OrderDate', 'Type', 'NowInAmount', 'NowOutAmount', 'EndAmount'], filters=F),
 dict(key='SqlQryAccountTotal', name='现金银行汇总表', module='frmQryAccountTotal', sql=total,
      cols=['AccSubjectCode', 'AccSubjectName', 'BeginAmount', 'NowInAmount', 'NowOutAmount', 'EndAmount'], filters=F),
])
