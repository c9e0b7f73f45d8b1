# Writes the report seed files of one family from compact tables.
import sys
def esc(s): return s.replace('\\','\\\\').replace('\t','\\t').replace('\n','\\n')
CAPS = {
 'OrderNo':'单据编号','OrderDate':'单据日期','SupplierCode':'供应商编号','SupplierName':'供应商名称',
 'StoreName':'仓库名称','EmployeeName':'业务员','GoodsCode':'商品编号','GoodsName':'商品名称','Unit':'单位',
 'Price':'单价','Quantity':'数量','InStoreQty':'已入库数量','BuyAmount':'金额','TaxAmount':'税额','Amount':'价税合计',
 'SerialNo':'序号','ExpenseType':'费用类型','ExpenseCode':'费用编号','ExpenseName':'费用项目','CheckFlag':'审核标志',
 'LineCount':'行数',
}
WIDTH = {'OrderNo':110,'OrderDate':90,'SupplierName':140,'GoodsName':140,'StoreName':100,'ExpenseName':120}
def write(family, reports):
    sql = ['DataNo\tName\tDataSql\tDataType\tClientUseFlag']
    fld = ['DataNo\tSerialNo\tSqFieldName\tSqCFieldName\tFieldWidth\tVisibleFlag\tReadFlag\tKeyFlag\tFixFlag']
    cond = ['ModuleNo\tFieldsName\tCFieldName\tDataType\tTypeValue\tDemandFlag']
    for r in reports:
        sql.append('\t'.join([r['key'], r['name'], esc(' '.join(r['sql'].split())), '报表', '1']))
        # Columns are read-only unless the window edits them ('editable').
        for i, c in enumerate(r['cols'], 1):
            read = '0' if c in r.get('editable', ()) else '1'
            fld.append('\t'.join([r['key'], str(i), c, CAPS.get(c, c), str(WIDTH.get(c, 80)), '1', read, '1' if i == 1 else '0', '0']))
        for f, dt in r['filters']:
            cond.append('\t'.join([r['module'], f, CAPS.get(f, f), str(dt), '2' if dt == 3 else '1', '0']))
    for table, rows in (('XTSqlData', sql), ('XTSqlField', fld), ('XTFCondition', cond)):
        with open(f'database/seed/{table}.reports-{family}.tsv', 'w') as fh:
            fh.write('# The statements, columns and filter fields of the report windows; written by\n# database/tools/report_seeds/ (run from the repository root).\n')
            fh.write('\n'.join(rows) + '\n')

CAPS.update({'ClientCode':'客户编号','ClientName':'客户名称','OutStoreQty':'已出库数量','SaleAmount':'金额',
 'StoreCode':'仓库编号','EmployeeCode':'业务员编号','GoodsTypeCode':'类别编号','GoodsTypeName':'类别名称',
 'GoodstypeAutoCode':'类别编码','CKPrice':'成本价','CKAmount':'成本金额'})

def order_lines(master, detail, side, qty2, amount):
    """Lines of an order-type bill: master a, lines b, partner p."""
    p = 'JBSupplier' if side == 'Supplier' else 'JBClient'
    return f"""SELECT a.OrderNo, a.OrderDate, p.{side}Code, a.{side}Name, a.StoreName, a.EmployeeName,
      b.SerialNo, b.GoodsCode, b.GoodsName, b.BaseUnit AS Unit, b.Price, b.Quantity, b.{qty2},
      b.{amount}, b.TaxAmount, b.Amount
    FROM {master} a JOIN {detail} b ON b.OrderNo = a.OrderNo
    LEFT JOIN {p} p ON p.{side}No = a.{side}No"""

def stock_lines(master, detail, side, amount):
    """Lines of the audited receipts (deliveries) with the partner, store,
    salesman and goods type. A return (stock type 2) counts against them: its
    quantities and amounts are negative, so a red copy of either kind cancels
    its bill."""
    p = 'JBSupplier' if side == 'Supplier' else 'JBClient'
    sign = "CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN -1 ELSE 1 END"
    return f"""SELECT a.OrderNo, a.OrderDate, p.{side}Code, a.{side}Name, st.StoreCode, a.StoreName,
      e.EmployeeCode, a.EmployeeName, b.SerialNo, b.GoodsCode, b.GoodsName, t.GoodsTypeCode, t.GoodsTypeName,
      t.AutoCode AS GoodstypeAutoCode, b.BaseUnit AS Unit, b.Price, {sign} * b.Quantity AS Quantity,
      {sign} * b.{amount} AS {amount}, {sign} * b.TaxAmount AS TaxAmount, {sign} * b.Amount AS Amount,
      b.CKPrice, {sign} * b.CKAmount AS CKAmount
    FROM {master} a JOIN {detail} b ON b.OrderNo = a.OrderNo
    LEFT JOIN {p} p ON p.{side}No = a.{side}No
    LEFT JOIN JBStore st ON st.StoreNo = a.StoreNo
    LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
    LEFT JOIN JBGoods g ON g.GoodsNo = b.GoodsNo
    LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo
    WHERE COALESCE(a.CheckFlag, 0) = 1"""

