import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, CAPS, movements
CAPS.update({'ClientCode': '客户编号', 'ClientName': '客户名称', 'Amount': '销售金额', 'CKAmount': '成本金额',
             'ProfitAmount': '毛利', 'ProfitRate': '毛利率%', 'Type': '业务类型', 'OutQuantity': '实销数量',
             'OutCKAmount': '实销成本', 'Quantity': '库存数量', 'StockAmount': '库存金额',
             'BeQuantity': '期初|数量', 'BeAmount': '期初|金额', 'SaleQuantity': '销售|数量', 'SaleCKAmount': '销售|成本',
             'SaleReQuantity': '销售退回|数量', 'SaleReCKAmount': '销售退回|成本', 'RealSaleQuantity': '实际销售|数量',
             'RealSaleCKAmount': '实际销售|成本', 'EnQuantity': '期末|数量', 'EnAmount': '期末|金额',
             'InQuantity': '入库数量', 'InAmount': '入库金额', 'OutAmount': '出库金额', 'LineCount': '笔数',
             'MinPrice': '价格|最低', 'MaxPrice': '价格|最高', 'AvgPrice': '价格|平均', 'LastPrice': '价格|最近'})

# Lines of audited deliveries and sales returns (returns negative), with the
# sales amount without tax, the cost and the margin.
sales = """SELECT a.OrderNo, a.OrderDate, CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN '销售退回' ELSE '销售出货' END AS Type,
      p.ClientCode, a.ClientName, a.StoreName, b.SerialNo, b.GoodsCode, b.GoodsName, b.BaseUnit AS Unit,
      CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN -1 ELSE 1 END * b.Quantity AS Quantity,
      CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN -1 ELSE 1 END * COALESCE(b.SaleAmount, 0) AS Amount,
      CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN -1 ELSE 1 END * COALESCE(b.CKAmount, 0) AS CKAmount
    FROM CKXSCheck a JOIN CKXSCheckDetail b ON b.OrderNo = a.OrderNo
    LEFT JOIN JBClient p ON p.ClientNo = a.ClientNo
    WHERE COALESCE(a.CheckFlag, 0) = 1"""
def margin(keys, order):
    k = ', '.join(keys)
    return f"""SELECT {k}, SUM(Amount) AS Amount, SUM(CKAmount) AS CKAmount, SUM(Amount - CKAmount) AS ProfitAmount
  FROM ({sales}) q WHERE %s GROUP BY {k} ORDER BY {order}"""
margin_detail = f"""SELECT q.*, Amount - CKAmount AS ProfitAmount FROM ({sales}) q WHERE %s
  ORDER BY OrderDate, OrderNo, SerialNo"""

goods_filter = """(:GoodsCode = '' OR g.GoodsCode = :GoodsCode) AND (:GoodsName = '' OR g.GoodsName = :GoodsName)
      AND (:GoodsTypeName = '' OR t.GoodsTypeName = :GoodsTypeName)"""
# Slow-moving goods: net sales of the period (optional dates) against the
# stock; a threshold left empty keeps every goods.
slow = f"""SELECT * FROM (
    SELECT g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit, t.GoodsTypeName,
      COALESCE(s.Quantity, 0) AS Quantity, COALESCE(s.Amount, 0) AS Amount,
      COALESCE(o.OutQuantity, 0) AS OutQuantity, COALESCE(o.OutCKAmount, 0) AS OutCKAmount
    FROM JBGoods g
    LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo
    LEFT JOIN (SELECT c.GoodsNo, SUM(c.Quantity) AS Quantity, SUM(c.Amount) AS Amount
               FROM CKCurrStore c JOIN JBStore st ON st.StoreNo = c.StoreNo
               WHERE :StoreName = '' OR st.StoreName = :StoreName GROUP BY c.GoodsNo) s ON s.GoodsNo = g.GoodsNo
    LEFT JOIN (SELECT b.GoodsNo,
                 SUM(CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN -b.Quantity ELSE b.Quantity END) AS OutQuantity,
                 SUM(CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN -b.CKAmount ELSE b.CKAmount END) AS OutCKAmount
               FROM CKXSCheck a JOIN CKXSCheckDetail b ON b.OrderNo = a.OrderNo
               LEFT JOIN JBClient p ON p.ClientNo = a.ClientNo
               LEFT JOIN JBStore st ON st.StoreNo = a.StoreNo
               LEFT JOIN JBDepartMent d ON d.DepartmentNo = a.DepartmentNo
               LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
               WHERE COALESCE(a.CheckFlag, 0) = 1
                 AND COALESCE(a.OrderDate >= :BeginDate, 1 = 1) AND COALESCE(a.OrderDate < :EndDateNext, 1 = 1)
                 AND (:ClientCode = '' OR p.ClientCode = :ClientCode) AND (:ClientName = '' OR p.ClientName = :ClientName)
                 AND (:StoreName = '' OR st.StoreName = :StoreName)
                 AND (:DepartmentName = '' OR d.DepartmentName = :DepartmentName)
                 AND (:EmployeeName = '' OR e.EmployeeName = :EmployeeName)
               GROUP BY b.GoodsNo) o ON o.GoodsNo = g.GoodsNo
    WHERE {goods_filter}) q
  WHERE COALESCE(OutQuantity < :OutQuantity, 1 = 1) AND COALESCE(Quantity > :Quantity, 1 = 1)
  ORDER BY GoodsCode"""

