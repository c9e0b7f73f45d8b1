#!/usr/bin/env python3
# Writes the stock bills' named SQL, column metadata and filter fields as seed
# files (database/seed/XTSqlData.stock.tsv, XTSqlField.stock.tsv,
# XTFCondition.stock.tsv). Run from database/seed after adding a bill below.
bills = [
 ("frmInitStoreGoods","初始化库存商品录入","CKInitStore","SQLCKInitStore","SQLCKInitStoreDetail","SelectSQLInitStore","SelectSQLInitStoreDetail","选择期初库存录入单",
  [("StoreName","仓库")], [("CKAmount","成本金额")]),
 ("frmCKMove","仓库调拨单","CKMove","SQLCKMove","SQLCKMoveDetail","SQLSelectCKMove","SQLSelectCKMoveDetail","选择调拨单",
  [("OutStoreName","调出仓库"),("InStoreName","调入仓库")], [("CKAmount","成本金额"),("Amount","调拨金额")]),
 ("frmCKOtherInOut","其他收发货单","CKOtherInOut","SQLCKOtherInOut","SQLCKOtherInOutDetail","SQLSelectCKOther","SQLSelectCKOtherDetail","选择其他收发货单",
  [("StoreName","仓库"),("InOutTypeName","收发货类型")], [("CKAmount","成本金额")]),
 ("frmCKLose","报损单","CKLose","SQLCKLose","SQLCKLoseDetail","SelectSQLCKLose","SelectSQLCKLoseDetail","选择报损单",
  [("StoreName","报损仓库")], [("CKAmount","成本金额")]),
 ("frmCKCombine","组装单","CKCombine","SQLCKCombine","SQLCKCombineDetail","SQLSelectCKCombine","SQLSelectCKCombineDetail","选择组装单",
  [("StoreName","组装仓库"),("GoodsName","组装商品")], [("Quantity","组装数量"),("CKAmount","成本金额")]),
 ("frmCKDepart","拆卸单","CKDepart","SQLCKDepart","SQLCKDepartDetail","SelectSQLCKDepart","SelectSQLCKDepartDetail","选择拆卸单",
  [("StoreName","拆卸仓库"),("GoodsName","拆卸商品")], [("Quantity","拆卸数量"),("CKAmount","成本金额")]),
 ("frmCKCheck","仓库盘点单（方法1）","CKCheck","SQLCKCheck","SQLCKCheckeDetail","SQLSelectCKCheck","SQLSelectCKCheckDetail","选择盘点单(方法1)",
  [("StoreName","盘点仓库"),("BeginTime","开始时间"),("EndTime","结束时间")], [("Amount","盈亏金额")]),
 ("frmCKAllCheck","仓库盘点单（方法2）","CKWholeCheck","SQLCKWholeCheck","SQLCKWholeCheckDetail","SQLSelectCKWholeCheck","SQLSelectCKWholeCheckDetail","选择盘点单（方法2）",
  [("StoreName","盘点仓库"),("BeginTime","开始时间"),("EndTime","结束时间")], [("Amount","盈亏金额")]),
 ("frmCKAdjPrice","成本调价单","CKAdjustPc","SQLCKAdjPrice","SQLCKAdjPriceDetail","SQLSelectCKAdjPrice","SQLSelectCKAdjPriceDetail","选择成本调价单",
  [], [("Amount","调价金额")]),
 ("frmCKInputCheck","盘点数录入单(方法2)","CKSaveCheck","SQLCKSaveCheck","SQLCKSaveCheckDetail","SQLSelectCKSaveCheck","SQLSelectCKSaveCheckDetail","选择盘点录入单（方法2）",
  [("WholeOrderNo","盘点单号"),("StoreName","仓库")], []),
]
# Line columns of the bills whose lines differ from the common ones:
# (column, caption, width, typed in the bill's window).
own_lines = {
 "CKCheck": [("GoodsCode","商品编号",90,1),("GoodsName","商品名称",160,1),("BaseUnit","基本单位",50,0),("Unit","盘点单位",50,1),
             ("UnitQuantity","盘点数(单位)",80,1),("AccountQuantity","账面数量",80,0),("RealQuantity","盘点数量",80,1),
             ("Quantity","盈亏数量",80,0),("CKPrice","成本价",80,0),("CKAmount","盈亏金额",90,0)],
 "CKWholeCheck": [("GoodsCode","商品编号",90,0),("GoodsName","商品名称",160,0),("Model","规格",70,0),("BaseUnit","单位",50,0),
                  ("AccountQuantity","账面数量",80,0),("RealQuantity","盘点数量",80,0),("Quantity","盈亏数量",80,0),
                  ("CKPrice","成本价",80,0),("CKAmount","盈亏金额",90,0)],
 "CKAdjustPc": [("GoodsCode","商品编号",90,1),("GoodsName","商品名称",160,1),("Quantity","库存数量",80,0),
                ("CkOPrice","原成本价",80,0),("CkNPrice","新成本价",80,1),("Price","调价",80,1),("Amount","调价金额",90,0)],
 "CKSaveCheck": [("GoodsCode","商品编号",120,1),("GoodsName","商品名称",200,1),("Quantity","盘点数量",90,1)],
}
# Bills whose lines are counted in the base unit only.
base_unit_lines = {"CKCombine", "CKDepart"}
# Tables that store the department and salesman names themselves.
named = {"CKInitStore", "CKCombine", "CKDepart", "CKCheck", "CKWholeCheck", "CKSaveCheck", "CKAdjustPc"}
def frm(table):
    j = ""
    if table not in named:
        j += (" LEFT JOIN JBDepartMent d ON d.DepartmentNo = a.DepartmentNo"
              " LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo")
    if table == "CKOtherInOut":
        j += " LEFT JOIN JBSTInOutType t ON t.STInOutTypeNo = a.InOutTypeNo"
    return f"FROM {table} a{j}"
