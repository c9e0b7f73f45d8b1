#!/usr/bin/env python3
"""Builds database/schema/schema.txt, the one definition of every table the
programs create, from the design inventory of tables and columns plus the
decisions kept below (keys, unique codes, foreign keys, table classes, type
corrections and the few columns the inventory does not name).

    python3 database/tools/schema_from_inventory.py INVENTORY.tsv > database/schema/schema.txt
    python3 database/tools/schema_from_inventory.py INVENTORY.tsv --check database/schema/schema.txt
    python3 database/tools/schema_from_inventory.py INVENTORY.tsv --report

The output is deterministic: tables and columns keep the order of their first
appearance after sorting the tables by name. `--check` exits non-zero when the
committed file differs from what the inventory and the rules give; `--report`
lists the inventory entries that are not tables and why.
"""

import re
import sys
from collections import OrderedDict

# ---------------------------------------------------------------------------
# Which inventory entries are tables, and where they live.
# ---------------------------------------------------------------------------

# Entries whose name starts like this are not tables; the reason is reported.
NOT_TABLES = [
    (r'^stmt:', 'result or condition column of a named statement (data of XTSqlData)'),
    (r'^query:', 'columns of a query result, not a table'),
    (r'^\(query ', 'columns a named query exposes, not a table'),
    (r'^proc:', 'result set of a stored routine (a C++ routine in this port)'),
    (r'^P_', 'parameter or result of a stored routine (a C++ routine in this port)'),
    (r'^Operations\(\)', 'result of the desktop summary routine'),
    (r'^Expand \(proc\)', 'parameters of the bill-of-materials expansion routine'),
    (r'^#', 'per-connection temporary table (kept in memory or as a TEMP table by its window)'),
    (r'^V_', 'view (defined with the windows that read it)'),
    (r'^SQLQry|^SQLSelect|^SqlSet', 'result columns of a named statement (data of XTSqlData)'),
    (r'^RESTORE FILELISTONLY', 'SQL Server backup file list; the backup format of this port replaces it'),
    (r'^sp_who', 'SQL Server process list; pg_stat_activity in this port'),
    (r'^SysObjects$', 'SQL Server system catalogue; sqlite_master / information_schema in this port'),
    (r'^\(any bill (master|line)\)$', 'describes the optional fields the bill framework handles; each bill table lists its own'),
    (r'^JBUser\[hosted\]$', "table of the hosting provider's catalogue database, never created by these programs"),
    (r'^table$', 'header line of the inventory'),
]

def alias_key(name):
    """An inventory description without its trailing cross-reference: '(store base table, X)' -> '(store base table)'."""
    m = re.match(r'^(\([^,()]*),[^()]*\)$', name)
    return m.group(1) + ')' if m else name


# Inventory names that describe columns of named tables.
ALIASES = {
    '(department base table)': ['JBDepartMent'],
    '(employee base table)': ['JBEmployee'],
    '(expense item table)': ['JBExpense'],
    '(store base table)': ['JBStore'],
    '(purchase / purchase-return order lines)': ['JHOrderDetail', 'JHReOrderDetail'],
    '(sales / sales-return order lines)': ['XSOrderDetail', 'XSReOrderDetail'],
    '(bill masters of purchase receipt / sales delivery)': ['CKJHCheck', 'CKXSCheck'],
}

BILL_MASTERS = [
    'JHOrder', 'JHReOrder', 'CKJHCheck', 'JHExpense', 'JHPay',
    'XSOrder', 'XSReOrder', 'CKXSCheck', 'XSExpense', 'XSReceive',
    'CKInitStore', 'CKMove', 'CKOtherInOut', 'CKLose', 'CKCombine', 'CKDepart',
    'CKCheck', 'CKWholeCheck', 'CKSaveCheck', 'CKAdjustPc',
    'CWExpense', 'CWInCome', 'CWBank',
    'SCMPlan', 'SCManuOrder', 'SCTakeMaterial', 'SCReturnMaterial', 'SCInStoreOrder',
]
BILL_LINES = [m + 'Detail' for m in BILL_MASTERS if m != 'SCMPlan']

GENERIC = {
    '<bill master>': BILL_MASTERS,
    '<bill lines>': BILL_LINES,
    '<payment/receipt lines>': ['JHPayDetail', 'XSReceiveDetail'],
    '<payment/receipt masters>': ['JHPay', 'XSReceive'],
    '<stock/expense masters>': ['CKJHCheck', 'CKXSCheck', 'JHExpense', 'XSExpense'],
}
# <order masters>: the link columns belong to the orders of their side.
ORDER_MASTER_COLUMNS = {
    'CKJHCheckOrderNO': ['JHOrder', 'JHReOrder'],
    'JHPayOrderNO': ['JHOrder', 'JHReOrder'],
    'CKXSCheckOrderNO': ['XSOrder', 'XSReOrder'],
    'XSReceiveOrderNO': ['XSOrder', 'XSReOrder'],
    'SettleTypeFlag': ['JHOrder', 'JHReOrder', 'XSOrder', 'XSReOrder'],
}