def detail_sql(lines):
    return f"SELECT * FROM ({lines}) q WHERE %s ORDER BY OrderDate, OrderNo, SerialNo"

def total_sql(lines, keys, sums, order=None):
    k = ', '.join(keys)
    s = ', '.join(f'SUM({c}) AS {c}' for c in sums)
    return f"SELECT {k}, {s} FROM ({lines}) q WHERE %s GROUP BY {k} ORDER BY {order or k}"

# Every audited stock movement, one row per line and direction: quantities and
# cost amounts in and out, as the postings moved them.
def mv_lines(master, detail_table, kind_in, kind_out, is_in, bill, store='a.StoreNo', goods='b', signed=False):
    if signed:
        # Counted differences: a surplus comes in, a shortage goes out.
        is_in = f'{goods}.Quantity >= 0'
        qin, ain = f'{goods}.Quantity', f'{goods}.CKAmount'
        qout, aout = f'-{goods}.Quantity', f'-{goods}.CKAmount'
    else:
        qin = qout = f'{goods}.Quantity'
        ain = aout = f'{goods}.CKAmount'
    kind = f"'{kind_in}'" if is_in == 'TRUE' else f"'{kind_out}'" if is_in == 'FALSE' else \
        f"CASE WHEN {is_in} THEN '{kind_in}' ELSE '{kind_out}' END"
    def pick(yes, no, value):
        if is_in == 'TRUE':
            return value if yes else '0'
        if is_in == 'FALSE':
            return '0' if yes else value
        return f'CASE WHEN {is_in} THEN {value} ELSE 0 END' if yes else f'CASE WHEN {is_in} THEN 0 ELSE {value} END'
    join = f'JOIN {detail_table} b ON b.OrderNo = a.OrderNo' if detail_table else ''
    return (f"SELECT {goods}.GoodsNo, {store} AS StoreNo, a.DepartmentNo, a.EmployeeNo, a.OrderNo AS OrderNO, a.OrderDate, "
            f"{kind} AS Type, {bill if bill.startswith('CASE') else repr(bill)} AS BillKind, {pick(True, False, qin)} AS InQuantity, {pick(True, False, ain)} AS InAmount, "
            f"{pick(False, True, qout)} AS OutQuantity, {pick(False, True, aout)} AS OutAmount "
            f"FROM {master} a {join} WHERE COALESCE(a.CheckFlag, 0) = 1")
# The bill kind of each movement names the bill window its row opens.
JH_BILL = "CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN '采购退货出库单' ELSE '采购收货入库单' END"
XS_BILL = "CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN '销售退货入库单' ELSE '销售发货出库单' END"
movements = ' UNION ALL '.join([
    mv_lines('CKJHCheck', 'CKJHCheckDetail', '进货收货', '进货退货', 'COALESCE(a.InOutTypeNo, 1) <> 2', JH_BILL),
    mv_lines('CKXSCheck', 'CKXSCheckDetail', '销售退货', '销售出货', 'COALESCE(a.InOutTypeNo, 1) = 2', XS_BILL),
    mv_lines('CKMove', 'CKMoveDetail', '调拨入库', '', 'TRUE', '调拨单', store='a.InStoreNo'),
    mv_lines('CKMove', 'CKMoveDetail', '', '调拨出库', 'FALSE', '调拨单', store='a.OutStoreNo'),
    mv_lines('CKOtherInOut', 'CKOtherInOutDetail', '其他入库', '其他出库', 'COALESCE(a.InOutFlag, 0) = 0', '其他收发货单'),
    mv_lines('CKCombine', None, '组装入库', '', 'TRUE', '组装单', goods='a'),
    mv_lines('CKCombine', 'CKCombineDetail', '', '组装出库', 'FALSE', '组装单'),
    mv_lines('CKDepart', None, '', '拆分出库', 'FALSE', '拆卸单', goods='a'),
    mv_lines('CKDepart', 'CKDepartDetail', '拆分入库', '', 'TRUE', '拆卸单'),
    mv_lines('CKLose', 'CKLoseDetail', '', '报损出库', 'FALSE', '报损单'),
    mv_lines('CKCheck', 'CKCheckDetail', '盘盈入库', '盘亏出库', None, '盘点单(方法一)', signed=True),
    mv_lines('CKWholeCheck', 'CKWholeCheckDetail', '盘盈入库', '盘亏出库', None, '盘点单(方法二)', signed=True),
    mv_lines('CKInitStore', 'CKInitStoreDetail', '期初录入', '', 'TRUE', '期初库存录入单'),
    mv_lines('SCTakeMaterial', 'SCTakeMaterialDetail', '', '生产加工领料', 'FALSE', '领料单'),
    mv_lines('SCReturnMaterial', 'SCReturnMaterialDetail', '生产加工退料', '', 'TRUE', '退料单'),
    mv_lines('SCInStoreOrder', None, '生产加工验收入库', '', 'TRUE', '生产验收入库单', goods='a'),
])