def sel(table, cols):
    extra = "" if table in named else ", d.DepartmentName, e.EmployeeName"
    if table == "CKOtherInOut":
        extra += ", t.Name AS InOutTypeName"
    return f"SELECT {cols}{extra} {frm(table)}"
sd = ["# Named SQL of the stock bills and their pickers.", "DataNo\tName\tDataSql\tDataType\tClientUseFlag"]
sf = ["# Columns of the stock bills' lists and lines.", "DataNo\tSerialNo\tSqFieldName\tSqCFieldName\tFieldWidth\tVisibleFlag\tReadFlag\tKeyFlag\tFixFlag"]
fc = ["# Filter fields of the stock bills' pickers.", "ModuleNo\tFieldsName\tCFieldName\tDataType\tTypeValue\tDemandFlag"]
lines_cols = [("GoodsCode","商品编号",90),("GoodsName","商品名称",160),("Unit","单位",50),("UnitQuantity","数量(单位)",80),("Quantity","数量",80),("CKPrice","成本价",80),("CKAmount","成本金额",90)]
for (mod, cap, table, mk, dk, pk, pdk, pcap, stores, amounts) in bills:
    sd.append(f"{mk}\t{cap}\t{sel(table, 'a.*')}\t单据\t1")
    # The input bill's lines show the goods' name beside the stored code.
    dsql = (f"SELECT a.*, g.GoodsName FROM {table}Detail a LEFT JOIN JBGoods g ON g.GoodsNo = a.GoodsNo"
            if table == "CKSaveCheck" else f"SELECT a.* FROM {table}Detail a")
    sd.append(f"{dk}\t{cap}明细\t{dsql}\t单据\t1")
    listcols = ["a.OrderNo","a.OrderDate"] + ["a."+c for c,_ in stores if c != "InOutTypeName"] + ["a."+c for c,_ in amounts] + ["a.CheckFlag","a.CheckMan","a.Operator","a.Memo"]
    if table in named:
        listcols += ["a.DepartmentName", "a.EmployeeName"]
    sd.append(f"{pk}\t{pcap}\t{sel(table, ', '.join(listcols))}\t单据选择\t1")
    sd.append(f"{pdk}\t{pcap}明细\t{dsql}\t单据选择\t1")
    master = [("OrderNo","单据编号",110),("OrderDate","单据日期",90)] + [(c,n,90) for c,n in stores] + [(c,n,90) for c,n in amounts] + [("CheckMan","审核人",70),("Operator","制单人",70),("Memo","备注",160)]
    for key in (mk, pk):
        for i,(c,n,w) in enumerate(master,1):
            sf.append(f"{key}\t{i}\t{c}\t{n}\t{w}\t1\t1\t{1 if c=='OrderNo' else 0}\t0")
    dl = ([c for c in lines_cols if c[0] not in ("Unit", "UnitQuantity")][:2] + [("BaseUnit","单位",50)]
          + [c for c in lines_cols if c[0] in ("Quantity", "CKPrice", "CKAmount")]
          if table in base_unit_lines else lines_cols) + ([("Price","调拨价",80),("Amount","调拨金额",90)] if table=="CKMove" else [])
    # The bill's own lines are typed in (goods, unit, quantity; the opening
    # stock's cost price, the transfer's price); the picker's are read-only.
    typed = {"GoodsCode", "GoodsName", "Unit", "UnitQuantity", "Quantity"}
    typed |= {"CKPrice"} if table == "CKInitStore" else {"Price"} if table == "CKMove" else set()
    if table in own_lines:
        dl = [(c,n,w) for c,n,w,_ in own_lines[table]]
        typed = {c for c,_,_,t in own_lines[table] if t}
    for key in (dk, pdk):
        for i,(c,n,w) in enumerate(dl,1):
            ro = 0 if key == dk and c in typed else 1
            sf.append(f"{key}\t{i}\t{c}\t{n}\t{w}\t1\t{ro}\t0\t0")
    filt = [("a.OrderNo","单据编号",1,1),("a.OrderDate","单据日期",3,2)]
    filt += [(("t.Name" if c=="InOutTypeName" else "a."+c),n,1,1) for c,n in stores]
    filt += [("a."+c,n,2,1) for c,n in amounts]
    filt += [("a.Operator","制单人",1,1),("a.CheckMan","审核人",1,1),("a.Memo","备注",1,1)]
    for f,n,t,v in filt:
        fc.append(f"{mod}\t{f}\t{n}\t{t}\t{v}\t0")
for name, rows in (("XTSqlData.stock.tsv", sd), ("XTSqlField.stock.tsv", sf), ("XTFCondition.stock.tsv", fc)):
    open(name, "w").write("\n".join(rows) + "\n")
