import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, CAPS
CAPS.update({'CGoodsCode': '半成品编号', 'CGoodsName': '半成品名称', 'Model': '规格', 'LoseRate': '损耗率(%)',
             'MaterialQty': '需求数量', 'StQty': '库存数量', 'DiffQty': '差异数量', 'ProductCode': '成品编号',
             'ProductName': '成品名称', 'ComponentQty': '组成数量'})

# Where a component is used: one row per goods that takes it.
where_used = """SELECT * FROM (SELECT cg.GoodsCode AS CGoodsCode, cg.GoodsName AS CGoodsName, g.GoodsCode AS ProductCode,
      g.GoodsName AS ProductName, g.Model, g.BaseUnit AS Unit, c.Quantity AS ComponentQty, c.LoseRate
    FROM JBGoodsCombine c JOIN JBGoods g ON g.GoodsNo = c.GoodsNo JOIN JBGoods cg ON cg.GoodsNo = c.CGoodsNo) q
    WHERE %s ORDER BY CGoodsCode, ProductCode"""
# Materials still to take for the audited, unfinished manufacturing orders,
# against the stock of every store.
materials = """SELECT GoodsCode, GoodsName, Model, Unit, SUM(MaterialQty) AS MaterialQty, MAX(StQty) AS StQty,
      MAX(StQty) - SUM(MaterialQty) AS DiffQty
    FROM (SELECT a.OrderNo, a.OrderDate, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit AS Unit,
        COALESCE(d.Quantity, 0) - COALESCE(d.TakeQuantity, 0) AS MaterialQty,
        COALESCE((SELECT SUM(s.Quantity) FROM CKCurrStore s WHERE s.GoodsNo = d.GoodsNo), 0) AS StQty
      FROM SCManuOrder a JOIN SCManuOrderDetail d ON d.OrderNo = a.OrderNo JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
      WHERE a.CheckFlag = 1 AND COALESCE(a.InAllFlag, 0) = 0) q
    WHERE %s GROUP BY GoodsCode, GoodsName, Model, Unit ORDER BY GoodsCode"""

# The goods that have components, with how many.
products = """SELECT * FROM (SELECT g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit AS Unit,
      (SELECT COUNT(*) FROM JBGoodsCombine c WHERE c.GoodsNo = g.GoodsNo) AS ComponentCount
    FROM JBGoods g WHERE g.GoodsNo IN (SELECT GoodsNo FROM JBGoodsCombine)) q WHERE %s ORDER BY GoodsCode"""
CAPS.update({'ComponentCount': '物料数'})

write('bom', [
 dict(key='SQLQrySCBOM', name='物料清单', module='frmSCBom', sql=products,
      cols=['GoodsCode', 'GoodsName', 'Model', 'Unit', 'ComponentCount'], filters=[('GoodsCode', 1), ('GoodsName', 1)]),
 dict(key='SQLQryCSCBOM', name='产品结构逆向展开', module='frmSCCBOM', sql=where_used,
      cols=['CGoodsCode', 'CGoodsName', 'ProductCode', 'ProductName', 'Model', 'Unit', 'ComponentQty', 'LoseRate'],
      filters=[('CGoodsCode', 1), ('CGoodsName', 1)]),
 dict(key='SQLQryMaterialAny', name='物料需求分析', module='frmQryMaterialAny', sql=materials,
      cols=['GoodsCode', 'GoodsName', 'Model', 'Unit', 'MaterialQty', 'StQty', 'DiffQty'],
      filters=[('OrderDate', 3), ('OrderNo', 1)]),
])
