import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, CAPS, movements
CAPS.update({'BillKind': '单据类型', 'OutStoreName': '调出仓库', 'InStoreName': '调入仓库', 'InOutName': '出入库', 'InOutTypeName': '收发类别',
             'PartCode': '配件编号', 'PartName': '配件名称', 'AccountQuantity': '帐面数量', 'RealQuantity': '实盘数量',
             'OrderNO': '单据编号', 'Type': '业务类型', 'InQuantity': '入库数量', 'InAmount': '入库金额',
             'OutQuantity': '出库数量', 'OutAmount': '出库金额', 'DepartmentName': '部门名称',
             'BeginQuantity': '期初|数量', 'BeginAmount': '期初|金额', 'TBuyQuantity': '本期采购|数量',
             'TBuyAmount': '本期采购|金额', 'TNotBuyQuantity': '本期其他入库|数量', 'TNotBuyAmount': '本期其他入库|金额',
             'TSaleQuantity': '本期销售|数量', 'TSaleAmount': '本期销售|金额', 'TNotSaleQuantity': '本期其他出库|数量',
             'TNotSaleAmount': '本期其他出库|金额', 'EndQuantity': '期末|数量', 'EndAmount': '期末|金额',
             'LoseQty': '报损数量', 'CostPrice': '成本价', 'NowQuantity': '当前库存', 'LackQuantity': '不足数量',
             'OverQuantity': '超储数量', 'MinStorage': '最低库存', 'MaxStorage': '最高库存'})

def lines(master, detail, cols, unit='b.Unit'):
    return f"""SELECT a.OrderNo, a.OrderDate, {cols}, e.EmployeeName, b.SerialNo, b.GoodsCode, b.GoodsName,
      {unit} AS Unit, b.Quantity, b.CKPrice, b.CKAmount
    FROM {master} a JOIN {detail} b ON b.OrderNo = a.OrderNo
    LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo"""

def detail(src, extra=''):
    return f"SELECT * FROM ({src}) q WHERE %s ORDER BY OrderDate, OrderNo, SerialNo"

def by_bill(src, keys, sums):
    k = ', '.join(keys)
    s = ', '.join(f'SUM({c}) AS {c}' for c in sums)
    return f"SELECT {k}, {s} FROM ({src}) q WHERE %s GROUP BY {k} ORDER BY OrderDate, OrderNo"

move = lines('CKMove', 'CKMoveDetail', 'a.OutStoreName, a.InStoreName').replace(
    'b.CKPrice, b.CKAmount', 'b.CKPrice, b.CKAmount, b.Price, b.Amount')
other = lines('CKOtherInOut', 'CKOtherInOutDetail',
              "a.StoreName, CASE WHEN a.InOutFlag = 1 THEN '出库' ELSE '入库' END AS InOutName, t.Name AS InOutTypeName") \
    + "\n    LEFT JOIN JBSTInOutType t ON t.STInOutTypeNo = a.InOutTypeNo"
def assembly(master, detail_table):
    # The assembled (or taken apart) goods is the bill's own; its lines are the parts.
    return f"""SELECT a.OrderNo, a.OrderDate, a.StoreName, a.EmployeeName, a.GoodsCode, a.GoodsName, b.SerialNo,
      b.GoodsCode AS PartCode, b.GoodsName AS PartName, b.BaseUnit AS Unit, b.Quantity, b.CKPrice, b.CKAmount
    FROM {master} a JOIN {detail_table} b ON b.OrderNo = a.OrderNo"""
def assembly_total(master):
    return f"""SELECT * FROM (SELECT a.OrderNo, a.OrderDate, a.StoreName, a.EmployeeName, a.GoodsCode, a.GoodsName,
      a.BaseUnit AS Unit, a.Quantity, a.CKPrice, a.CKAmount FROM {master} a) q WHERE %s ORDER BY OrderDate, OrderNo"""
lose = lines('CKLose', 'CKLoseDetail', 'a.StoreName')
def count(master, detail_table, unit, bill):
    # The bill kind names the count method, which opens its own bill window.
    return f"""SELECT a.OrderNo, a.OrderDate, '{bill}' AS BillKind, a.StoreName, a.EmployeeName, b.SerialNo, b.GoodsCode, b.GoodsName,
      {unit} AS Unit, b.AccountQuantity, b.RealQuantity, b.Quantity, b.CKPrice, b.CKAmount
    FROM {master} a JOIN {detail_table} b ON b.OrderNo = a.OrderNo"""
