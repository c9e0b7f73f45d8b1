#!/usr/bin/env python3
# Writes the production bills' named SQL, column metadata and filter fields as
# seed files (database/seed/XTSqlData.production.tsv, XTSqlField.production.tsv,
# XTFCondition.production.tsv). Run from the repository root.
import os

JOIN_NAMES = (" LEFT JOIN JBStore st ON st.StoreNo = a.StoreNo"
              " LEFT JOIN JBDepartMent d ON d.DepartmentNo = a.DepartmentNo"
              " LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo")
NAMES = ", st.StoreName, d.DepartmentName, e.EmployeeName"

# (module, caption, window key, window SQL, window list columns,
#  lines key, lines SQL, line columns (column, caption, width, typed),
#  picker key, picker caption, picker SQL, picker lines key,
#  filter fields (field, caption, type))
common_tail = [("CheckMan", "审核人", 70), ("Operator", "制单人", 70), ("Memo", "备注", 160)]
material_lines = [("RelatedOrderNo", "生产单号", 110, 0), ("GoodsCode", "商品编号", 90, 1), ("GoodsName", "商品名称", 160, 1),
                  ("Model", "规格", 70, 0), ("BaseUnit", "单位", 50, 0), ("Quantity", "数量", 80, 1),
                  ("CKPrice", "成本价", 80, 0), ("CKAmount", "成本金额", 90, 0)]
bills = [
 ("frmSCMPlan", "主生产计划单", "SQLSCMPlan", "SELECT a.* FROM SCMPlan a",
  [("GoodsCode", "商品编号", 90), ("GoodsName", "商品名称", 140), ("Quantity", "计划生产数", 80),
   ("ManuQuantity", "已加工数", 80), ("FinishDate", "计划完工日期", 90), ("SaleORder", "销售订单", 110)],
  None, None, [],
  "SQLSelectSCMPlan", "选择主生产计划单",
  "SELECT a.OrderNo, a.OrderDate, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.Quantity, a.ManuQuantity, "
  "a.FinishDate, a.SaleORder, a.StopFlag, a.CheckFlag, a.CheckMan, a.Operator, a.Memo FROM SCMPlan a", None,
  [("a.GoodsCode", "商品编号", 1), ("a.GoodsName", "商品名称", 1), ("a.Quantity", "计划生产数", 2),
   ("a.FinishDate", "计划完工日期", 3), ("a.SaleORder", "销售订单", 1)]),
 ("frmSCManuOrder", "加工单", "SQLSCManuOrder", "SELECT a.* FROM SCManuOrder a",
  [("DepartmentName", "部门车间", 90), ("GoodsCode", "商品编号", 90), ("GoodsName", "商品名称", 140),
   ("Quantity", "生产数量", 80), ("InStoreQty", "已入库数", 80), ("BeginDate", "开工日期", 90),
   ("EndDate", "完工日期", 90), ("MPlanOrderNo", "主生产计划", 110)],
  "SQLSCManuOrderDetail", "SELECT a.* FROM SCManuOrderDetail a",
  [("GoodsCode", "商品编号", 90, 1), ("GoodsName", "商品名称", 160, 1), ("Model", "规格", 70, 0),
   ("BaseUnit", "单位", 50, 0), ("Quantity", "需用数量", 80, 1), ("CKPrice", "成本价", 80, 0),
   ("TakeQuantity", "已领数量", 80, 0), ("UsedQty", "已耗用数量", 80, 0)],
  "SQLSelectSCManuOrder", "选择生产单",
  "SELECT a.OrderNo, a.OrderDate, a.DepartmentName, a.EmployeeName, a.GoodsCode, a.GoodsName, a.Quantity, "
  "a.InStoreQty, a.InAllFlag, a.BeginDate, a.EndDate, a.MPlanOrderNo, a.CheckFlag, a.CheckMan, a.Operator, a.Memo "
  "FROM SCManuOrder a", "SQLSelectSCManuOrderDetail",
  [("a.DepartmentName", "部门车间", 1), ("a.GoodsCode", "商品编号", 1), ("a.GoodsName", "商品名称", 1),
   ("a.Quantity", "生产数量", 2), ("a.MPlanOrderNo", "主生产计划", 1)]),
]
for (mod, cap, table, key, pkey, pcap, person) in (
        ("frmSCTakeMaterial", "领料单", "SCTakeMaterial", "SQLSCTakeMaterial", "SelectSCTakeMaterial", "选择领料单", "领料人"),
        ("frmReturnMaterial", "退料单", "SCReturnMaterial", "SQLSCReturnMaterial", "SelectReturnMaterial", "选择退料单", "退料人")):
    bills.append((mod, cap, key, f"SELECT a.*{NAMES} FROM {table} a{JOIN_NAMES}",
                  [("StoreName", "仓库", 90), ("DepartmentName", "部门车间", 90), ("EmployeeName", person, 80),
                   ("CKAmount", "成本金额", 90)],
                  key + "Detail", f"SELECT a.* FROM {table}Detail a", material_lines,
                  pkey, pcap,
                  f"SELECT a.OrderNo, a.OrderDate{NAMES}, a.CKAmount, a.CheckFlag, a.CheckMan, a.Operator, a.Memo, "
                  f"a.RedFlag, a.HasRed FROM {table} a{JOIN_NAMES}", pkey + "Detail",
                  [("st.StoreName", "仓库", 1), ("d.DepartmentName", "部门车间", 1), ("e.EmployeeName", person, 1),
                   ("a.CKAmount", "成本金额", 2)]))