# Tables copied column for column from another (the English-edition copies and
# the till's held and lay-by bills), listed as copy -> source.
COPIES = {
    'XTFConditionE': 'XTFCondition',
    'XTModuleE': 'XTModule',
    'XTModuleGroupE': 'XTModuleGroup',
    'XTSqlDataE': 'XTSqlData',
    'XTSqlFieldE': 'XTSqlField',
    'QTHalSaleOrder': 'QTSaleOrder',
    'QTHalSaleOrderDetail': 'QTSaleOrderDetail',
    'QTLayByDetail1': 'QTSaleOrderDetail',
}

# Where a table lives. Everything else is an account-set table.
SCOPE = {
    'AccountInfo': 'catalogue',
    'QTBill': 'till', 'DownLog': 'till', 'FuncKeySet': 'till', 'QTTillInfo': 'till',
    'QTHalSaleOrder': 'till', 'QTHalSaleOrderDetail': 'till', 'QTSaleBook': 'till',
    'QTLayByBook': 'till', 'QTLayByChange': 'till',
    'xtgoods': 'goodsref',
}
# Account-set tables the till's local store mirrors.
TILL_MIRRORS = [
    'JBStore', 'JBEmployee', 'JBGoodsType', 'JBGoods', 'JBGoodsBarCode', 'QTVoucher',
    'QTShop', 'QTShopTem', 'QTCards', 'QTCashier', 'QTCashierRight', 'QTCardDiscount',
    'QTSysSet', 'QTAddCardAmount', 'QTSaleOrder', 'QTSaleOrderDetail', 'QTOnOverOrder',
    'QTLayBy', 'QTLayByDetail1',
]

# Table classes (XTTables: system -> SysDefault 1, base -> TType 1).
SYSTEM = [
    'JBBill', 'XTFCondition', 'XTFConditionE', 'XTFilterTemp', 'XTGroupRight', 'XTModule',
    'XTModuleE', 'XTModuleGroup', 'XTModuleGroupE', 'XTReport', 'XTSetField', 'XTSqlData',
    'XTSqlDataE', 'XTSqlField', 'XTSqlFieldE', 'XTSysRight', 'XTTables', 'XTUpgrade',
    'QTSysSet', 'MB_SysSet',
]
BASE = [
    'JBAccountDetail', 'JBAccountObj', 'JBBank', 'JBBrand', 'JBClient', 'JBClientLevel',
    'JBClientType', 'JBDepartMent', 'JBEmployee', 'JBExpense', 'JBExpenseType', 'JBGoods',
    'JBGoodsBarCode', 'JBGoodsCombine', 'JBGoodsType', 'JBOrgan', 'JBSTInOutType', 'JBStore',
    'JBSupplier', 'JBSupplierType', 'JBUser', 'XTOPRight',
    'KHBChanceLevel', 'KHBClientKind', 'KHBCreditLevel', 'KHBIndustry', 'KHBInterviewType',
    'KHBSourece', 'KHBStatus', 'KHContactKind', 'KHContactMeans', 'KHContactMan',
    'QTShop', 'QTShopTem', 'QTCashier', 'QTCashierRight', 'QTCards', 'QTCardDiscount', 'QTVoucher',
]

# ---------------------------------------------------------------------------
# Columns: corrections, additions, removals.
# ---------------------------------------------------------------------------

# Columns that hold no data (computed in queries).
DROP_COLUMNS = {
    ('FZOAInfo', 'SenDName'), ('QTLayBy', 'REFOUND'), ('QTSaleOrder', 'Qty'),
}

# Type decided here instead of from the inventory.
TYPE_OVERRIDES = {
    ('AccountInfo', 'AccountNo'): 'int',
    ('AccountInfo', 'OrgDptNo'): 'text(10)',
    ('AccountInfo', 'PosFlag'): 'flag',
    ('JBSTInOutType', 'STInOutTypeNo'): 'int',      # "key, an integer"
    ('CKOtherInOut', 'STInOutTypeNo'): 'int',
    ('CKOtherInOut', 'InOutTypeNo'): 'int',
    ('XTOPRight', 'ModuleID'): 'int',
    ('XTSqlData', 'ClientUseFlag'): 'flag',
    ('JBUser', 'Password'): 'text',                 # salted hashes are longer than the clear text
    ('QTCashier', 'Password'): 'text',
    ('QTCards', 'Password'): 'text',
    ('QTSysSet', 'SysSetNo'): 'text(20)',
    ('MB_SysSet', 'Chart3D'): 'flag',
    ('XTModule', 'ModuleId'): 'identity',
    ('XTReport', 'ReportNo'): 'identity',
    ('JBBill', 'OrderNo'): 'int',                   # serial counter of the kind
    ('XTUpgrade', 'CurrVersion'): 'numeric(9,2)',
    ('JBAccountObj', 'ParentNo'): 'text(20)',
    ('JBClientType', 'ParentNo'): 'text(20)',
    ('JBDepartMent', 'ParentNo'): 'text(20)',
    ('JBExpenseType', 'ParentNo'): 'text(20)',
    ('JBGoodsType', 'ParentNo'): 'text(20)',
    ('JBSupplierType', 'ParentNo'): 'text(20)',
    ('XTModuleGroup', 'ParentNo'): 'int',
    ('XTModuleGroup', 'GroupNo'): 'int',
}

