#!/usr/bin/python3
# Writes goods.xls, the Excel 97 form of the goods list the import tests read
# (the same rows the tests write as .xlsx and .csv). Needs python3-xlwt.
import os
import xlwt

ROWS = [
    ["商品编号", "商品名称", "商品类别", "单位", "参考销价", "品牌"],
    ["g01", "铅笔", "文具", "支", 1.5, "晨光"],
    ["g02", "橡皮", "文具", "块", 0.8, "无名"],
    [],
    ["g03", "可乐", "饮料", "瓶", 3, ""],
]

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("goods")
for r, row in enumerate(ROWS):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "goods.xls"))
