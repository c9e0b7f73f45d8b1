-- The till sale lines still to be posted by the retail day-end, with the
-- codes and names of their store, shop, sales assistant, cashier and goods
-- (a missing code marks a base row deleted since the sale).
CREATE VIEW V_QTSaleDetail AS
SELECT d.OrderNo, d.SerialNo, o.OrderDate, o.StoreNo, st.StoreCode, st.StoreName,
       o.ShopNo, sh.ShopCode, sh.ShopName, o.EmployeeNo, e.EmployeeCode, e.EmployeeName,
       o.CashierNo, c.CashierCode, c.CashierName, o.DayEndRun,
       d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit,
       d.Price, d.Discount, d.CKPrice, d.Quantity, d.Amount, d.CKAmount, d.Memo
FROM QTSaleOrderDetail d
JOIN QTSaleOrder o ON o.OrderNo = d.OrderNo
LEFT JOIN JBStore st ON st.StoreNo = o.StoreNo
LEFT JOIN QTShop sh ON sh.ShopNo = o.ShopNo
LEFT JOIN JBEmployee e ON e.EmployeeNo = o.EmployeeNo
LEFT JOIN QTCashier c ON c.CashierNo = o.CashierNo
LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
WHERE COALESCE(o.TotalFlag, 0) = 0