# The month's sales per goods between the stock before and after it.
mv = movements
def month_sum(expr, cond):
    return f'COALESCE(SUM(CASE WHEN {cond} THEN {expr} ELSE 0 END), 0)'
inside = 'm.OrderDate >= :MonthDate'
month = f"""SELECT q.*, SaleQuantity - SaleReQuantity AS RealSaleQuantity, SaleCKAmount - SaleReCKAmount AS RealSaleCKAmount
  FROM (
    SELECT g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit, t.GoodsTypeName,
      {month_sum('m.InQuantity - m.OutQuantity', 'm.OrderDate < :MonthDate')} AS BeQuantity,
      {month_sum('m.InAmount - m.OutAmount', 'm.OrderDate < :MonthDate')} AS BeAmount,
      {month_sum('m.OutQuantity', inside + " AND m.Type = '销售出货'")} AS SaleQuantity,
      {month_sum('m.OutAmount', inside + " AND m.Type = '销售出货'")} AS SaleCKAmount,
      {month_sum('m.InQuantity', inside + " AND m.Type = '销售退货'")} AS SaleReQuantity,
      {month_sum('m.InAmount', inside + " AND m.Type = '销售退货'")} AS SaleReCKAmount,
      COALESCE(SUM(m.InQuantity - m.OutQuantity), 0) AS EnQuantity, COALESCE(SUM(m.InAmount - m.OutAmount), 0) AS EnAmount
    FROM JBGoods g
    LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo
    LEFT JOIN ({mv}) m ON m.GoodsNo = g.GoodsNo AND m.OrderDate < :MonthDateNext
    WHERE {goods_filter}
    GROUP BY g.GoodsCode, g.GoodsName, g.BaseUnit, t.GoodsTypeName) q
  ORDER BY GoodsCode"""

# New goods (flagged in the goods list): everything they took in and gave out
# so far, and their stock.
new_goods = f"""SELECT * FROM (
    SELECT g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit,
      COALESCE(m.InQuantity, 0) AS InQuantity, COALESCE(m.InAmount, 0) AS InAmount,
      COALESCE(m.OutQuantity, 0) AS OutQuantity, COALESCE(m.OutAmount, 0) AS OutAmount,
      COALESCE(s.Quantity, 0) AS Quantity, COALESCE(s.Amount, 0) AS Amount
    FROM JBGoods g
    LEFT JOIN (SELECT GoodsNo, SUM(InQuantity) AS InQuantity, SUM(InAmount) AS InAmount, SUM(OutQuantity) AS OutQuantity,
                 SUM(OutAmount) AS OutAmount FROM ({mv}) x GROUP BY GoodsNo) m ON m.GoodsNo = g.GoodsNo
    LEFT JOIN (SELECT GoodsNo, SUM(Quantity) AS Quantity, SUM(Amount) AS Amount FROM CKCurrStore GROUP BY GoodsNo) s
      ON s.GoodsNo = g.GoodsNo
    WHERE COALESCE(g.NewFlag, 0) = 1) q
  WHERE %s ORDER BY GoodsCode"""

