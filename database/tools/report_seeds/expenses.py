import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, detail_sql, total_sql, CAPS
CAPS.update({'BillKind': '单据类型', 'DepartmentName': '部门名称'})
def bill(master, detail, kind, named):
    # Bills that carry the department and salesman names, or only their numbers.
    names = "a.DepartmentName, a.EmployeeName" if named else "d.DepartmentName, e.EmployeeName"
    joins = "" if named else """
    LEFT JOIN JBDepartMent d ON d.DepartmentNo = a.DepartmentNo
    LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo"""
    return f"""SELECT a.OrderNo, a.OrderDate, '{kind}' AS BillKind, {names}, b.SerialNo, b.ExpenseCode,
      b.ExpenseName, b.Amount
    FROM {master} a JOIN {detail} b ON b.OrderNo = a.OrderNo{joins}"""
expenses = '\n    UNION ALL '.join([bill('JHExpense', 'JHExpenseDetail', '采购费用单', True),
                                   bill('XSExpense', 'XSExpenseDetail', '销售费用单', True),
                                   bill('CWExpense', 'CWExpenseDetail', '其他费用单', False)])
income = bill('CWInCome', 'CWInComeDetail', '其他收入单', False)
DC = ['OrderNo', 'OrderDate', 'BillKind', 'DepartmentName', 'EmployeeName', 'ExpenseCode', 'ExpenseName', 'Amount']
TC = ['ExpenseCode', 'ExpenseName', 'Amount']
F = [('OrderDate', 3), ('OrderNo', 1), ('ExpenseName', 1), ('DepartmentName', 1), ('EmployeeName', 1)]
def r(key, name, module, sql, cols): return dict(key=key, name=name, module=module, sql=sql, cols=cols, filters=F)
write('expenses', [
 r('SQLExpenseTotal', '费用汇总表', 'frmQryExpenseTotal', total_sql(expenses, ['ExpenseCode', 'ExpenseName'], ['Amount']), TC),
 r('SQLExpenseDetail', '费用明细', 'frmQryExpenseDetail', detail_sql(expenses), DC),
 r('SQLCWIncomeTotal', '其他收入汇总表', 'frmQryInComeTotal', total_sql(income, ['ExpenseCode', 'ExpenseName'], ['Amount']), TC),
 r('SQLIncomeDetail', '其他收入单明细', 'frmQryInComeDetail', detail_sql(income), DC),
])