# Columns the inventory does not name but the programs need.
EXTRA_COLUMNS = {
    # operator messages are marked read one by one
    'FZOAInfo': [('OAInfoID', 'identity')],
    # announcements and memos belong to an operator by number, not by the
    # name shown (two operators may share a name)
    'FZAffiche': [('AfficheManNo', 'text(20)')],
    'FZMemory': [('OperatorNo', 'text(20)')],
    # P_IniModuleName selects modules by the code of their group
    'XTModule': [('AutoCode', 'text(50)')],
    # right types offered per module group (P_GroupRight)
    'XTGroupRight': [('GroupNo', 'int'), ('RightTypeNo', 'int')],
    # exported with the system tables; holds per-module field settings
    'XTSetField': [('ModuleNo', 'text(50)'), ('FieldName', 'text(50)'), ('FieldValue', 'text')],
    # the till's local numbering table
    'QTBill': [],
    # demonstration books are marked in the catalogue, never told by their name
    'AccountInfo': [('DemoFlag', 'flag')],
    # the identity of one local store, carried by the till's bill numbers so
    # that a store made anew never repeats a number the server already has
    'QTTillInfo': [('TillId', 'text(10)')],
    # the till's bookkeeping of each sale it stored: whether its amounts are in
    # the shift and its voucher is marked on the server, and the card basis
    # (card kind, the part earning no points, amount per point) its upload uses
    'QTSaleBook': [('OrderNo', 'text(30)'), ('CardType', 'int'), ('NoDiscountAmount', 'money'),
                   ('PerJFAmount', 'money'), ('ShiftCounted', 'flag'), ('VoucherMarked', 'flag'),
                   ('Uploaded', 'flag')],
    # the till's bookkeeping of each lay-by in its local store: the Deposit of
    # the server's copy it was last in step with (null: never on the server),
    # and a server write under way (the sale or refund number and its kind),
    # settled locally once the server has it
    'QTLayByBook': [('OrderNo', 'text(30)'), ('ServerDeposit', 'money'), ('PendingNo', 'text(30)'),
                    ('PendingKind', 'int')],
    # the sales an offline lay-by change carries (1 the instalment, 2 the
    # goods sale of a pick-up, 3 its reversal), uploaded only together with
    # the change; the reason of the last upload that refused it
    'QTLayByChange': [('SaleNo', 'text(30)'), ('Kind', 'int'), ('OrderNo', 'text(30)'),
                      ('Refusal', 'text(200)')],
    # costing state of a goods: the last valued movement (so that its reversal
    # gives back the cost exactly) and the price of the movement under way
    'CKGoodsCost': [('GoodsNo', 'text(20)'), ('LastQty', 'qty'), ('LastPrice', 'money'),
                    ('StockBefore', 'qty'), ('CostBefore', 'money'), ('CostAfter', 'money'),
                    ('PendingQty', 'qty'), ('PendingPrice', 'money')],
    # cost layers of the first-in-first-out and last-in-first-out methods, per
    # goods and store: what is left (Quantity) and its value (Amount), and the
    # bill line that opened it
    'CKCostLayer': [('LayerNo', 'identity'), ('GoodsNo', 'text(20)'), ('InQty', 'qty'),
                    ('Quantity', 'qty'), ('Price', 'money'), ('StoreNo', 'text(20)'),
                    ('Amount', 'money'), ('SourceRef', 'text(80)')],
    # what each bill line took from a layer (positive) or put into it
    # (negative), as posted (OutQty, OutAmount) and what of a take is still
    # out (Quantity, Amount), so that returned goods go back and a reversed
    # line undoes exactly what it did
    'CKCostUse': [('UseNo', 'identity'), ('GoodsNo', 'text(20)'), ('LayerNo', 'int'),
                  ('Quantity', 'qty'), ('StoreNo', 'text(20)'), ('Amount', 'money'),
                  ('SourceRef', 'text(80)'), ('OutQty', 'qty'), ('OutAmount', 'money')],
    # the retail day-end run that claimed the till bill (the cashier's Memo
    # stays the cashier's)
    'QTSaleOrder': [('DayEndRun', 'text(40)')],
}

# Text columns compared without regard to case (codes, names, bar codes),
# unless they take part in a key.
CI_NAME = re.compile(r'(code|name)$', re.IGNORECASE)
CI_EXCLUDE = {'AutoCode'}
# Key columns that still compare without regard to case: no other table refers
# to them (an auxiliary bar code is unique whatever its letter case).
CI_KEYS = {('JBGoodsBarCode', 'BarCode')}

# Floating columns that are ratios rather than quantities.
RATIO_NAME = re.compile(r'(rate|discount|percent)', re.IGNORECASE)

# ---------------------------------------------------------------------------
# Keys and references.
# ---------------------------------------------------------------------------

