import sys; sys.path.insert(0, 'database/tools/report_seeds'); from gen import write, order_lines
def lines(master, detail): return order_lines(master, detail, 'Supplier', 'InStoreQty', 'BuyAmount')
def detail(master, det):
    return f"SELECT * FROM ({lines(master, det)}) q WHERE %s ORDER BY OrderDate, OrderNo, SerialNo"
def total(master, det):
    return f"""SELECT OrderNo, OrderDate, SupplierCode, SupplierName, StoreName, EmployeeName,
      SUM(Quantity) AS Quantity, SUM(InStoreQty) AS InStoreQty, SUM(BuyAmount) AS BuyAmount,
      SUM(TaxAmount) AS TaxAmount, SUM(Amount) AS Amount
    FROM ({lines(master, det)}) q WHERE %s
    GROUP BY OrderNo, OrderDate, SupplierCode, SupplierName, StoreName, EmployeeName ORDER BY OrderDate, OrderNo"""
exp_lines = """SELECT a.OrderNo, a.OrderDate, p.SupplierCode, a.SupplierName, a.ExpenseType, a.EmployeeName,
      b.SerialNo, b.ExpenseCode, b.ExpenseName, b.Amount
    FROM JHExpense a JOIN JHExpenseDetail b ON b.OrderNo = a.OrderNo
    LEFT JOIN JBSupplier p ON p.SupplierNo = a.SupplierNo"""
DCOLS = ['OrderNo','OrderDate','SupplierCode','SupplierName','StoreName','EmployeeName','GoodsCode','GoodsName','Unit','Price','Quantity','InStoreQty','BuyAmount','TaxAmount','Amount']
TCOLS = ['OrderNo','OrderDate','SupplierCode','SupplierName','StoreName','EmployeeName','Quantity','InStoreQty','BuyAmount','TaxAmount','Amount']
F = [('OrderDate',3),('OrderNo',1),('SupplierName',1),('StoreName',1)]
write('purchase', [
 dict(key='SQLQryJHOrderDetail', name='进货订单明细表', module='frmQryJHOrderDetail', sql=detail('JHOrder','JHOrderDetail'), cols=DCOLS, filters=F+[('GoodsCode',1),('GoodsName',1)]),
 dict(key='SQLQryJHOrderTotal', name='进货订单汇总表', module='frmQryJHOrderTotal', sql=total('JHOrder','JHOrderDetail'), cols=TCOLS, filters=F),
 dict(key='SQLQryJHReturnOrderDetail', name='采购退回单明细表', module='frmQryJHReturnOrderDetail', sql=detail('JHReOrder','JHReOrderDetail'), cols=DCOLS, filters=F+[('GoodsCode',1),('GoodsName',1)]),
 dict(key='SQLQryJHReOrderTotal', name='采购退回总表', module='frmQryJHReOederTatol', sql=total('JHReOrder','JHReOrderDetail'), cols=TCOLS, filters=F),
 dict(key='SQLQryJHExpenseDetail', name='采购费用明细表', module='frmQryJHExpenseDetail', sql=f"SELECT * FROM ({exp_lines}) q WHERE %s ORDER BY OrderDate, OrderNo, SerialNo",
      cols=['OrderNo','OrderDate','SupplierCode','SupplierName','ExpenseType','EmployeeName','ExpenseCode','ExpenseName','Amount'], filters=[('OrderDate',3),('OrderNo',1),('SupplierName',1),('ExpenseName',1)]),
 dict(key='SQLQryJHExpenseTotal', name='采购费用汇总表', module='frmQryJHExpenseTotal', sql=f"""SELECT OrderNo, OrderDate, SupplierCode, SupplierName, ExpenseType, SUM(Amount) AS Amount
      FROM ({exp_lines}) q WHERE %s GROUP BY OrderNo, OrderDate, SupplierCode, SupplierName, ExpenseType ORDER BY OrderDate, OrderNo""",
      cols=['OrderNo','OrderDate','SupplierCode','SupplierName','ExpenseType','Amount'], filters=[('OrderDate',3),('OrderNo',1),('SupplierName',1),('ExpenseName',1)]),
])