counts = count('CKCheck', 'CKCheckDetail', 'b.BaseUnit', '盘点单(方法一)') + '\n    UNION ALL\n    ' + count('CKWholeCheck', 'CKWholeCheckDetail', 'b.BaseUnit', '盘点单(方法二)')

# The movements with the names the panel filters by; a name left empty filters nothing.
named = f"""SELECT m.*, st.StoreName, d.DepartmentName, e.EmployeeName FROM ({movements}) m
      LEFT JOIN JBStore st ON st.StoreNo = m.StoreNo
      LEFT JOIN JBDepartMent d ON d.DepartmentNo = m.DepartmentNo
      LEFT JOIN JBEmployee e ON e.EmployeeNo = m.EmployeeNo
      WHERE (:StoreName = '' OR st.StoreName = :StoreName)
        AND (:DepartmentName = '' OR d.DepartmentName = :DepartmentName)
        AND (:EmployeeName = '' OR e.EmployeeName = :EmployeeName)"""
goods_filter = """(:GoodsCode = '' OR g.GoodsCode = :GoodsCode) AND (:GoodsName = '' OR g.GoodsName = :GoodsName)
      AND (:GoodsTypeCode = '' OR t.AutoCode LIKE CAST(:GoodsTypeCode AS VARCHAR(100)) || '%')
      AND (:GoodsTypeName = '' OR t.GoodsTypeName = :GoodsTypeName)"""
ledger = f"""SELECT m.OrderNO, m.OrderDate, m.Type, m.BillKind, m.StoreName, g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit,
      m.InQuantity, m.InAmount, m.OutQuantity, m.OutAmount, m.DepartmentName, m.EmployeeName
    FROM ({named}) m
    JOIN JBGoods g ON g.GoodsNo = m.GoodsNo
    LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo
    WHERE m.OrderDate >= :BeginDate AND m.OrderDate < :EndDateNext AND {goods_filter}
    ORDER BY g.GoodsCode, m.OrderDate, m.OrderNO, m.Type"""
def period(expr, kinds=None, exclude=False):
    cond = 'm.OrderDate >= :BeginDate'
    if kinds:
        k = ', '.join(f"'{x}'" for x in kinds)
        cond += f" AND m.Type {'NOT ' if exclude else ''}IN ({k})"
    return f'COALESCE(SUM(CASE WHEN {cond} THEN {expr} ELSE 0 END), 0)'
BUY, SALE = ['进货收货', '进货退货'], ['销售出货', '销售退货']
total = f"""SELECT * FROM (
    SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit,
      COALESCE(SUM(CASE WHEN m.OrderDate < :BeginDate THEN m.InQuantity - m.OutQuantity ELSE 0 END), 0) AS BeginQuantity,
      COALESCE(SUM(CASE WHEN m.OrderDate < :BeginDate THEN m.InAmount - m.OutAmount ELSE 0 END), 0) AS BeginAmount,
      {period('m.InQuantity - m.OutQuantity', BUY)} AS TBuyQuantity, {period('m.InAmount - m.OutAmount', BUY)} AS TBuyAmount,
      {period('m.InQuantity', BUY + SALE, True)} AS TNotBuyQuantity, {period('m.InAmount', BUY + SALE, True)} AS TNotBuyAmount,
      {period('m.OutQuantity - m.InQuantity', SALE)} AS TSaleQuantity, {period('m.OutAmount - m.InAmount', SALE)} AS TSaleAmount,
      {period('m.OutQuantity', BUY + SALE, True)} AS TNotSaleQuantity, {period('m.OutAmount', BUY + SALE, True)} AS TNotSaleAmount,
      COALESCE(SUM(m.InQuantity - m.OutQuantity), 0) AS EndQuantity, COALESCE(SUM(m.InAmount - m.OutAmount), 0) AS EndAmount,
      COUNT(CASE WHEN m.OrderDate >= :BeginDate THEN 1 END) AS MovedLines
    FROM JBGoods g
    LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo
    LEFT JOIN ({named} AND m.OrderDate < :EndDateNext) m ON m.GoodsNo = g.GoodsNo
    WHERE {goods_filter}
    GROUP BY g.GoodsNo, g.GoodsCode, g.GoodsName, g.BaseUnit) q
  WHERE :ShowExecute <> '1' OR MovedLines > 0
  ORDER BY GoodsCode"""
