import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, CAPS
CAPS.update({'ManuOrderNo': '生产单号', 'ManuQuantity': '已下达数量', 'FinishDate': '完工日期', 'JGQuantity': '加工数量', 'InStoreQty': '已入库数量',
             'UnFinishQty': '未完成数量', 'TakeQuantity': '已领数量', 'UsedQty': '耗用数量', 'DepartmentName': '部门车间',
             'DepartmentCode': '部门车间编号', 'TakeQty': '领料数量', 'ReturnQty': '退料数量', 'OrderNO': '单据编号',
             'RelatedOrderNo': '加工单号', 'CKAmount': '成本金额', 'CKPrice': '成本价', 'MaterialCode': '材料编号',
             'MaterialName': '材料名称'})

plans = """SELECT a.OrderNo, a.OrderDate, a.GoodsCode, a.GoodsName, a.BaseUnit AS Unit, a.Quantity, a.ManuQuantity, a.FinishDate
    FROM SCMPlan a"""
# Manufacturing orders: the goods made, how much, how much is in store.
manu = """SELECT a.OrderNo, a.OrderDate, d.DepartmentCode, a.DepartmentName, a.GoodsCode, a.GoodsName, a.BaseUnit AS Unit,
      a.Quantity AS JGQuantity, COALESCE(a.InStoreQty, 0) AS InStoreQty,
      COALESCE(a.Quantity, 0) - COALESCE(a.InStoreQty, 0) AS UnFinishQty
    FROM SCManuOrder a LEFT JOIN JBDepartMent d ON d.DepartmentNo = a.DepartmentNo"""
manu_lines = """SELECT a.OrderNo, a.OrderDate, a.DepartmentName, a.GoodsCode AS ProductCode, b.SerialNo, b.GoodsCode, b.GoodsName,
      b.BaseUnit AS Unit, b.Quantity, b.TakeQuantity, b.UsedQty
    FROM SCManuOrder a JOIN SCManuOrderDetail b ON b.OrderNo = a.OrderNo"""
instore = """SELECT a.OrderNo, a.OrderDate, st.StoreName, d.DepartmentName, a.ManuOrderNo, g.GoodsCode, a.GoodsName,
      a.BaseUnit AS Unit, a.Quantity, a.CKPrice, a.CKAmount
    FROM SCInStoreOrder a LEFT JOIN JBGoods g ON g.GoodsNo = a.GoodsNo
    LEFT JOIN JBStore st ON st.StoreNo = a.StoreNo LEFT JOIN JBDepartMent d ON d.DepartmentNo = a.DepartmentNo"""
instore_lines = """SELECT a.OrderNo, a.OrderDate, st.StoreName, d.DepartmentName, b.SerialNo, b.GoodsCode, b.GoodsName,
      b.BaseUnit AS Unit, b.Quantity, b.TakeQuantity, b.UsedQty
    FROM SCInStoreOrder a JOIN SCInStoreOrderDetail b ON b.OrderNo = a.OrderNo
    LEFT JOIN JBStore st ON st.StoreNo = a.StoreNo LEFT JOIN JBDepartMent d ON d.DepartmentNo = a.DepartmentNo"""
def material(master, detail):
    return f"""SELECT a.OrderNo, a.OrderDate, st.StoreName, d.DepartmentName, e.EmployeeName, b.SerialNo, b.RelatedOrderNo,
      b.GoodsCode, b.GoodsName, b.BaseUnit AS Unit, b.Quantity, b.CKPrice, b.CKAmount
    FROM {master} a JOIN {detail} b ON b.OrderNo = a.OrderNo
    LEFT JOIN JBStore st ON st.StoreNo = a.StoreNo LEFT JOIN JBDepartMent d ON d.DepartmentNo = a.DepartmentNo
    LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo"""

def detail(src, order='OrderDate, OrderNo'):
    return f"SELECT * FROM ({src}) q WHERE %s ORDER BY {order}"
def grouped(src, keys, sums, order=None):
    k = ', '.join(keys)
    s = ', '.join(f'SUM({c}) AS {c}' for c in sums)
    return f"SELECT {k}, {s} FROM ({src}) q WHERE %s GROUP BY {k} ORDER BY {order or k}"