PRIMARY = {
    'AccountInfo': ['AccountNo'],
    'CKCurrStore': ['GoodsNo', 'StoreNo'],
    'CKGoodsCost': ['GoodsNo'],
    'CKCostLayer': ['LayerNo'],
    'CKCostUse': ['UseNo'],
    'DownLog': ['DownTable'],
    'FZAffiche': ['AfficheNo'],
    'FZMemory': ['FZMemoryNo'],
    'FZOAInfo': ['OAInfoID'],
    'JBAccountDetail': ['AccSubjectNo'],
    'JBAccountObj': ['TypeNo'],
    'JBBill': ['BillName'],
    'JBBrand': ['BrandNo'],
    'JBClient': ['ClientNo'],
    'JBClientLevel': ['ClientLevelNo'],
    'JBClientType': ['TypeNo'],
    'JBDepartMent': ['DepartmentNo'],
    'JBEmployee': ['EmployeeNo'],
    'JBExpense': ['ExpenseNo'],
    'JBExpenseType': ['TypeNo'],
    'JBGoods': ['GoodsNo'],
    'JBGoodsBarCode': ['BarCode'],
    'JBGoodsCombine': ['GoodsNo', 'CGoodsNo'],
    'JBGoodsType': ['GoodsTypeNo'],
    'JBOrgan': ['OrganNO'],
    'JBSTInOutType': ['STInOutTypeNo'],
    'JBStore': ['StoreNo'],
    'JBSupplier': ['SupplierNo'],
    'JBSupplierType': ['SupplierTypeNo'],
    'JBUser': ['UserNo'],
    'KHBChanceLevel': ['ChanceLevelNo'],
    'KHBClientKind': ['ClientKindNo'],
    'KHBCreditLevel': ['CreditNo'],
    'KHBIndustry': ['IndustryNo'],
    'KHBInterviewType': ['InteviewTypeNo'],
    'KHBSourece': ['KHSoureceNo'],
    'KHBStatus': ['KHStatusNo'],
    'KHCompact': ['CompactNo'],
    'KHContact': ['ContactNo'],
    'KHContactKind': ['CKindNo'],
    'KHContactMan': ['LinkManNo'],
    'KHContactMeans': ['CMeansNo'],
    'KHInterview': ['InteviewNo'],
    'KHOPChange': ['KHOPChangeNo'],
    'KHSaleChance': ['SaleChanceNo'],
    'KHSaleChanceDetail': ['SaleChanceNo', 'GoodsNo'],
    'KHServer': ['KHSeverNo'],
    'KHStop': ['StopNo'],
    'QTAddCardAmount': ['AddCardNo'],
    'QTBill': ['BillName'],
    'QTTillInfo': ['TillId'],
    'QTSaleBook': ['OrderNo'],
    'QTLayByBook': ['OrderNo'],
    'QTLayByChange': ['SaleNo'],
    'QTCardDiscount': ['IntegralNo'],
    'QTCards': ['CardNo'],
    'QTCashier': ['CashierNo'],
    'QTCashierRight': ['CashierNo', 'RightID'],
    'QTHalSaleOrder': ['OrderNo'],
    'QTHalSaleOrderDetail': ['OrderNo', 'SerialNo'],
    'QTLayBy': ['OrderNo'],
    'QTLayByDetail1': ['OrderNo', 'SerialNo'],
    'QTOnOverOrder': ['OrderNo'],
    'QTSaleOrder': ['OrderNo'],
    'QTSaleOrderDetail': ['OrderNo', 'SerialNo'],
    'QTShop': ['ShopNo'],
    'QTShopTem': ['ShopTemNo'],
    'QTSysSet': ['SysSetNo'],
    'QTVoucher': ['VoucherNo'],
    'SCMrp': ['OrderNo'],
    'XTGroupRight': ['GroupNo', 'RightTypeNo'],
    'XTModule': ['ModuleId'],
    'XTModuleE': ['ModuleId'],
    'XTModuleGroup': ['GroupNo'],
    'XTModuleGroupE': ['GroupNo'],
    'XTOPRight': ['UserNo', 'RightTypeNo', 'ModuleID'],
    'XTReport': ['ReportNo'],
    'XTSqlData': ['DataNo'],
    'XTSqlDataE': ['DataNo'],
    'XTSqlField': ['DataNo', 'SerialNo'],
    'XTSqlFieldE': ['DataNo', 'SerialNo'],
    'XTSysRight': ['RightTypeNo'],
    'XTTables': ['TableName'],
    'XTUpgrade': ['UpgradeID'],
}
for _m in BILL_MASTERS:
    PRIMARY[_m] = ['OrderNo']
for _d in BILL_LINES:
    PRIMARY[_d] = ['OrderNo', 'SerialNo']