# Prices a goods was bought or sold at over a chosen period.
def prices(master, detail, amount):
    return f"""SELECT * FROM (
    SELECT g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit, COUNT(*) AS LineCount, SUM(b.Quantity) AS Quantity,
      SUM(b.{amount}) AS Amount, MIN(b.Price) AS MinPrice, MAX(b.Price) AS MaxPrice,
      CASE WHEN SUM(b.Quantity) = 0 THEN NULL ELSE SUM(b.{amount}) / SUM(b.Quantity) END AS AvgPrice,
      (SELECT b2.Price FROM {master} a2 JOIN {detail} b2 ON b2.OrderNo = a2.OrderNo
        WHERE b2.GoodsNo = g.GoodsNo AND COALESCE(a2.CheckFlag, 0) = 1 AND COALESCE(a2.InOutTypeNo, 1) <> 2
          AND a2.OrderDate >= :BeginDate AND a2.OrderDate < :EndDateNext
        ORDER BY a2.OrderDate DESC, a2.OrderNo DESC, b2.SerialNo DESC LIMIT 1) AS LastPrice
    FROM {master} a JOIN {detail} b ON b.OrderNo = a.OrderNo JOIN JBGoods g ON g.GoodsNo = b.GoodsNo
    WHERE COALESCE(a.CheckFlag, 0) = 1 AND COALESCE(a.InOutTypeNo, 1) <> 2
      AND a.OrderDate >= :BeginDate AND a.OrderDate < :EndDateNext
      AND (:GoodsCode = '' OR g.GoodsCode = :GoodsCode) AND (:GoodsName = '' OR g.GoodsName = :GoodsName)
    GROUP BY g.GoodsNo, g.GoodsCode, g.GoodsName, g.BaseUnit) q
  ORDER BY GoodsCode"""

D = [('OrderDate', 3)]
G = [('GoodsCode', 1), ('GoodsName', 1)]
PRICE_COLS = ['GoodsCode', 'GoodsName', 'Unit', 'LineCount', 'Quantity', 'Amount', 'MinPrice', 'MaxPrice', 'AvgPrice', 'LastPrice']
write('analysis', [
 dict(key='SQLQryXSMLClientTotal', name='客户销售毛利汇总表', module='frmQryXSMLClientTotal',
      sql=margin(['ClientCode', 'ClientName'], 'ClientCode'),
      cols=['ClientCode', 'ClientName', 'Amount', 'CKAmount', 'ProfitAmount'], filters=D + [('ClientName', 1), ('StoreName', 1)]),
 dict(key='SQLQryXSGoodsTotal', name='商品销售毛利汇总表', module='frmQryXSMLGoosTotal',
      sql=margin(['GoodsCode', 'GoodsName', 'Unit'], 'GoodsCode'),
      cols=['GoodsCode', 'GoodsName', 'Unit', 'Amount', 'CKAmount', 'ProfitAmount'], filters=D + G),
 dict(key='SQLQryXSMLDetail', name='销售毛利明细表', module='frmQryXSMLDetail', sql=margin_detail,
      cols=['OrderNo', 'OrderDate', 'Type', 'ClientName', 'StoreName', 'GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'Amount',
            'CKAmount', 'ProfitAmount'], filters=D + G + [('OrderNo', 1)]),
 dict(key='SQLQryXSMLOrderDetail', name='销售按单毛利', module='frmQryXSMLOrderDetail',
      sql=margin(['OrderNo', 'OrderDate', 'Type', 'ClientCode', 'ClientName', 'StoreName'], 'OrderDate, OrderNo'),
      cols=['Type', 'OrderNo', 'OrderDate', 'ClientCode', 'ClientName', 'StoreName', 'Amount', 'CKAmount', 'ProfitAmount'],
      filters=D + [('OrderNo', 1), ('ClientName', 1)]),
 dict(key='SQLQryXSZSTotal', name='滞销商品统计表', module='frmQryXSZSTotal', sql=slow,
      cols=['GoodsCode', 'GoodsName', 'Unit', 'GoodsTypeName', 'Quantity', 'Amount', 'OutQuantity', 'OutCKAmount'], filters=G),
 dict(key='SQLQryCKXSMonthTotal', name='销售月报表', module='frmQryCKXSMonthTotal', sql=month,
      cols=['GoodsCode', 'GoodsName', 'Unit', 'BeQuantity', 'BeAmount', 'SaleQuantity', 'SaleCKAmount', 'SaleReQuantity',
            'SaleReCKAmount', 'RealSaleQuantity', 'RealSaleCKAmount', 'EnQuantity', 'EnAmount'], filters=G),
 dict(key='SQLQryNewGoodsTotal', name='新商品进销存统计', module='frmQryNewGoodsTotal', sql=new_goods,
      cols=['GoodsCode', 'GoodsName', 'Unit', 'InQuantity', 'InAmount', 'OutQuantity', 'OutAmount', 'Quantity', 'Amount'],
      filters=G),
 dict(key='SqlQryCKJHCheckAlas', name='商品采购价格分析表', module='frmQryCKJHCheckAlas',
      sql=prices('CKJHCheck', 'CKJHCheckDetail', 'BuyAmount'), cols=PRICE_COLS, filters=G),
 dict(key='SqlQryCKXSCheckAlas', name='商品销售价格分析表', module='frmQryCKXSCheckAlas',
      sql=prices('CKXSCheck', 'CKXSCheckDetail', 'SaleAmount'), cols=PRICE_COLS, filters=G),
])