# Material taken and returned per goods (and department) over a chosen
# period; empty texts filter nothing.
def taken(by_department):
    dep = "d.DepartmentCode, d.DepartmentName, " if by_department else ""
    dep_filter = ("AND (:DepartmentCode = '' OR d.DepartmentCode = :DepartmentCode) "
                  "AND (:DepartmentName = '' OR d.DepartmentName = :DepartmentName)") if by_department else ""
    def side(master, detail, take):
        q = 'b.Quantity'
        return (f"SELECT a.DepartmentNo, b.GoodsNo, {q if take else '0'} AS TakeQty, {'0' if take else q} AS ReturnQty "
                f"FROM {master} a JOIN {detail} b ON b.OrderNo = a.OrderNo "
                f"WHERE COALESCE(a.CheckFlag, 0) = 1 AND a.OrderDate >= :BeginDate AND a.OrderDate < :EndDateNext")
    keys = ("d.DepartmentCode, d.DepartmentName, " if by_department else "") + "g.GoodsCode, g.GoodsName, g.BaseUnit"
    return f"""SELECT {dep}g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit, SUM(m.TakeQty) AS TakeQty, SUM(m.ReturnQty) AS ReturnQty,
      SUM(m.TakeQty) - SUM(m.ReturnQty) AS UsedQty
    FROM ({side('SCTakeMaterial', 'SCTakeMaterialDetail', True)} UNION ALL
          {side('SCReturnMaterial', 'SCReturnMaterialDetail', False)}) m
    JOIN JBGoods g ON g.GoodsNo = m.GoodsNo
    LEFT JOIN JBDepartMent d ON d.DepartmentNo = m.DepartmentNo
    WHERE (:GoodsCode = '' OR g.GoodsCode = :GoodsCode) AND (:GoodsName = '' OR g.GoodsName = :GoodsName) {dep_filter}
    GROUP BY {keys}
    ORDER BY {keys}"""

D = [('OrderDate', 3), ('OrderNo', 1)]
G = [('GoodsCode', 1), ('GoodsName', 1)]
MAT = ['OrderNo', 'OrderDate', 'StoreName', 'DepartmentName', 'EmployeeName', 'RelatedOrderNo', 'GoodsCode', 'GoodsName',
       'Unit', 'Quantity', 'CKPrice', 'CKAmount']