bills.append(("frmSCInStoreOrder", "生产验收入库单", "SQLSCInStoreOrder",
              f"SELECT a.*{NAMES} FROM SCInStoreOrder a{JOIN_NAMES}",
              [("StoreName", "验收仓库", 90), ("DepartmentName", "部门车间", 90), ("ManuOrderNo", "生产单号", 110),
               ("GoodsName", "商品名称", 140), ("Quantity", "入库数量", 80), ("CKPrice", "成本价", 80),
               ("CKAmount", "成本金额", 90)],
              "SQLSCInStoreOrderDetail", "SELECT a.* FROM SCInStoreOrderDetail a",
              [("RelateOrderNo", "生产单号", 110, 0), ("GoodsCode", "商品编号", 90, 0), ("GoodsName", "商品名称", 160, 0),
               ("Model", "规格", 70, 0), ("BaseUnit", "单位", 50, 0), ("TakeQuantity", "已领数量", 80, 0),
               ("UsedQty", "已耗用数量", 80, 0), ("Quantity", "耗用数量", 80, 1), ("CKPrice", "成本价", 80, 0),
               ("CKAmount", "成本金额", 90, 0)],
              "SQLSelectSCInStore", "选择生产入库单",
              f"SELECT a.OrderNo, a.OrderDate{NAMES}, a.ManuOrderNo, a.GoodsName, a.Quantity, a.CKPrice, a.CKAmount, "
              f"a.CheckFlag, a.CheckMan, a.Operator, a.Memo, a.RedFlag, a.HasRed FROM SCInStoreOrder a{JOIN_NAMES}",
              "SQLSelectSCInStoreDetail",
              [("st.StoreName", "验收仓库", 1), ("d.DepartmentName", "部门车间", 1), ("a.ManuOrderNo", "生产单号", 1),
               ("a.GoodsName", "商品名称", 1), ("a.Quantity", "入库数量", 2)]))

sd = ["# Named SQL of the production bills and their pickers (stock/tools/make_production_seeds.py).",
      "DataNo\tName\tDataSql\tDataType\tClientUseFlag"]
sf = ["# Columns of the production bills' lists and lines (stock/tools/make_production_seeds.py).",
      "DataNo\tSerialNo\tSqFieldName\tSqCFieldName\tFieldWidth\tVisibleFlag\tReadFlag\tKeyFlag\tFixFlag"]
fc = ["# Filter fields of the production bills' pickers (stock/tools/make_production_seeds.py).",
      "ModuleNo\tFieldsName\tCFieldName\tDataType\tTypeValue\tDemandFlag"]
for (mod, cap, key, sql, cols, lkey, lsql, lcols, pkey, pcap, psql, plkey, filt) in bills:
    sd.append(f"{key}\t{cap}\t{sql}\t单据\t1")
    if lkey:
        sd.append(f"{lkey}\t{cap}明细\t{lsql}\t单据\t1")
    sd.append(f"{pkey}\t{pcap}\t{psql}\t单据选择\t1")
    if plkey:
        sd.append(f"{plkey}\t{pcap}明细\t{lsql}\t单据选择\t1")
    master = [("OrderNo", "单据编号", 110), ("OrderDate", "单据日期", 90)] + cols + common_tail
    for k in (key, pkey):
        for i, (c, n, w) in enumerate(master, 1):
            sf.append(f"{k}\t{i}\t{c}\t{n}\t{w}\t1\t1\t{1 if c == 'OrderNo' else 0}\t0")
    if lkey:
        for k in (lkey, plkey):
            for i, (c, n, w, typed) in enumerate(lcols, 1):
                ro = 0 if k == lkey and typed else 1
                sf.append(f"{k}\t{i}\t{c}\t{n}\t{w}\t1\t{ro}\t0\t0")
    rows = [("a.OrderNo", "单据编号", 1, 1), ("a.OrderDate", "单据日期", 3, 2)]
    rows += [(f, n, t, 1) for f, n, t in filt]
    rows += [("a.Operator", "制单人", 1, 1), ("a.CheckMan", "审核人", 1, 1), ("a.Memo", "备注", 1, 1)]
    for f, n, t, v in rows:
        fc.append(f"{mod}\t{f}\t{n}\t{t}\t{v}\t0")
seed = os.path.join("database", "seed")
for name, rows in (("XTSqlData.production.tsv", sd), ("XTSqlField.production.tsv", sf),
                   ("XTFCondition.production.tsv", fc)):
    open(os.path.join(seed, name), "w").write("\n".join(rows) + "\n")