# Unique columns: (table, [columns], condition) - condition 'nonempty' keeps
# the rule to rows that hold a value; 'PosFlag' keeps it to rows with 1.
UNIQUE = [
    ('AccountInfo', ['AccountName'], None),
    ('AccountInfo', ['DBName'], None),
    ('AccountInfo', ['PosFlag'], 'PosFlag = 1'),
    ('JBAccountDetail', ['AccSubjectCode'], None),
    ('JBAccountObj', ['TypeCode'], None),
    ('JBBrand', ['BrandCode'], None),
    ('JBClient', ['ClientCode'], None),
    ('JBClientLevel', ['LevelCode'], None),
    ('JBClientType', ['TypeCode'], None),
    ('JBDepartMent', ['DepartmentCode'], None),
    ('JBEmployee', ['EmployeeCode'], None),
    ('JBExpense', ['ExpenseCode'], None),
    ('JBExpenseType', ['TypeCode'], None),
    ('JBGoods', ['GoodsCode'], None),
    ('JBGoods', ['BarCode'], 'nonempty'),
    ('JBGoodsType', ['GoodsTypeCode'], None),
    ('JBStore', ['StoreCode'], None),
    ('JBSupplier', ['SupplierCode'], None),
    ('JBSupplierType', ['SupplierTypeCode'], None),
    ('JBUser', ['UserCode'], None),
    ('JBUser', ['UserName'], None),
    ('KHBSourece', ['KHSoureceCode'], None),
    ('KHBStatus', ['KHStatusCode'], None),
    ('KHBChanceLevel', ['ChanceLeveName'], None),
    ('KHBClientKind', ['ClientKindName'], None),
    ('KHBCreditLevel', ['CreaditNAme'], None),
    ('KHBIndustry', ['IndustryName'], None),
    ('KHContactKind', ['CKindNAme'], None),
    ('KHContactMeans', ['CMeansName'], None),
    ('QTCards', ['CardsCode'], None),
    ('QTCashier', ['ShopNo', 'CashierCode'], None),
    ('QTShop', ['ShopCode'], None),
    ('QTVoucher', ['VoucherCode'], None),
]

# Foreign keys the delete refusals rely on: (table, column, parent, parent column, on delete).
_G = ('JBGoods', 'GoodsNo')
FOREIGN = []
for _d in BILL_LINES:
    FOREIGN.append((_d, 'GoodsNo') + _G + (None,))
for _t in ['CKCombine', 'CKDepart', 'SCMPlan', 'SCManuOrder', 'SCInStoreOrder',
           'CKCurrStore', 'JBGoodsBarCode', 'KHSaleChanceDetail',
           'QTSaleOrderDetail', 'QTLayByDetail1']:
    FOREIGN.append((_t, 'GoodsNo') + _G + (None,))
FOREIGN += [
    ('JBGoodsCombine', 'GoodsNo', 'JBGoods', 'GoodsNo', None),
    ('JBGoodsCombine', 'CGoodsNo', 'JBGoods', 'GoodsNo', None),
    ('CKCurrStore', 'StoreNo', 'JBStore', 'StoreNo', None),
    ('QTShop', 'StoreNo', 'JBStore', 'StoreNo', None),
    ('QTShopTem', 'ShopNo', 'QTShop', 'ShopNo', None),
    ('QTCashierRight', 'CashierNo', 'QTCashier', 'CashierNo', None),
    ('XTOPRight', 'UserNo', 'JBUser', 'UserNo', 'cascade'),
    # type trees and lists
    ('JBGoods', 'GoodsTypeNo', 'JBGoodsType', 'GoodsTypeNo', None),
    ('JBGoods', 'BrandNo', 'JBBrand', 'BrandNo', None),
    ('JBClient', 'TypeNo', 'JBClientType', 'TypeNo', None),
    ('JBSupplier', 'SupplierTypeNo', 'JBSupplierType', 'SupplierTypeNo', None),
    ('JBEmployee', 'DepartmentNo', 'JBDepartMent', 'DepartmentNo', None),
    ('JBExpense', 'TypeNo', 'JBExpenseType', 'TypeNo', None),
    ('JBClient', 'ClientLevelNo', 'JBClientLevel', 'ClientLevelNo', None),
    ('JBClient', 'KHSoureceNo', 'KHBSourece', 'KHSoureceNo', None),
    ('JBClient', 'KHStatusNo', 'KHBStatus', 'KHStatusNo', None),
    ('JBClient', 'CreditNo', 'KHBCreditLevel', 'CreditNo', None),
    ('JBClient', 'ClientKindNo', 'KHBClientKind', 'ClientKindNo', None),
    ('JBClient', 'IndustryNo', 'KHBIndustry', 'IndustryNo', None),
    ('KHSaleChance', 'ChanceLevelNo', 'KHBChanceLevel', 'ChanceLevelNo', None),
    # the code lists of the customer-relations records
    ('KHContact', 'CMeansNo', 'KHContactMeans', 'CMeansNo', None),
    ('KHContact', 'CKindNo', 'KHContactKind', 'CKindNo', None),
    ('KHInterview', 'InteviewTypeNo', 'KHBInterviewType', 'InteviewTypeNo', None),
    ('CKOtherInOut', 'STInOutTypeNo', 'JBSTInOutType', 'STInOutTypeNo', None),
    ('JBAccountDetail', 'TypeNo', 'JBAccountObj', 'TypeNo', None),
    ('KHSaleChanceDetail', 'SaleChanceNo', 'KHSaleChance', 'SaleChanceNo', 'cascade'),
    # a goods' costing state goes with the goods
    ('CKGoodsCost', 'GoodsNo', 'JBGoods', 'GoodsNo', 'cascade'),
    ('CKCostLayer', 'GoodsNo', 'JBGoods', 'GoodsNo', 'cascade'),
    ('CKCostUse', 'GoodsNo', 'JBGoods', 'GoodsNo', 'cascade'),
]
for _t in ['KHCompact', 'KHContact', 'KHContactMan', 'KHInterview', 'KHSaleChance',
           'KHServer', 'KHStop', 'KHOPChange']:
    FOREIGN.append((_t, 'ClientNo', 'JBClient', 'ClientNo', None))