write('production', [
 dict(key='SqlQrySCMPDetail', name='主生产计划单汇总表', module='frmQrySCMPDetail', sql=detail(plans),
      cols=['OrderNo', 'OrderDate', 'GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'ManuQuantity', 'FinishDate'], filters=D + G),
 dict(key='SqlQrySCMPTotal', name='主生产计划商品汇总表', module='frmQrySCMPTotal',
      sql=grouped(plans, ['GoodsCode', 'GoodsName', 'Unit'], ['Quantity', 'ManuQuantity']),
      cols=['GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'ManuQuantity'], filters=D + G),
 dict(key='SqlQrySCManuDetail', name='加工单汇总表', module='frmQrySCManuDetail', sql=detail(manu),
      cols=['OrderNo', 'OrderDate', 'DepartmentName', 'GoodsCode', 'GoodsName', 'Unit', 'JGQuantity', 'InStoreQty', 'UnFinishQty'],
      filters=D + G + [('DepartmentName', 1)]),
 dict(key='SqlQrySCManuDetail_TT', name='加工单明细表', module='frmQrySCManuDetail_TT', sql=detail(manu_lines, 'OrderDate, OrderNo, SerialNo'),
      cols=['OrderNo', 'OrderDate', 'DepartmentName', 'GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'TakeQuantity', 'UsedQty'],
      filters=D + G),
 dict(key='SqlQrySCInStoreGoodsTotal', name='商品生产入库汇总表', module='frmQrySCInStoreGoodsTotal',
      sql=grouped(manu, ['GoodsCode', 'GoodsName', 'Unit'], ['JGQuantity', 'InStoreQty', 'UnFinishQty']),
      cols=['GoodsCode', 'GoodsName', 'Unit', 'JGQuantity', 'InStoreQty', 'UnFinishQty'], filters=D + G),
 dict(key='SqlQrySCInStoreDepTotal', name='部门生产入库汇总表', module='frmQrySCInStoreDepTotal',
      sql=grouped(manu, ['DepartmentCode', 'DepartmentName', 'GoodsCode', 'GoodsName', 'Unit'], ['JGQuantity', 'InStoreQty', 'UnFinishQty']),
      cols=['DepartmentCode', 'DepartmentName', 'GoodsCode', 'GoodsName', 'Unit', 'JGQuantity', 'InStoreQty', 'UnFinishQty'],
      filters=D + G + [('DepartmentName', 1)]),
 dict(key='SqlQrySCInStoreTotal', name='生产验收入库汇总表', module='frmQrySCInStoreTotal',
      sql=detail(instore),
      cols=['OrderNo', 'OrderDate', 'StoreName', 'DepartmentName', 'ManuOrderNo', 'GoodsCode', 'GoodsName', 'Unit', 'Quantity',
            'CKPrice', 'CKAmount'], filters=D + [('StoreName', 1), ('DepartmentName', 1)]),
 dict(key='SqlSqySCInStoreDetail', name='生产验收入库明细表', module='frmQrySCInStoreDetail',
      sql=detail(instore_lines, 'OrderDate, OrderNo, SerialNo'),
      cols=['OrderNo', 'OrderDate', 'StoreName', 'DepartmentName', 'GoodsCode', 'GoodsName', 'Unit', 'Quantity', 'TakeQuantity',
            'UsedQty'], filters=D + [('StoreName', 1), ('DepartmentName', 1)]),
 dict(key='SqlQrySCTakeGoodsTotal', name='商品领料汇总表', module='frmQrySCTakeGoodsTotal', sql=taken(False),
      cols=['GoodsCode', 'GoodsName', 'Unit', 'TakeQty', 'ReturnQty', 'UsedQty'], filters=G),
 dict(key='SqlQrySCTakeDepGoodsTotal', name='部门车间领料汇总表', module='frmQrySCTakeDepGoodsTotal', sql=taken(True),
      cols=['DepartmentCode', 'DepartmentName', 'GoodsCode', 'GoodsName', 'Unit', 'TakeQty', 'ReturnQty', 'UsedQty'],
      filters=G + [('DepartmentName', 1)]),
 dict(key='SQLQryTakeMateriTotal', name='领料单汇总表', module='frmQryTakeMateriTotal',
      sql=grouped(material('SCTakeMaterial', 'SCTakeMaterialDetail'), ['OrderNo', 'OrderDate', 'StoreName', 'DepartmentName', 'EmployeeName'],
                  ['Quantity', 'CKAmount'], 'OrderDate, OrderNo'),
      cols=['OrderNo', 'OrderDate', 'StoreName', 'DepartmentName', 'EmployeeName', 'Quantity', 'CKAmount'],
      filters=D + [('StoreName', 1), ('DepartmentName', 1)]),
 dict(key='SQLQryTakeMaterialDetail', name='领料单明细表', module='frmQryTakeMaterialDetail',
      sql=detail(material('SCTakeMaterial', 'SCTakeMaterialDetail'), 'OrderDate, OrderNo, SerialNo'), cols=MAT,
      filters=D + [('StoreName', 1), ('DepartmentName', 1)]),
 dict(key='QryTakeReMaterialTotal', name='退料单汇总表', module='frmQryTakeReMaterialTotal',
      sql=grouped(material('SCReturnMaterial', 'SCReturnMaterialDetail'), ['OrderNo', 'OrderDate', 'StoreName', 'DepartmentName', 'EmployeeName'],
                  ['Quantity', 'CKAmount'], 'OrderDate, OrderNo'),
      cols=['OrderNo', 'OrderDate', 'StoreName', 'DepartmentName', 'EmployeeName', 'Quantity', 'CKAmount'],
      filters=D + [('StoreName', 1), ('DepartmentName', 1)]),
 dict(key='SQLQryTakeReMaterialDetail', name='退料单明细表', module='frmQryTakeReMaterialDetail',
      sql=detail(material('SCReturnMaterial', 'SCReturnMaterialDetail'), 'OrderDate, OrderNo, SerialNo'), cols=MAT,
      filters=D + [('StoreName', 1), ('DepartmentName', 1)]),
])
