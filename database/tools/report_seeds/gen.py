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
        for i, c in enumerate(r['cols'], 1):
            fld.append('\t'.join([r['key'], str(i), c, CAPS.get(c, c), str(WIDTH.get(c, 80)), '1', '1', '1' if i == 1 else '0', '0']))
        for f, dt in r['filters']:
            cond.append('\t'.join([r['module'], f, CAPS.get(f, f), str(dt), '2' if dt == 3 else '1', '0']))
    for table, rows in (('XTSqlData', sql), ('XTSqlField', fld), ('XTFCondition', cond)):
        with open(f'database/seed/{table}.reports-{family}.tsv', 'w') as fh:
            fh.write('# The statements, columns and filter fields of the report windows; written by\n# database/tools/report_seeds/ (run from the repository root).\n')
            fh.write('\n'.join(rows) + '\n')