for _t in ['JHOrder', 'JHReOrder', 'CKJHCheck', 'JHExpense', 'JHPay']:
    FOREIGN.append((_t, 'SupplierNo', 'JBSupplier', 'SupplierNo', None))
for _t in ['XSOrder', 'XSReOrder', 'CKXSCheck', 'XSExpense', 'XSReceive']:
    FOREIGN.append((_t, 'ClientNo', 'JBClient', 'ClientNo', None))
# stores of the stock bills (their store is required)
for _t in ['CKJHCheck', 'CKXSCheck', 'CKInitStore', 'CKOtherInOut', 'CKLose', 'CKCombine',
           'CKDepart', 'CKCheck', 'CKWholeCheck', 'CKSaveCheck', 'SCInStoreOrder',
           'SCTakeMaterial', 'SCReturnMaterial']:
    FOREIGN.append((_t, 'StoreNo', 'JBStore', 'StoreNo', None))
FOREIGN += [
    ('CKMove', 'InStoreNo', 'JBStore', 'StoreNo', None),
    ('CKMove', 'OutStoreNo', 'JBStore', 'StoreNo', None),
]
# settlement accounts
for _t in ['JHOrder', 'JHReOrder', 'CKJHCheck', 'JHExpense', 'JHPay', 'XSOrder', 'XSReOrder',
           'CKXSCheck', 'XSExpense', 'XSReceive', 'CWExpense', 'CWInCome']:
    FOREIGN.append((_t, 'RePayType', 'JBAccountDetail', 'AccSubjectNo', None))
FOREIGN += [
    ('CWBankDetail', 'InRePayType', 'JBAccountDetail', 'AccSubjectNo', None),
    ('CWBankDetail', 'OutRePayType', 'JBAccountDetail', 'AccSubjectNo', None),
]
# expense and income items
for _t in ['JHExpenseDetail', 'XSExpenseDetail', 'CWExpenseDetail', 'CWInComeDetail']:
    FOREIGN.append((_t, 'ExpenseNo', 'JBExpense', 'ExpenseNo', None))
# producing departments (required on the production bills)
for _t in ['SCManuOrder', 'SCTakeMaterial', 'SCReturnMaterial']:
    FOREIGN.append((_t, 'DepartmentNo', 'JBDepartMent', 'DepartmentNo', None))

# Secondary indexes for the look-ups every window runs.
INDEXES = [
    ('XTOPRight', ['ModuleID']),
    ('XTModule', ['ModuleNo']),
    ('XTFCondition', ['ModuleNo']),
    ('XTReport', ['ModuleNo']),
    ('QTSaleOrder', ['TotalFlag']),
    ('QTSaleOrder', ['DayEndRun']),
    ('CKCostUse', ['SourceRef']),
    ('JBGoods', ['DownLogNo']),
    # scans find goods by bar code; the unique index covers non-empty codes only
    ('JBGoods', ['BarCode']),
]
for _d in BILL_LINES + ['QTSaleOrderDetail', 'QTLayByDetail1']:
    INDEXES.append((_d, ['GoodsNo']))

# Defaults of the catalogue's options for a new row (the table's defaults).
DEFAULTS = {
    ('AccountInfo', 'VersionFlag'): '5',
    ('AccountInfo', 'PosFlag'): '0',
    ('AccountInfo', 'DemoFlag'): '0',
    ('AccountInfo', 'HideFlag'): '0',
    ('AccountInfo', 'StorageCountType'): '0',
    ('AccountInfo', 'GetBillType'): '1',
    ('AccountInfo', 'OrderNoLength'): '4',
    ('AccountInfo', 'MinusStorage'): '1',
    ('AccountInfo', 'UnderCostSale'): '1',
    ('AccountInfo', 'PrintPrivew'): '0',
    ('AccountInfo', 'USeOA'): '0',
    ('AccountInfo', 'BirthAlarm'): '0',
    ('AccountInfo', 'AlarmBeforeDay'): '3',
    ('AccountInfo', 'DayAlarm'): '0',
    ('AccountInfo', 'SGetPriceType'): '0',
    ('AccountInfo', 'CPriceY'): '1',
    ('AccountInfo', 'BuyPriceType'): '0',
    ('AccountInfo', 'CPriceX'): '1',
}

# ---------------------------------------------------------------------------


def strip_also(name):
    return re.sub(r'\s*\[also [^\]]*\]', '', name).strip()


def not_table_reason(name):
    for pattern, reason in NOT_TABLES:
        if re.search(pattern, name):
            return reason
    return None


PSEUDO_COLUMN = re.compile(r'^(\(|-$|\*$)|\.\.n$')


