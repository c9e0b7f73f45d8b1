import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, detail_sql, total_sql, CAPS
CAPS.update({'AccSubjectName': '帐户名称', 'PayOrderNo': '结算单号', 'Adjust': '调整金额', 'NowCollated': '本次结算',
             'NeedPayAmount': '应结金额'})
def payment(master, detail, side):
    p = 'JBSupplier' if side == 'Supplier' else 'JBClient'
    # A payment without lines is one row of its own amount.
    return f"""SELECT a.OrderNo, a.OrderDate, p.{side}Code, a.{side}Name, ac.AccSubjectName,
      COALESCE(b.SerialNo, 0) AS SerialNo, b.PayOrderNo, b.NeedPayAmount,
      CASE WHEN b.OrderNo IS NULL THEN a.Amount ELSE b.Amount END AS Amount, b.Adjust, b.NowCollated
    FROM {master} a LEFT JOIN {detail} b ON b.OrderNo = a.OrderNo
    LEFT JOIN {p} p ON p.{side}No = a.{side}No
    LEFT JOIN JBAccountDetail ac ON ac.AccSubjectNo = a.RePayType"""
def other(master, detail):
    return f"""SELECT a.OrderNo, a.OrderDate, ac.AccSubjectName, b.SerialNo, b.ExpenseCode, b.ExpenseName, b.Amount
    FROM {master} a JOIN {detail} b ON b.OrderNo = a.OrderNo
    LEFT JOIN JBAccountDetail ac ON ac.AccSubjectNo = a.RePayType"""
def pair(prefix, name_d, name_t, mod_d, mod_t, key_d, key_t, lines, dcols, tkeys):
    f = [('OrderDate', 3), ('OrderNo', 1), ('AccSubjectName', 1)] + [(k, 1) for k in tkeys if k.endswith('Name') and k != 'AccSubjectName']
    return [dict(key=key_d, name=name_d, module=mod_d, sql=detail_sql(lines), cols=dcols, filters=f),
            dict(key=key_t, name=name_t, module=mod_t, sql=total_sql(lines, tkeys, ['Amount'], 'OrderDate, OrderNo'),
                 cols=tkeys + ['Amount'], filters=f)]
PD = ['OrderNo', 'OrderDate', '{s}Code', '{s}Name', 'AccSubjectName', 'PayOrderNo', 'NeedPayAmount', 'Amount', 'Adjust', 'NowCollated']
def pcols(s): return [c.format(s=s) for c in PD]
OD = ['OrderNo', 'OrderDate', 'AccSubjectName', 'ExpenseCode', 'ExpenseName', 'Amount']
write('money',
 pair('JHPay', '采购付款明细表', '采购付款汇总表', 'frmQryJHPayDetail', 'frmQryJHPayTotal', 'SQLQryJHPayDetail', 'SQLQryJHPayTotal',
      payment('JHPay', 'JHPayDetail', 'Supplier'), pcols('Supplier'), ['OrderNo', 'OrderDate', 'SupplierCode', 'SupplierName', 'AccSubjectName'])
 + pair('XSReceive', '销售收款明细表', '销售收款汇总表', 'frmQryXSReceiveDetail', 'frmQryXSReceiveTotal', 'SQLQryXSReceiveDetail', 'SQLQryXSReceiveTotal',
      payment('XSReceive', 'XSReceiveDetail', 'Client'), pcols('Client'), ['OrderNo', 'OrderDate', 'ClientCode', 'ClientName', 'AccSubjectName'])
 + pair('CWExpense', '其他费用明细表', '其他费用汇总表', 'frmQryCWExpenseDetail', 'frmQryCWExpenseTotal', 'SQLQryCWExpenseDetail', 'SQLQryCWExpenseTotal',
      other('CWExpense', 'CWExpenseDetail'), OD, ['OrderNo', 'OrderDate', 'AccSubjectName'])
 + pair('CWInCome', '其他收入明细表', '其他收入单汇总表', 'frmQryCWInComeDetail', 'frmQryCWInComeTotal', 'SQLQryCWInComeDetail', 'SQLQryCWInComeTotal',
      other('CWInCome', 'CWInComeDetail'), OD, ['OrderNo', 'OrderDate', 'AccSubjectName']))