current = """SELECT * FROM (SELECT st.StoreCode, st.StoreName, g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit, c.Quantity,
      c.LoseQty, c.CostPrice, c.Amount
    FROM CKCurrStore c JOIN JBGoods g ON g.GoodsNo = c.GoodsNo JOIN JBStore st ON st.StoreNo = c.StoreNo) q
  WHERE %s ORDER BY StoreCode, GoodsCode"""
# The alarms compare the goods' lowest and highest stock with its stock in
# each store that keeps it; a goods no store keeps counts as none in stock.
def alarm(limit, column, expr, test):
    return f"""SELECT * FROM (
    SELECT g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit, st.StoreName, g.{limit}, COALESCE(c.Quantity, 0) AS NowQuantity,
      {expr.format(q='COALESCE(c.Quantity, 0)')} AS {column}
    FROM JBGoods g JOIN CKCurrStore c ON c.GoodsNo = g.GoodsNo JOIN JBStore st ON st.StoreNo = c.StoreNo
    WHERE COALESCE(g.StopFlag, 0) = 0 AND COALESCE(g.{limit}, 0) > 0 AND {test.format(q='COALESCE(c.Quantity, 0)')}
    UNION ALL
    SELECT g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit, NULL AS StoreName, g.{limit}, 0 AS NowQuantity,
      {expr.format(q='0')} AS {column}
    FROM JBGoods g
    WHERE COALESCE(g.StopFlag, 0) = 0 AND COALESCE(g.{limit}, 0) > 0 AND {test.format(q='0')}
      AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE c.GoodsNo = g.GoodsNo)) q
  WHERE %s ORDER BY GoodsCode, StoreName"""
lack = alarm('MinStorage', 'LackQuantity', 'g.MinStorage - {q}', '{q} < g.MinStorage')
over = alarm('MaxStorage', 'OverQuantity', '{q} - g.MaxStorage', '{q} > g.MaxStorage')

