import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, CAPS
CAPS.update({'LevelName': '客户等级', 'KHSoureceName': '客户来源', 'ClientKindName': '客户类型',
             'IndustryName': '客户行业', 'KHStatusName': '客户状态', 'Qty': '客户数',
             'SaleChanceNo': '机会编号', 'Theme': '机会主题', 'ChanceLevelName': '机会等级', 'CreateDate': '创建日期',
             'PreDate': '预计成交日期', 'PreAmount': '预计金额', 'DiffAmount': '差额', 'UserName': '业务员',
             'WePrice': '我方报价', 'WeAmount': '我方金额', 'ClientPrice': '客户报价', 'ClientAMount': '客户金额',
             'InterviewDate': '回访日期', 'InteviewTypeName': '回访类型', 'LinkManName': '联系人',
             'InterviewContent': '回访内容', 'BackMSG': '客户反馈', 'LinkCount': '跟进次数', 'LastDate': '最近跟进',
             'NextDate': '下次跟进', 'ContactDate': '跟进日期', 'CKindNAme': '跟进类型', 'CMeansName': '跟进方式',
             'Content': '跟进内容', 'BackMsg': '客户反馈', 'FinishFlag': '已成交',
             'OAInfoID': '信息编号', 'SendTime': '发送时间', 'SendName': '发送人', 'ReceiveName': '接收人',
             'SendSubject': '信息主题', 'SendMsg': '信息内容', 'Flag': '已读', 'ReceiveTime': '接收时间',
             'a.SendTime': '发送时间', 'b.UserName': '发送人名称', 'c.UserName': '接受人名称',
             'a.SendSubject': '信息主题', 'a.SendMsg': '信息内容'})
# Clients counted by one of their code lists; clients without a value count
# under "未设置". The retail client of the till is not a customer of these.
def counted(label, table, key, name):
    return f"""SELECT {label}, COUNT(*) AS Qty FROM (SELECT COALESCE(t.{name}, '未设置') AS {label}
      FROM JBClient a LEFT JOIN {table} t ON t.{key} = a.{key} WHERE a.ClientNo <> '0') q
    WHERE %s GROUP BY {label} ORDER BY {label}"""
def chart(key, name, module, label, table, tkey, tname):
    return dict(key=key, name=name, module=module, sql=counted(label, table, tkey, tname), cols=[label, 'Qty'], filters=[])
chance = """SELECT s.SaleChanceNo, c.ClientCode, c.ClientName, s.Theme, l.ChanceLeveName AS ChanceLevelName,
      s.CreateDate, s.PreDate, s.PreAmount, s.DiffAmount, s.FinishFlag, u.UserName
    FROM KHSaleChance s JOIN JBClient c ON c.ClientNo = s.ClientNo
    LEFT JOIN KHBChanceLevel l ON l.ChanceLevelNo = s.ChanceLevelNo LEFT JOIN JBUser u ON u.UserNo = s.UserNo"""
chance_lines = """SELECT s.SaleChanceNo, c.ClientCode, c.ClientName, s.Theme, d.GoodsCode, d.GoodsName, d.Quantity,
      d.WePrice, d.WeAmount, d.ClientPrice, d.ClientAmount AS ClientAMount, d.DiffAmount
    FROM KHSaleChanceDetail d JOIN KHSaleChance s ON s.SaleChanceNo = d.SaleChanceNo
    JOIN JBClient c ON c.ClientNo = s.ClientNo"""
interview = """SELECT c.ClientCode, c.ClientName, i.InterviewDate, t.InteviewTypeName, m.LinkManName,
      i.InterviewContent, i.BackMSG, u.UserName
    FROM KHInterview i JOIN JBClient c ON c.ClientNo = i.ClientNo
    LEFT JOIN KHBInterviewType t ON t.InteviewTypeNo = i.InteviewTypeNo
    LEFT JOIN KHContactMan m ON m.LinkManNo = i.LinkManNo LEFT JOIN JBUser u ON u.UserNo = i.UserNo"""
links = """SELECT c.ClientCode, c.ClientName, k.ContactDate, ck.CKindNAme, cm.CMeansName, m.LinkManName, k.Content,
      k.BackMsg, k.NextDdate AS NextDate
    FROM KHContact k JOIN JBClient c ON c.ClientNo = k.ClientNo
    LEFT JOIN KHContactKind ck ON ck.CKindNo = k.CKindNo LEFT JOIN KHContactMeans cm ON cm.CMeansNo = k.CMeansNo
    LEFT JOIN KHContactMan m ON m.LinkManNo = k.LinkManNo"""
