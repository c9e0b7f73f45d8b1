-- Demonstration books: a small shop with two stores, departments, staff,
-- suppliers, clients and goods with bar codes and units. Organisation code 1111.
INSERT INTO JBStore (StoreNo, StoreCode, StoreName, Place, StopFlag, MrpFlag, DownLogNo) VALUES ('1111000001', '001', '总仓', '一楼仓库', 0, 1, 1);
INSERT INTO JBStore (StoreNo, StoreCode, StoreName, Place, StopFlag, MrpFlag, DownLogNo) VALUES ('1111000002', '002', '门店仓', '临街门店', 0, 0, 2);

INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) VALUES ('11110001', '01', '总经办', '0', '11110001');
INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) VALUES ('11110002', '02', '销售部', '0', '11110002');
INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) VALUES ('11110003', '03', '采购部', '0', '11110003');
INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) VALUES ('11110004', '0201', '门店组', '11110002', '1111000211110004');

INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, Sex, Duty, MobilePhone, CountermanFlag, QTEmployeeFlag, StopFlag, JoinDate, DownLogNo) VALUES ('1111000001', '001', '王经理', '11110001', '男', '经理', '13800000001', 0, 0, 0, '2020-03-01 00:00:00', 1);
INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, Sex, Duty, MobilePhone, CountermanFlag, QTEmployeeFlag, StopFlag, JoinDate, DownLogNo) VALUES ('1111000002', '002', '李销售', '11110002', '女', '业务员', '13800000002', 1, 0, 0, '2021-06-15 00:00:00', 2);
INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, Sex, Duty, MobilePhone, CountermanFlag, QTEmployeeFlag, StopFlag, JoinDate, DownLogNo) VALUES ('1111000003', '003', '赵采购', '11110003', '男', '采购员', '13800000003', 0, 0, 0, '2021-09-01 00:00:00', 3);
INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, Sex, Duty, MobilePhone, CountermanFlag, QTEmployeeFlag, StopFlag, JoinDate, DownLogNo) VALUES ('1111000004', '004', '陈店员', '11110004', '女', '营业员', '13800000004', 1, 1, 0, '2022-02-20 00:00:00', 4);

INSERT INTO JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) VALUES ('11110001', '01', '食品供应商', '0', '11110001');
INSERT INTO JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) VALUES ('11110002', '02', '日用品供应商', '0', '11110002');

INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo, LinkMan, TelePhone, Address, NeedPay, AdvanceAmount, StopFlag) VALUES ('1111000001', 'S001', '华东食品批发有限公司', '11110001', '孙先生', '021-55550001', '上海市物流园一号', 0, 0, 0);
INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo, LinkMan, TelePhone, Address, NeedPay, AdvanceAmount, StopFlag) VALUES ('1111000002', 'S002', '洁净日化贸易公司', '11110002', '周女士', '020-55550002', '广州市工业路八号', 0, 0, 0);
INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo, LinkMan, TelePhone, Address, NeedPay, AdvanceAmount, StopFlag) VALUES ('1111000003', 'S003', '山泉饮品厂', '11110001', '吴厂长', '0571-5550003', '杭州市西郊', 0, 0, 0);

INSERT INTO JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES ('11110001', '01', '批发客户', '0', '11110001');
INSERT INTO JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES ('11110002', '02', '零售客户', '0', '11110002');

INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, LinkMan, TelePhone, Address, NeedRecive, AdvanceAmount, PriceLevel, StopFlag, NewFlag) VALUES ('1111000001', 'C001', '零售客户', '11110002', '', '', '', 0, 0, 0, 0, 0);
INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, LinkMan, TelePhone, Address, NeedRecive, AdvanceAmount, PriceLevel, StopFlag, NewFlag) VALUES ('1111000002', 'C002', '城南便利店', '11110001', '郑老板', '13900000002', '城南路十二号', 0, 0, 1, 0, 0);
INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, LinkMan, TelePhone, Address, NeedRecive, AdvanceAmount, PriceLevel, StopFlag, NewFlag) VALUES ('1111000003', 'C003', '阳光社区超市', '11110001', '钱经理', '13900000003', '阳光小区东门', 0, 0, 2, 0, 0);

INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES ('11110001', '01', '食品', '0', '11110001');
INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES ('11110002', '0101', '饮料', '11110001', '1111000111110002');
INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES ('11110003', '02', '日用品', '0', '11110003');

INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, BarCode, Model, BaseUnit, SmallUnit, SmallUnitQty, BigUnit, BigUnitQty, BUSRefPrice, BMemberPrice, BRefPrice, SRefPrice, CostPrice, MemberPrice, SalesType, StopFlag, DiscountFlag, CombineFlag, StoreFlag, NewFlag, DownLogNo) VALUES ('1111000001', 'G001', '矿泉水', '11110002', '6901234500017', '550ml', '瓶', '', 0, '箱', 24, 32, 30, 0.8, 1.5, 0.8, 1.4, 0, 0, 1, 0, 1, 0, 1);
INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, BarCode, Model, BaseUnit, SmallUnit, SmallUnitQty, BigUnit, BigUnitQty, BUSRefPrice, BMemberPrice, BRefPrice, SRefPrice, CostPrice, MemberPrice, SalesType, StopFlag, DiscountFlag, CombineFlag, StoreFlag, NewFlag, DownLogNo) VALUES ('1111000002', 'G002', '橙汁饮料', '11110002', '6901234500024', '1L', '瓶', '', 0, '箱', 12, 88, 85, 4.5, 7.8, 4.5, 7.5, 0, 0, 1, 0, 1, 0, 2);
INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, BarCode, Model, BaseUnit, SmallUnit, SmallUnitQty, BigUnit, BigUnitQty, BUSRefPrice, BMemberPrice, BRefPrice, SRefPrice, CostPrice, MemberPrice, SalesType, StopFlag, DiscountFlag, CombineFlag, StoreFlag, NewFlag, DownLogNo) VALUES ('1111000003', 'G003', '苏打饼干', '11110001', '6901234500031', '400g', '包', '', 0, '箱', 20, 186, 180, 6.2, 9.9, 6.2, 9.5, 0, 0, 1, 0, 1, 0, 3);
INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, BarCode, Model, BaseUnit, SmallUnit, SmallUnitQty, BigUnit, BigUnitQty, BUSRefPrice, BMemberPrice, BRefPrice, SRefPrice, CostPrice, MemberPrice, SalesType, StopFlag, DiscountFlag, CombineFlag, StoreFlag, NewFlag, DownLogNo) VALUES ('1111000004', 'G004', '洗洁精', '11110003', '6901234500048', '1.1kg', '瓶', '', 0, '箱', 15, 180, 170, 8.0, 12.8, 8.0, 12.0, 0, 0, 1, 0, 1, 0, 4);
INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, BarCode, Model, BaseUnit, SmallUnit, SmallUnitQty, BigUnit, BigUnitQty, BUSRefPrice, BMemberPrice, BRefPrice, SRefPrice, CostPrice, MemberPrice, SalesType, StopFlag, DiscountFlag, CombineFlag, StoreFlag, NewFlag, DownLogNo) VALUES ('1111000005', 'G005', '抽纸', '11110003', '6901234500055', '3层130抽', '包', '', 0, '提', 6, 19.8, 18.6, 2.1, 3.5, 2.1, 3.3, 0, 0, 1, 0, 1, 0, 5);

INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES ('1111000001', '16901234500014', 2);
INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES ('1111000002', '16901234500021', 2);
INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES ('1111000005', '26901234500052', 2);