D = ['OrderNo', 'OrderDate']
LINE = ['SerialNo', 'GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'CKPrice', 'CKAmount']
def f(*extra): return [('OrderDate', 3), ('OrderNo', 1)] + [(x, 1) for x in extra]
R = []
def pair(stem, dkey, tkey, dname, tname, dsql, tsql, dcols, tcols, filters):
    R.append(dict(key=dkey, name=dname, module=f'frmQry{stem}Detail', sql=dsql, cols=dcols, filters=filters))
    R.append(dict(key=tkey, name=tname, module=f'frmQry{stem}Total', sql=tsql, cols=tcols, filters=filters))
pair('CKMove', 'SQLQryCKMoveDetail', 'SQLQryCKMoveTotal', '调拨明细表', '调拨汇总表', detail(move),
     by_bill(move, D + ['OutStoreName', 'InStoreName'], ['Quantity', 'CKAmount', 'Amount']),
     D + ['OutStoreName', 'InStoreName', 'EmployeeName'] + LINE + ['Price', 'Amount'],
     D + ['OutStoreName', 'InStoreName', 'Quantity', 'CKAmount', 'Amount'], f('OutStoreName', 'InStoreName'))
pair('CKOtherInOut', 'SQLQryCKOtherInOutDetail', 'SQLQryCKOtherInOutTotal', '其他出入库明细表', '其他出入库汇总表',
     detail(other), by_bill(other, D + ['StoreName', 'InOutName', 'InOutTypeName'], ['Quantity', 'CKAmount']),
     D + ['StoreName', 'InOutName', 'InOutTypeName', 'EmployeeName'] + LINE,
     D + ['StoreName', 'InOutName', 'InOutTypeName', 'Quantity', 'CKAmount'], f('StoreName'))
for stem, dkey, tkey, dname, tname, master in (
        ('CKCombine', 'SQLQryCKCombineDetail', 'SQLQryCKCombineTotal', '商品组装明细表', '商品组装汇总表', 'CKCombine'),
        ('CKDepart', 'SQLQryCKDepartdetail', 'SQLQryCKDepartTotal', '商品拆卸明细表', '商品拆卸汇总表', 'CKDepart')):
    pair(stem, dkey, tkey, dname, tname, detail(assembly(master, master + 'Detail')), assembly_total(master),
         D + ['StoreName', 'GoodsCode', 'GoodsName', 'SerialNo', 'PartCode', 'PartName', 'Unit', 'Quantity', 'CKPrice', 'CKAmount'],
         D + ['StoreName', 'GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'CKPrice', 'CKAmount'], f('StoreName', 'GoodsName'))
pair('CKLose', 'SQLQryCKCloseDetail', 'SQLQryCKCloseTotal', '仓库报损明细表', '仓库报损汇总表', detail(lose),
     by_bill(lose, D + ['StoreName'], ['Quantity', 'CKAmount']), D + ['StoreName', 'EmployeeName'] + LINE,
     D + ['StoreName', 'Quantity', 'CKAmount'], f('StoreName'))
pair('CKCheck', 'SQLQryCKCheckDetail', 'SQLQryCKCheckTotal', '仓库盘点明细表', '仓库盘点汇总表', detail(counts),
     by_bill(counts, D + ['StoreName'], ['AccountQuantity', 'RealQuantity', 'Quantity', 'CKAmount']),
     D + ['BillKind', 'StoreName', 'SerialNo', 'GoodsCode', 'GoodsName', 'Unit', 'AccountQuantity', 'RealQuantity', 'Quantity', 'CKPrice', 'CKAmount'],
     D + ['StoreName', 'AccountQuantity', 'RealQuantity', 'Quantity', 'CKAmount'], f('StoreName'))
G = [('GoodsCode', 1), ('GoodsName', 1)]
R.append(dict(key='SQLQryCKDetail', name='库存收发明细表', module='frmQryCKDetail', sql=ledger,
              cols=['OrderDate', 'OrderNO', 'Type', 'BillKind', 'StoreName', 'GoodsCode', 'GoodsName', 'Unit', 'InQuantity', 'InAmount',
                    'OutQuantity', 'OutAmount', 'DepartmentName', 'EmployeeName'], filters=G))
R.append(dict(key='SQLQryCKTotal', name='仓库出入库汇总表', module='frmQryCKTotal', sql=total,
              cols=['GoodsCode', 'GoodsName', 'Unit', 'BeginQuantity', 'BeginAmount', 'TBuyQuantity', 'TBuyAmount',
                    'TNotBuyQuantity', 'TNotBuyAmount', 'TSaleQuantity', 'TSaleAmount', 'TNotSaleQuantity', 'TNotSaleAmount',
                    'EndQuantity', 'EndAmount'], filters=G))
R.append(dict(key='SQLQryCKCurrStore', name='库存明细表', module='frmQryCKCurrStoreDetail', sql=current,
              cols=['StoreCode', 'StoreName', 'GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'LoseQty', 'CostPrice', 'Amount'],
              filters=G + [('StoreName', 1)]))
R.append(dict(key='SQLQryCKGoodsLack', name='库存不足报警', module='frmQryCKGoodsLack', sql=lack,
              cols=['GoodsCode', 'GoodsName', 'Unit', 'StoreName', 'MinStorage', 'NowQuantity', 'LackQuantity'],
              filters=G + [('StoreName', 1)]))
R.append(dict(key='SQLQryCKGoodsAlarm', name='库存积压报警', module='frmQryCKOverTotal', sql=over,
              cols=['GoodsCode', 'GoodsName', 'Unit', 'StoreName', 'MaxStorage', 'NowQuantity', 'OverQuantity'],
              filters=G + [('StoreName', 1)]))
# The goods price grid: the goods rows, the prices editable in the grid.
PRICES = ['BRefPrice', 'SRefPrice', 'SalesPrice', 'MemberPrice', 'MinSPrice', 'MaxBPrice', 'CostPrice']
CAPS.update({'BaseUnit': '单位', 'BRefPrice': '进货价', 'SRefPrice': '零售价', 'SalesPrice': '批发价', 'MemberPrice': '会员价',
             'MinSPrice': '最低售价', 'MaxBPrice': '最高进价', 'CostPrice': '成本价'})
R.append(dict(key='SqlSetGoodsPrice', name='设置商品价格', module='frmSetGoodsPrice',
              sql=f"""SELECT a.GoodsNo, a.GoodsCode, a.GoodsName, a.BaseUnit, {', '.join('a.' + c for c in PRICES)}, a.DownLogNo
    FROM JBGoods a WHERE COALESCE(a.StopFlag, 0) = 0 AND %s ORDER BY a.GoodsCode""",
              cols=['GoodsCode', 'GoodsName', 'BaseUnit'] + PRICES, editable=PRICES, filters=G))
write('stock', R)
