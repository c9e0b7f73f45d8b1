import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, CAPS
CAPS.update({'ShopCode': '零售店编号', 'ShopName': '零售店', 'CashierCode': '收银员编号', 'CashierName': '收银员名称',
             'EmployeeCode': '导购员编号', 'EmployeeName': '导购员名称', 'ShopTemCode': '柜组编号', 'ShopTemName': '柜组名称',
             'CardsCode': '卡编号', 'HolderNAme': '持卡人', 'CardType': '卡类型', 'PointTotal': '累计积分',
             'TotalSaleAmount': '消费金额', 'TotalSaleCount': '消费次数', 'CashAmount': '现金', 'CardAmount': '储值卡',
             'BankCardAmount': '银行卡', 'Card1Amount': '现金券', 'RealAmount': '实收金额', 'AdjustAmount': '抹零',
             'Amount': '金额', 'DisAmount': '优惠额', 'Discount': '折扣(%)', 'Price': '价格', 'Memo': '备注',
             'AutoCode': '类别编码', 'GetAmount': '取款金额', 'OverTime': '交班时间', 'OnTime': '当班时间',
             'CPhone': '电话', 'Deposit': '定金', 'Balance': '余额', 'BillCount': '单数'})

# Till sale lines with their shop, store, cashier, sales assistant, the
# assistant's counter group, card and goods type. A returned line carries a
# negative quantity and amount, so sums net sales against returns.
lines = """SELECT a.OrderNo, a.OrderDate, sh.ShopCode, sh.ShopName, st.StoreName, c.CashierCode, c.CashierName,
      e.EmployeeCode, e.EmployeeName, t.ShopTemCode, t.ShopTemName, a.CardCode AS CardsCode, b.SerialNo,
      g.GoodsCode, g.GoodsName, g.BaseUnit AS Unit, gt.GoodsTypeCode, gt.GoodsTypeName, gt.AutoCode,
      b.Price, b.Discount, b.Quantity, COALESCE(b.Price, 0) * COALESCE(b.Quantity, 0) - COALESCE(b.Amount, 0) AS DisAmount,
      b.Amount, b.Memo
    FROM QTSaleOrder a JOIN QTSaleOrderDetail b ON b.OrderNo = a.OrderNo
    LEFT JOIN JBGoods g ON g.GoodsNo = b.GoodsNo
    LEFT JOIN JBGoodsType gt ON gt.GoodsTypeNo = g.GoodsTypeNo
    LEFT JOIN QTShop sh ON sh.ShopNo = a.ShopNo
    LEFT JOIN JBStore st ON st.StoreNo = a.StoreNo
    LEFT JOIN QTCashier c ON c.CashierNo = a.CashierNo
    LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
    LEFT JOIN QTShopTem t ON t.ShopTemNo = e.ShopTemNo"""
# Till bills with their payments.
bills = """SELECT a.OrderNo, a.OrderDate, sh.ShopCode, sh.ShopName, st.StoreName, c.CashierCode, c.CashierName,
      e.EmployeeName, a.CardCode AS CardsCode, a.CashAmount, a.CardAmount, a.BankCardAmount, a.Card1Amount,
      a.RealAmount, a.AdjustAmount, a.Amount
    FROM QTSaleOrder a
    LEFT JOIN QTShop sh ON sh.ShopNo = a.ShopNo
    LEFT JOIN JBStore st ON st.StoreNo = a.StoreNo
    LEFT JOIN QTCashier c ON c.CashierNo = a.CashierNo
    LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo"""
carded = " WHERE COALESCE(a.CardCode, '') <> ''"
shifts = """SELECT a.OrderNo, sh.ShopName, c.CashierCode, c.CashierName, a.OnTime, a.OverTime, a.GetAmount
    FROM QTOnOverOrder a LEFT JOIN QTShop sh ON sh.ShopNo = a.ShopNo LEFT JOIN QTCashier c ON c.CashierNo = a.CashierNo"""
laybys = """SELECT a.OrderNo, a.OrderDate, sh.ShopName, c.CashierName, a.CPhone, a.CashAmount, a.CardAmount, a.Card1Amount,
      a.BankCardAmount, a.Deposit, a.Balance, a.Amount, a.Memo
    FROM QTLayBy a LEFT JOIN QTShop sh ON sh.ShopNo = a.ShopNo LEFT JOIN QTCashier c ON c.CashierNo = a.CashierNo"""