def parse_type(table, column, text):
    """Maps the inventory's type alternatives onto one schema type."""
    alts = [a.strip() for a in text.split('|') if a.strip() and a.strip() != '?']
    if not alts:
        return None
    kinds = set()
    length = 0
    unbounded = False
    for a in alts:
        a = a.rstrip('?')
        m = re.match(r'^text(?:\((\d+|max)\))?$', a)
        if m:
            if a == 'text(1)':
                kinds.add('text1')
                continue
            kinds.add('text')
            if m.group(1) is None or m.group(1) == 'max':
                unbounded = unbounded or m.group(1) == 'max'
            else:
                length = max(length, int(m.group(1)))
            continue
        if a in ('int', 'autoinc'):
            kinds.add('autoinc' if a == 'autoinc' else 'int')
        elif a == 'bit':
            kinds.add('flag')
        elif a in ('money', 'money/decimal(18,4)', 'decimal(18,4)'):
            kinds.add('money')
        elif a == 'decimal(18,3)':
            kinds.add('money')
        elif a == 'decimal(9,2)':
            kinds.add('numeric(9,2)')
        elif a == 'float':
            kinds.add('float')
        elif a in ('datetime', 'date'):
            kinds.add('datetime')
        elif a == 'blob':
            kinds.add('blob')
        else:
            raise SystemExit('unknown type %r of %s.%s' % (a, table, column))
    if 'autoinc' in kinds:
        return 'identity'
    if 'text1' in kinds:
        if kinds & {'flag', 'int'}:
            return 'flag'
        kinds.discard('text1')
        kinds.add('text')
        length = max(length, 1)
    if 'text' in kinds:
        # a text alternative wins over numbers: a text column holds them all
        if unbounded or length == 0:
            return 'text'
        return 'text(%d)' % length
    if 'flag' in kinds:
        return 'flag' if kinds <= {'flag', 'int'} else 'int'
    if kinds == {'int'}:
        return 'int'
    if 'money' in kinds:
        return 'money'
    if kinds == {'float'}:
        return 'float' if RATIO_NAME.search(column) else 'qty'
    if len(kinds) == 1:
        return next(iter(kinds))
    raise SystemExit('cannot merge types %r of %s.%s' % (kinds, table, column))


class Table:
    def __init__(self, name):
        self.name = name
        self.columns = OrderedDict()   # lower name -> [name, type]

    def add(self, column, ctype, first=False):
        key = column.lower()
        if key in self.columns:
            old = self.columns[key]
            if old[1] is None:
                old[1] = ctype
            elif ctype is not None and ctype != old[1]:
                old[1] = merge(old[1], ctype)
            return
        self.columns[key] = [column, ctype]


def merge(a, b):
    if a == b:
        return a
    order = ['flag', 'int', 'qty', 'float', 'money', 'numeric(9,2)', 'datetime']
    if a.startswith('text') or b.startswith('text'):
        la = re.match(r'text\((\d+)\)', a)
        lb = re.match(r'text\((\d+)\)', b)
        if a == 'text' or b == 'text' or not (la or lb):
            return 'text'
        return 'text(%d)' % max(int(la.group(1)) if la else 0, int(lb.group(1)) if lb else 0)
    if a in order and b in order:
        return order[max(order.index(a), order.index(b))]
    return a


def build(inventory_path):
    rows = []
    with open(inventory_path, encoding='utf-8') as f:
        for i, line in enumerate(f):
            if i == 0:
                continue
            parts = line.rstrip('\n').split('\t')
            while len(parts) < 5:
                parts.append('')
            rows.append(parts[:5])

    tables = OrderedDict()
    excluded = OrderedDict()

    def table(name):
        if name not in tables:
            tables[name] = Table(name)
        return tables[name]

    generic_rows = []
    for raw_table, raw_column, raw_type, parts, notes in rows:
        reason = not_table_reason(raw_table)
        if reason:
            excluded.setdefault(raw_table, reason)
            continue
        column = strip_also(raw_column)
        if raw_table in GENERIC or raw_table == '<order masters>':
            generic_rows.append((raw_table, column, raw_type))
            continue
        names = ALIASES.get(alias_key(raw_table)) or [strip_also(raw_table)]
        for name in names:
            t = table(name)
            if PSEUDO_COLUMN.search(column) or column.startswith('('):
                continue
            if (name, column) in DROP_COLUMNS:
                continue
            ctype = TYPE_OVERRIDES.get((name, column)) or parse_type(name, column, raw_type)
            t.add(column, ctype)

    for raw_table, column, raw_type in generic_rows:
        targets = ORDER_MASTER_COLUMNS.get(column, []) if raw_table == '<order masters>' else GENERIC[raw_table]
        for name in targets:
            ctype = TYPE_OVERRIDES.get((name, column)) or parse_type(name, column, raw_type)
            table(name).add(column, ctype)

    for name, extra in EXTRA_COLUMNS.items():
        t = table(name)
        for column, ctype in extra:
            t.add(column, ctype)

    for copy, source in COPIES.items():
        t = table(copy)
        for key, (column, ctype) in tables[source].columns.items():
            if (copy, column) in DROP_COLUMNS:
                continue
            t.add(column, TYPE_OVERRIDES.get((copy, column), ctype))

    for (name, column), ctype in TYPE_OVERRIDES.items():
        if name in tables and column.lower() in tables[name].columns:
            tables[name].columns[column.lower()][1] = ctype

    for t in tables.values():
        for key, col in t.columns.items():
            if col[1] is None:
                raise SystemExit('no type for %s.%s' % (t.name, col[0]))
    return tables, excluded