panel = [('ClientCode', 1), ('ClientName', 1)]
write('clients', [
 chart('SQLQryClientLevel', '客户等级分析统计', 'frmQryClientLevel', 'LevelName', 'JBClientLevel', 'ClientLevelNo', 'LevelName'),
 chart('SqlQryClientSource', '客户来源分析', 'frmQryClientSource', 'KHSoureceName', 'KHBSourece', 'KHSoureceNo', 'KHSoureceName'),
 chart('SQLQryClientKind', '客户类型分析', 'frmQryClientKind', 'ClientKindName', 'KHBClientKind', 'ClientKindNo', 'ClientKindName'),
 chart('SQLQryClientIndustry', '客户行业分析', 'frmQryClientIndustry', 'IndustryName', 'KHBIndustry', 'IndustryNo', 'IndustryName'),
 chart('SQLQryClientStatus', '客户状态分析', 'frmQryClientStatus', 'KHStatusName', 'KHBStatus', 'KHStatusNo', 'KHStatusNAme'),
 dict(key='SqlQryClientChanceTotal', name='客户销售机会分析汇总', module='frmQryClientChanceTotal',
      sql=f"SELECT * FROM ({chance}) q WHERE %s ORDER BY ClientCode, SaleChanceNo",
      cols=['SaleChanceNo', 'ClientCode', 'ClientName', 'Theme', 'ChanceLevelName', 'CreateDate', 'PreDate', 'PreAmount', 'DiffAmount', 'FinishFlag', 'UserName'],
      filters=panel + [('Theme', 1), ('CreateDate', 3), ('PreDate', 3)]),
 dict(key='SqlQryClientChanceDetail', name='客户销售机会分析明细', module='frmQryClientChanceDetail',
      sql=f"SELECT * FROM ({chance_lines}) q WHERE %s ORDER BY ClientCode, SaleChanceNo, GoodsCode",
      cols=['SaleChanceNo', 'ClientCode', 'ClientName', 'Theme', 'GoodsCode', 'GoodsName', 'Quantity', 'WePrice', 'WeAmount', 'ClientPrice', 'ClientAMount', 'DiffAmount'],
      filters=panel + [('GoodsCode', 1), ('GoodsName', 1)]),
 dict(key='SqlQryClientInterview', name='客户回访信息分析', module='frmQryClientInterview',
      sql=f"SELECT * FROM ({interview}) q WHERE %s ORDER BY ClientCode, InterviewDate",
      cols=['ClientCode', 'ClientName', 'InterviewDate', 'InteviewTypeName', 'LinkManName', 'InterviewContent', 'BackMSG', 'UserName'],
      filters=panel + [('InterviewDate', 3), ('InteviewTypeName', 1)]),
 dict(key='SqlQryClientLinkTotal', name='客户跟踪汇总分析', module='frmQryClientLinkTotal',
      sql=f"SELECT ClientCode, ClientName, COUNT(*) AS LinkCount, MAX(ContactDate) AS LastDate, MAX(NextDate) AS NextDate FROM ({links}) q WHERE %s GROUP BY ClientCode, ClientName ORDER BY ClientCode",
      cols=['ClientCode', 'ClientName', 'LinkCount', 'LastDate', 'NextDate'], filters=panel),
 dict(key='SqlQryClientLinkDetail', name='客户跟踪分析明细', module='frmQryClientLinkDetail',
      sql=f"SELECT * FROM ({links}) q WHERE %s ORDER BY ClientCode, ContactDate",
      cols=['ClientCode', 'ClientName', 'ContactDate', 'CKindNAme', 'CMeansName', 'LinkManName', 'Content', 'BackMsg', 'NextDate'],
      filters=panel + [('ContactDate', 3), ('CKindNAme', 1)]),
])
write('office', [
 dict(key='SQLQryOAMSG', name='OA信息查询', module='frmQryOAMSG',
      sql="""SELECT a.OAInfoID, a.SendTime, b.UserName AS SendName, c.UserName AS ReceiveName, a.SendSubject, a.SendMsg,
        a.Flag, a.ReceiveTime FROM FZOAInfo a LEFT JOIN JBUser b ON b.UserNo = a.SendOperaterID
        LEFT JOIN JBUser c ON c.UserNo = a.ReceiveOperaterID WHERE %s ORDER BY a.SendTime, a.OAInfoID""",
      cols=['OAInfoID', 'SendTime', 'SendName', 'ReceiveName', 'SendSubject', 'SendMsg', 'Flag', 'ReceiveTime'],
      filters=[('a.SendTime', 3), ('b.UserName', 1), ('c.UserName', 1), ('a.SendSubject', 1), ('a.SendMsg', 1)]),
])
