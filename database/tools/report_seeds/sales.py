import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, order_lines, stock_lines, detail_sql, total_sql
def orders(master, detail): return order_lines(master, detail, 'Client', 'OutStoreQty', 'SaleAmount')
OK = ['OrderNo','OrderDate','ClientCode','ClientName','StoreName','EmployeeName']
OS = ['Quantity','OutStoreQty','SaleAmount','TaxAmount','Amount']
DCOLS = OK + ['GoodsCode','GoodsName','Unit','Price'] + OS
F = [('OrderDate',3),('OrderNo',1),('ClientName',1),('StoreName',1)]
exp = """SELECT a.OrderNo, a.OrderDate, p.ClientCode, a.ClientName, a.ExpenseType, a.EmployeeName,
      b.SerialNo, b.ExpenseCode, b.ExpenseName, b.Amount
    FROM XSExpense a JOIN XSExpenseDetail b ON b.OrderNo = a.OrderNo
    LEFT JOIN JBClient p ON p.ClientNo = a.ClientNo"""
dl = stock_lines('CKXSCheck', 'CKXSCheckDetail', 'Client', 'SaleAmount')
LS = ['Quantity','SaleAmount','TaxAmount','Amount','CKAmount']
LD = ['OrderNo','OrderDate','ClientCode','ClientName','StoreCode','StoreName','EmployeeCode','EmployeeName','GoodsCode','GoodsName','GoodsTypeName','Unit','Price','CKPrice'] + LS
LF = [('OrderDate',3),('OrderNo',1),('ClientName',1),('StoreName',1),('GoodsCode',1),('GoodsName',1),('EmployeeName',1)]
def r(key, name, module, sql, cols, filters=LF): return dict(key=key, name=name, module=module, sql=sql, cols=cols, filters=filters)
def grp(keys): return keys + LS
write('sales', [
 r('SQLQryXSOrderDetail','销售订单明细表','frmQryXSOrderDetail', detail_sql(orders('XSOrder','XSOrderDetail')), DCOLS, F),
 r('SQLXSOrderTotal','销售订单汇总','frmQryXSOrderTatol', total_sql(orders('XSOrder','XSOrderDetail'), OK, OS, 'OrderDate, OrderNo'), OK + OS, F),
 r('SQLQryXSReOrderDetail','销售退回明细表','frmQryXSReOrderDetail', detail_sql(orders('XSReOrder','XSReOrderDetail')), DCOLS, F),
 r('SQLQryXSReOrderTotal','销售退回汇总表','frmQryXSReOrderTotal', total_sql(orders('XSReOrder','XSReOrderDetail'), OK, OS, 'OrderDate, OrderNo'), OK + OS, F),
 r('SQLQryXSExpenseDetail','销售费用明细表','frmQryXSExpenseDetail', detail_sql(exp), ['OrderNo','OrderDate','ClientCode','ClientName','ExpenseType','EmployeeName','ExpenseCode','ExpenseName','Amount'], [('OrderDate',3),('OrderNo',1),('ClientName',1),('ExpenseName',1)]),
 r('SQLQryXSExpenseTotal','销售费用汇总表','frmQryXSExpenseTotal', total_sql(exp, ['OrderNo','OrderDate','ClientCode','ClientName','ExpenseType'], ['Amount'], 'OrderDate, OrderNo'), ['OrderNo','OrderDate','ClientCode','ClientName','ExpenseType','Amount'], [('OrderDate',3),('OrderNo',1),('ClientName',1),('ExpenseName',1)]),
 r('SQLQryCKXSCheckDetail','销售出库明细表','frmQryCKXSCheckDetail', detail_sql(dl), LD),
 r('SQLQryCKXSCheckTotal','销售出库汇总表','frmQryCKXSCheckTotal', total_sql(dl, ['OrderNo','OrderDate','ClientCode','ClientName','StoreName'], LS, 'OrderDate, OrderNo'), grp(['OrderNo','OrderDate','ClientCode','ClientName','StoreName'])),
 r('SQLQryCKXSClientDetail','客户销售明细表','frmQryCKXSClientDetail', detail_sql(dl), LD),
 r('SQLQryCKXSClientTotal','客户销售汇总表','frmQryCKXSClientTotal', total_sql(dl, ['ClientCode','ClientName'], LS), grp(['ClientCode','ClientName'])),
 r('SQLQryCKXSGoodsDetail','商品销售明细表','frmQryCKXSGoodsDetail', detail_sql(dl), LD),
 r('SQLQryCKXSGoodsTotal','商品销售汇总表','frmQryCKXSGoodsTotal', total_sql(dl, ['GoodsCode','GoodsName'], LS), grp(['GoodsCode','GoodsName'])),
 r('SQLQryCKXSEmployeeDetail','业务员销售明细表','frmQryCKXSEmployeeDetail', detail_sql(dl), LD),
 r('SQLQryCKXSEmployeeTotal','业务员销售汇总表','frmQryCKXSEmployeeTotal', total_sql(dl, ['EmployeeCode','EmployeeName'], LS), grp(['EmployeeCode','EmployeeName'])),
 r('SQLQryCKXSGoodsType','商品类别销售汇总表','frmQryCKXSGoodsTypeTotal', total_sql(dl, ['GoodsTypeCode','GoodsTypeName'], LS), grp(['GoodsTypeCode','GoodsTypeName'])),
 r('SQLQryCKXSStoreTotal','仓库销售汇总表','frmQryCKXSStoreTotal', total_sql(dl, ['StoreCode','StoreName'], LS), grp(['StoreCode','StoreName'])),
])
