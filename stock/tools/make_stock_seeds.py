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
]
# Tables that store the department and salesman names themselves.
named = {"CKInitStore"}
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
    sd.append(f"{dk}\t{cap}明细\tSELECT a.* FROM {table}Detail a\t单据\t1")
    listcols = ["a.OrderNo","a.OrderDate"] + ["a."+c for c,_ in stores if c != "InOutTypeName"] + ["a."+c for c,_ in amounts] + ["a.CheckFlag","a.CheckMan","a.Operator","a.Memo"]
    if table in named:
        listcols += ["a.DepartmentName", "a.EmployeeName"]
    sd.append(f"{pk}\t{pcap}\t{sel(table, ', '.join(listcols))}\t单据选择\t1")
    sd.append(f"{pdk}\t{pcap}明细\tSELECT a.* FROM {table}Detail a\t单据选择\t1")
    master = [("OrderNo","单据编号",110),("OrderDate","单据日期",90)] + [(c,n,90) for c,n in stores] + [(c,n,90) for c,n in amounts] + [("CheckMan","审核人",70),("Operator","制单人",70),("Memo","备注",160)]
    for key in (mk, pk):
        for i,(c,n,w) in enumerate(master,1):
            sf.append(f"{key}\t{i}\t{c}\t{n}\t{w}\t1\t1\t{1 if c=='OrderNo' else 0}\t0")
    dl = lines_cols + ([("Price","调拨价",80),("Amount","调拨金额",90)] if table=="CKMove" else [])
    for key in (dk, pdk):
        for i,(c,n,w) in enumerate(dl,1):
            sf.append(f"{key}\t{i}\t{c}\t{n}\t{w}\t1\t1\t0\t0")
    filt = [("a.OrderNo","单据编号",1,1),("a.OrderDate","单据日期",3,2)]
    filt += [(("t.Name" if c=="InOutTypeName" else "a."+c),n,1,1) for c,n in stores]
    filt += [("a."+c,n,2,1) for c,n in amounts]
    filt += [("a.Operator","制单人",1,1),("a.CheckMan","审核人",1,1),("a.Memo","备注",1,1)]
    for f,n,t,v in filt:
        fc.append(f"{mod}\t{f}\t{n}\t{t}\t{v}\t0")
for name, rows in (("XTSqlData.stock.tsv", sd), ("XTSqlField.stock.tsv", sf), ("XTFCondition.stock.tsv", fc)):
    open(name, "w").write("\n".join(rows) + "\n")