def key_columns(name):
    cols = set(c.lower() for c in PRIMARY.get(name, []))
    for t, c, p, pc, _ in FOREIGN:
        if t == name:
            cols.add(c.lower())
        if p == name:
            cols.add(pc.lower())
    return cols


def final_type(table, column, ctype):
    if ctype.startswith('text') and column not in CI_EXCLUDE and CI_NAME.search(column) \
            and (column.lower() not in key_columns(table) or (table, column) in CI_KEYS):
        return 'ci' + ctype[4:]
    return ctype


def table_class(name):
    if name in SYSTEM or SCOPE.get(name) == 'catalogue':
        return 'system'
    if name in BASE:
        return 'base'
    return 'business'


def render(tables):
    out = []
    out.append('# Tables of the account set, the catalogue and the till\'s local store.')
    out.append('# Generated by database/tools/schema_from_inventory.py; edit the rules there.')
    out.append('#')
    out.append('# table NAME scope=account|catalogue|till|goodsref class=system|base|business [mirror]')
    out.append('#   column NAME TYPE [default=VALUE]   TYPE: text[(n)] ci[(n)] int flag money qty')
    out.append('#                                     float numeric(p,s) datetime blob identity')
    out.append('#   primary COL[,COL]   unique COL[,COL] [where nonempty|where EXPR]   index COL[,COL]')
    out.append('#   foreign COL -> TABLE(COL) [cascade]')
    out.append('# end')
    names = sorted(tables, key=lambda n: (n.lower(), n))
    column_names = {n: {k: c[0] for k, c in tables[n].columns.items()} for n in names}

    def spell(table, column):
        try:
            return column_names[table][column.lower()]
        except KeyError:
            raise SystemExit('%s has no column %s' % (table, column))

    for name in names:
        t = tables[name]
        scope = SCOPE.get(name, 'account')
        head = 'table %s scope=%s class=%s' % (name, scope, table_class(name))
        if name in TILL_MIRRORS:
            head += ' mirror'
        out.append('')
        out.append(head)
        pk = [c.lower() for c in PRIMARY.get(name, [])]
        ordered = sorted(t.columns.items(),
                         key=lambda kv: (pk.index(kv[0]) if kv[0] in pk else len(pk),
                                         '' if kv[0] in pk else kv[0]))
        for key, (column, ctype) in ordered:
            line = '  column %s %s' % (column, final_type(name, column, ctype))
            if (name, column) in DEFAULTS:
                line += ' default=%s' % DEFAULTS[(name, column)]
            out.append(line.rstrip())
        if name in PRIMARY:
            out.append('  primary %s' % ','.join(spell(name, c) for c in PRIMARY[name]))
        for tname, cols, cond in UNIQUE:
            if tname != name:
                continue
            line = '  unique %s' % ','.join(spell(name, c) for c in cols)
            if cond == 'nonempty':
                line += ' where nonempty'
            elif cond:
                line += ' where %s' % cond
            out.append(line)
        indexed = set()
        for tname, cols in INDEXES:
            if tname == name:
                indexed.add(cols[0].lower())
                out.append('  index %s' % ','.join(spell(name, c) for c in cols))
        # every reference gets an index unless it leads the key: deletes of the
        # parent look the children up by it
        for tname, col, parent, pcol, action in FOREIGN:
            lead = PRIMARY.get(name, [''])[0].lower()
            if tname == name and col.lower() not in indexed and col.lower() != lead:
                indexed.add(col.lower())
                out.append('  index %s' % spell(name, col))
        for tname, col, parent, pcol, action in FOREIGN:
            if tname != name:
                continue
            line = '  foreign %s -> %s(%s)' % (spell(name, col), parent, spell(parent, pcol))
            if action:
                line += ' ' + action
            out.append(line)
        out.append('end')
    return '\n'.join(out) + '\n'


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    tables, excluded = build(sys.argv[1])
    # bill lines without goods (money bills) take no goods reference
    FOREIGN[:] = [f for f in FOREIGN
                  if not (f[0] in BILL_LINES and f[1] == 'GoodsNo' and 'goodsno' not in tables[f[0]].columns)]
    INDEXES[:] = [i for i in INDEXES
                  if all(c.lower() in tables[i[0]].columns for c in i[1])]
    for tname in list(PRIMARY) + [u[0] for u in UNIQUE] + [f[0] for f in FOREIGN] + [f[2] for f in FOREIGN]:
        if tname not in tables:
            raise SystemExit('rule names unknown table %s' % tname)
    text = render(tables)
    if '--report' in sys.argv:
        for name, reason in excluded.items():
            print('%s\t%s' % (name, reason))
        return
    if '--check' in sys.argv:
        path = sys.argv[sys.argv.index('--check') + 1]
        with open(path, encoding='utf-8') as f:
            if f.read() != text:
                print('%s differs from the inventory and rules' % path, file=sys.stderr)
                sys.exit(1)
        return
    sys.stdout.write(text)


if __name__ == '__main__':
    main()
