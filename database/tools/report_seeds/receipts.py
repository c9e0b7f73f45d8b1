import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, stock_lines, detail_sql, total_sql
rl = stock_lines('CKJHCheck', 'CKJHCheckDetail', 'Supplier', 'BuyAmount')
LS = ['Quantity','BuyAmount','TaxAmount','Amount']
LD = ['OrderNo','OrderDate','SupplierCode','SupplierName','StoreCode','StoreName','EmployeeCode','EmployeeName','GoodsCode','GoodsName','GoodsTypeName','Unit','Price'] + LS
LF = [('OrderDate',3),('OrderNo',1),('SupplierName',1),('StoreName',1),('GoodsCode',1),('GoodsName',1),('EmployeeName',1)]
def r(key, name, module, sql, cols): return dict(key=key, name=name, module=module, sql=sql, cols=cols, filters=LF)
def grp(keys): return keys + LS
write('receipts', [
 r('SQLQryCKJHCheckDetail','采购入库明细表','frmQryCKJHCheckDetail', detail_sql(rl), LD),
 r('SQLQryCKJHCheckTotal','采购入库汇总表','frmQryCKJHCheckTotal', total_sql(rl, ['OrderNo','OrderDate','SupplierCode','SupplierName','StoreName'], LS, 'OrderDate, OrderNo'), grp(['OrderNo','OrderDate','SupplierCode','SupplierName','StoreName'])),
 r('SQLQryCKSupplierDetail','供应商供货明细表','frmQryCKSupplierDetail', detail_sql(rl), LD),
 r('SQLQryCKSupplierTotal','供应商供货汇总表','frmQryCKSupplierTotal', total_sql(rl, ['SupplierCode','SupplierName'], LS), grp(['SupplierCode','SupplierName'])),
 r('SQLQryCKGoodsDetail','商品采购明细表','frmQryCKGoodsDetail', detail_sql(rl), LD),
 r('SQLQryCKGoodsTotal','商品采购汇总表','frmQryCKGoodsTotal', total_sql(rl, ['GoodsCode','GoodsName'], LS), grp(['GoodsCode','GoodsName'])),
 r('SQLQryCKEmployeeDetail','业务员采购明细表','frmQryCKEmployeeDetail', detail_sql(rl), LD),
 r('SQLQryCKEmployeeTotal','业务员采购汇总表','frmQryCKEmployeeTotal', total_sql(rl, ['EmployeeCode','EmployeeName'], LS), grp(['EmployeeCode','EmployeeName'])),
 r('SQLQryCKGoodsTypeTotal','商品类别汇总表','frmQryCKGoodsTypeTotal', total_sql(rl, ['GoodsTypeCode','GoodsTypeName'], LS), grp(['GoodsTypeCode','GoodsTypeName'])),
 r('SQLQryCKJHStoreTotal','仓库采购汇总表','frmQryCKJHStoreTotal', total_sql(rl, ['StoreCode','StoreName'], LS), grp(['StoreCode','StoreName'])),
])