cards = """SELECT CardsCode, HolderNAme, CardType, PointTotal, TotalSaleAmount, TotalSaleCount FROM QTCards"""

def detail(src, order='OrderDate, OrderNo'):
    return f"SELECT * FROM ({src}) q WHERE %s ORDER BY {order}"
def grouped(src, keys, sums, order=None, count=False):
    k = ', '.join(keys)
    s = ', '.join(f'SUM({c}) AS {c}' for c in sums)
    n = ', COUNT(DISTINCT OrderNo) AS BillCount' if count else ''
    return f"SELECT {k}, {s}{n} FROM ({src}) q WHERE %s GROUP BY {k} ORDER BY {order or k}"

PERIOD = [('OrderDate', 3)]
LINE_COLS = ['OrderNo', 'OrderDate', 'ShopName', 'StoreName', 'CashierName', 'EmployeeName', 'GoodsCode', 'GoodsName',
             'GoodsTypeName', 'Unit', 'Price', 'Discount', 'Quantity', 'DisAmount', 'Amount', 'Memo']
PAY = ['CashAmount', 'CardAmount', 'BankCardAmount', 'Card1Amount', 'RealAmount', 'AdjustAmount', 'Amount']
BILL_COLS = ['OrderNo', 'OrderDate', 'ShopName', 'CashierCode', 'CashierName', 'EmployeeName', 'CardsCode'] + PAY
GOODS_F = PERIOD + [('GoodsName', 1), ('StoreName', 1), ('AutoCode', 1), ('GoodsCode', 1)]
write('till', [
 dict(key='SQLQryQTXSGoodsTotal', name='前台按商品销售汇总表', module='frmQryQTXSGoodsTotal',
      sql=grouped(lines, ['GoodsCode', 'GoodsName', 'Unit', 'GoodsTypeName', 'StoreName'], ['Quantity', 'DisAmount', 'Amount'],
                  'GoodsCode, StoreName'),
      cols=['GoodsCode', 'GoodsName', 'Unit', 'GoodsTypeName', 'StoreName', 'Quantity', 'DisAmount', 'Amount'], filters=GOODS_F),
 dict(key='SQLQryQTXSGoodsDetail', name='前台销售明细表', module='frmQryQTXSGoodsDetail',
      sql=detail(lines, 'OrderDate, OrderNo, SerialNo'), cols=LINE_COLS, filters=GOODS_F),
 dict(key='SQLQryQTXSCashierTotal', name='前台收银员收银汇总表', module='frmQryQTXSCashierTotal',
      sql=grouped(bills, ['CashierCode', 'CashierName'], PAY, count=True),
      cols=['CashierCode', 'CashierName', 'BillCount'] + PAY, filters=PERIOD + [('CashierCode', 1), ('CashierName', 1)]),
 dict(key='SQLQryQTXSCashierDetail', name='前台收银员收款明细表', module='frmQryQTXSCashierDetail',
      sql=detail(bills), cols=BILL_COLS, filters=PERIOD + [('CashierCode', 1), ('CashierName', 1)]),
 dict(key='SQLQryQTXSEmployeeTotal', name='前台按导购员销售汇总', module='frmQryQTXSEmployeeTotal',
      sql=grouped(lines, ['EmployeeCode', 'EmployeeName'], ['Quantity', 'DisAmount', 'Amount']),
      cols=['EmployeeCode', 'EmployeeName', 'Quantity', 'DisAmount', 'Amount'],
      filters=PERIOD + [('EmployeeCode', 1), ('EmployeeName', 1)]),
 dict(key='SQLQryQTXSEmployeeDetail', name='前台导购员销售明细表', module='frmQryQTXSEmployeeDetail',
      sql=detail(lines, 'OrderDate, OrderNo, SerialNo'), cols=['EmployeeCode'] + LINE_COLS,
      filters=PERIOD + [('EmployeeCode', 1), ('EmployeeName', 1)]),
 dict(key='SqlQryQTXSShopTemTotal', name='前台柜组销售汇总表', module='frmQryQTXSShopTemTotal',
      sql=grouped(lines, ['ShopTemCode', 'ShopTemName'], ['Quantity', 'DisAmount', 'Amount']),
      cols=['ShopTemCode', 'ShopTemName', 'Quantity', 'DisAmount', 'Amount'],
      filters=PERIOD + [('ShopTemCode', 1), ('ShopTemName', 1)]),
 dict(key='SqlQryQTXSShopTemDetail', name='前台柜组销售明细表', module='frmQryQTXSShopTemDetail',
      sql=detail(lines, 'OrderDate, OrderNo, SerialNo'), cols=['ShopTemCode', 'ShopTemName'] + LINE_COLS,
      filters=PERIOD + [('ShopTemCode', 1), ('ShopTemName', 1)]),
 dict(key='SqlQryQTCardTotal', name='会员卡/储值卡销售汇总表', module='frmQryQTCardTotal',
      sql=grouped(bills + carded, ['CardsCode'], ['CardAmount', 'CashAmount', 'BankCardAmount', 'Card1Amount', 'AdjustAmount',
                                                  'RealAmount', 'Amount'], count=True),
      cols=['CardsCode', 'BillCount', 'CardAmount', 'CashAmount', 'BankCardAmount', 'Card1Amount', 'AdjustAmount', 'RealAmount',
            'Amount'], filters=PERIOD + [('CardsCode', 1)]),
 dict(key='SqlQryQTCarddetail', name='会员卡/储值卡消费明细表', module='frmQryCardsDetail',
      sql=detail(lines + carded, 'OrderDate, OrderNo, SerialNo'), cols=['CardsCode'] + LINE_COLS,
      filters=PERIOD + [('CardsCode', 1)]),
 dict(key='SqlQryQTCardsTotal', name='卡类积分情况表', module='frmQryCardsTotal', sql=detail(cards, 'CardsCode'),
      cols=['CardsCode', 'HolderNAme', 'CardType', 'PointTotal', 'TotalSaleAmount', 'TotalSaleCount'], filters=[('CardsCode', 1)]),
 dict(key='SQLQryQTOverTotal', name='前台收银员取款汇总表', module='frmQryQTOverTotal',
      sql=grouped(shifts, ['ShopName', 'CashierCode', 'CashierName'], ['GetAmount'], 'ShopName, CashierCode'),
      cols=['ShopName', 'CashierCode', 'CashierName', 'GetAmount'], filters=[('OverTime', 3), ('CashierCode', 1)]),
 dict(key='SQLQryShopSaleT', name='零售店销售汇总表', module='frmQryShopSaleT',
      sql=grouped(bills, ['ShopCode', 'ShopName'], PAY, count=True),
      cols=['ShopCode', 'ShopName', 'BillCount'] + PAY, filters=PERIOD),
 dict(key='SqlQryQTDay', name='前台商品类别销售汇总表', module='frmQryQTDay',
      sql=grouped(lines, ['ShopName', 'GoodsTypeCode', 'GoodsTypeName'], ['Quantity', 'DisAmount', 'Amount']),
      cols=['ShopName', 'GoodsTypeCode', 'GoodsTypeName', 'Quantity', 'DisAmount', 'Amount'],
      filters=PERIOD + [('AutoCode', 1), ('ShopName', 1)]),
 dict(key='SQLQryQryLayBy', name='Layby 汇总表', module='frmQryLayBy', sql=detail(laybys),
      cols=['OrderNo', 'OrderDate', 'ShopName', 'CashierName', 'CPhone', 'CashAmount', 'CardAmount', 'Card1Amount',
            'BankCardAmount', 'Deposit', 'Balance', 'Amount', 'Memo'], filters=PERIOD + [('OrderNo', 1)]),
])

# The hand-held terminals' summaries run the statements of the receipt and
# delivery summaries; their advanced filter offers the same fields.
with open('database/seed/XTFCondition.reports-till.tsv', 'a') as fh:
    for module, fields in (('frmMBQryJHTotal', [('OrderDate', 3), ('OrderNo', 1), ('SupplierName', 1), ('StoreName', 1)]),
                           ('frmQryMBSaleTotal', [('OrderDate', 3), ('OrderNo', 1), ('ClientName', 1), ('StoreName', 1)])):
        for f, dt in fields:
            fh.write('\t'.join([module, f, CAPS.get(f, f), str(dt), '2' if dt == 3 else '1', '0']) + '\n')
