<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AppPaths</name>
    <message>
        <source>无法复制%1到%2</source>
        <translation>Cannot copy %1 to %2</translation>
    </message>
    <message>
        <source>无法写入%1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>无法创建文件夹：%1</source>
        <translation>Cannot create folder: %1</translation>
    </message>
</context>
<context>
    <name>BackupFile</name>
    <message>
        <source> 等%1个</source>
        <translation> (%1 in all)</translation>
    </message>
    <message>
        <source>%1是一个文件夹</source>
        <translation>%1 is a folder</translation>
    </message>
    <message>
        <source>写入备份文件的数据表%1行数不符</source>
        <translation>Row count of table %1 written to the backup file does not match</translation>
    </message>
    <message>
        <source>备份文件与本系统的数据库结构不符，没有还原任何数据。</source>
        <translation>The backup file does not match the database structure of this system; no data was restored.</translation>
    </message>
    <message>
        <source>备份文件中有不合法的数据表或列名：%1</source>
        <translation>Backup file has an invalid table or column name: %1</translation>
    </message>
    <message>
        <source>备份文件已损坏：数据表%1应有%2行，读出%3行</source>
        <translation>Backup file is damaged: table %1 should have %2 rows, %3 rows were read</translation>
    </message>
    <message>
        <source>备份文件已损坏：数据表%1没有校验值</source>
        <translation>Backup file is damaged: table %1 has no checksum</translation>
    </message>
    <message>
        <source>备份文件已损坏：数据表%1的内容与校验值不符</source>
        <translation>Backup file is damaged: content of table %1 does not match its checksum</translation>
    </message>
    <message>
        <source>备份文件已损坏：缺少数据表%1</source>
        <translation>Backup file is damaged: table %1 is missing</translation>
    </message>
    <message>
        <source>备份文件的格式版本%1不能被本程序读取</source>
        <translation>Backup file format version %1 cannot be read by this program</translation>
    </message>
    <message>
        <source>数据库中没有数据表%1</source>
        <translation>The database has no table %1</translation>
    </message>
    <message>
        <source>文件%1不存在</source>
        <translation>File %1 does not exist</translation>
    </message>
    <message>
        <source>文件%1不是本系统的备份文件</source>
        <translation>File %1 is not a backup file of this system</translation>
    </message>
    <message>
        <source>文件中没有数据表%1</source>
        <translation>File has no table %1</translation>
    </message>
    <message>
        <source>文件夹%1不存在</source>
        <translation>Folder %1 does not exist</translation>
    </message>
    <message>
        <source>文件已损坏：内容与制作时记录的校验值不符</source>
        <translation>File is damaged: content does not match the checksum recorded when it was made</translation>
    </message>
    <message>
        <source>文件已损坏：数据表%1应有%2行，读出%3行</source>
        <translation>File is damaged: table %1 should have %2 rows, %3 rows were read</translation>
    </message>
    <message>
        <source>文件已损坏：数据表%1的内容与校验值不符</source>
        <translation>File is damaged: content of table %1 does not match its checksum</translation>
    </message>
    <message>
        <source>文件已损坏：没有内容校验值</source>
        <translation>File is damaged: no content checksum</translation>
    </message>
    <message>
        <source>无法写入文件%1：%2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>无法读取文件%1：%2</source>
        <translation>Cannot read file %1: %2</translation>
    </message>
    <message>
        <source>未指定备份文件</source>
        <translation>No backup file given</translation>
    </message>
    <message>
        <source>本系统没有的列：%1</source>
        <translation>Columns this system does not have: %1</translation>
    </message>
    <message>
        <source>本系统没有的数据表：%1</source>
        <translation>Tables this system does not have: %1</translation>
    </message>
    <message>
        <source>读取备份文件时出错，数据表%1：%2</source>
        <translation>Error reading the backup file, table %1: %2</translation>
    </message>
    <message>
        <source>读取备份文件时出错：%1</source>
        <translation>Error reading the backup file: %1</translation>
    </message>
</context>
<context>
    <name>DatabaseError</name>
    <message>
        <source>数据库用户名或密码错误</source>
        <translation>Wrong database user name or password</translation>
    </message>
    <message>
        <source>数据库不存在或无法打开</source>
        <translation>The database does not exist or cannot be opened</translation>
    </message>
    <message>
        <source>无法连接数据库服务器</source>
        <translation>Cannot connect to the database server</translation>
    </message>
    <message>
        <source>数据重复，已有相同的记录</source>
        <translation>Duplicate data, the same record already exists</translation>
    </message>
    <message>
        <source>数据正被其他资料或单据使用，或所引用的资料不存在</source>
        <translation>The data is used by other data or bills, or the data it refers to does not exist</translation>
    </message>
    <message>
        <source>必须填写的数据为空</source>
        <translation>Required data is empty</translation>
    </message>
    <message>
        <source>数据不符合规则</source>
        <translation>The data breaks a rule</translation>
    </message>
    <message>
        <source>数据正被其他用户使用，请稍后再试</source>
        <translation>The data is being used by another user, please try again later</translation>
    </message>
    <message>
        <source>数据库无法写入</source>
        <translation>Cannot write to the database</translation>
    </message>
    <message>
        <source>数据的格式或长度不符</source>
        <translation>Wrong data format or length</translation>
    </message>
    <message>
        <source>数据库语句错误</source>
        <translation>Database statement error</translation>
    </message>
    <message>
        <source>数据库事务已中止</source>
        <translation>Database transaction aborted</translation>
    </message>
    <message>
        <source>数据库错误</source>
        <translation>Database error</translation>
    </message>
</context>
<context>
    <name>DatabaseServer</name>
    <message>
        <source>数据库%1不存在</source>
        <translation>Database %1 does not exist</translation>
    </message>
    <message>
        <source>数据库%1已经存在</source>
        <translation>Database %1 already exists</translation>
    </message>
    <message>
        <source>数据库%1正在使用中，不能替换：%2</source>
        <translation>Database %1 is in use and cannot be replaced: %2</translation>
    </message>
    <message>
        <source>数据库名称不合法：%1</source>
        <translation>Invalid database name: %1</translation>
    </message>
    <message>
        <source>数据库正被其他连接使用</source>
        <translation>The database is being used by another connection</translation>
    </message>
    <message>
        <source>新建的数据库仍被占用：%1</source>
        <translation>The new database is still in use: %1</translation>
    </message>
    <message>
        <source>新建的数据库文件不见了：%1</source>
        <translation>The new database file is missing: %1</translation>
    </message>
    <message>
        <source>无法写入文件夹%1</source>
        <translation>Cannot write to folder %1</translation>
    </message>
    <message>
        <source>无法创建数据库文件%1：%2</source>
        <translation>Cannot create database file %1: %2</translation>
    </message>
    <message>
        <source>无法创建数据文件夹：%1</source>
        <translation>Cannot create data folder: %1</translation>
    </message>
    <message>
        <source>无法创建文件夹%1</source>
        <translation>Cannot create folder %1</translation>
    </message>
    <message>
        <source>无法删除数据库%1，它正在使用中：%2</source>
        <translation>Cannot delete database %1, it is in use: %2</translation>
    </message>
    <message>
        <source>无法删除文件%1</source>
        <translation>Cannot delete file %1</translation>
    </message>
    <message>
        <source>无法删除文件夹%1</source>
        <translation>Cannot delete folder %1</translation>
    </message>
    <message>
        <source>无法把新数据库放到%1</source>
        <translation>Cannot put the new database at %1</translation>
    </message>
    <message>
        <source>无法移开数据库文件%1</source>
        <translation>Cannot move database file %1 away</translation>
    </message>
    <message>
        <source>无法重命名数据库%1，它正在使用中：%2</source>
        <translation>Cannot rename database %1, it is in use: %2</translation>
    </message>
    <message>
        <source>无法重命名文件%1</source>
        <translation>Cannot rename file %1</translation>
    </message>
</context>
<context>
    <name>Decimal</name>
    <message>
        <source>数值超出范围！</source>
        <translation>Value out of range!</translation>
    </message>
    <message>
        <source>除数不能为零！</source>
        <translation>Divisor cannot be zero!</translation>
    </message>
</context>
<context>
    <name>GuardedApplication</name>
    <message>
        <source>操作未能完成：</source>
        <translation>The operation could not be completed: </translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>无法读取文件：%1</source>
        <translation>Cannot read file: %1</translation>
    </message>
    <message>
        <source>找不到[%1]节，而第%2行无法解码（不是有效的UTF-8文本）</source>
        <translation>Section [%1] not found, and line %2 cannot be decoded (not valid UTF-8 text)</translation>
    </message>
    <message>
        <source>[%1]节的第%2行无法解码（不是有效的UTF-8文本）</source>
        <translation>Line %2 of section [%1] cannot be decoded (not valid UTF-8 text)</translation>
    </message>
    <message>
        <source>节名“%1”或键名“%2”不能写入配置文件</source>
        <translation>Section name &quot;%1&quot; or key name &quot;%2&quot; cannot be written to the settings file</translation>
    </message>
</context>
<context>
    <name>PreparedReport</name>
    <message>
        <source>对象“%1”的图片无法读取</source>
        <translation>The picture of object &quot;%1&quot; cannot be read</translation>
    </message>
    <message>
        <source>没有可打印的页</source>
        <translation>There are no pages to print</translation>
    </message>
    <message>
        <source>无法开始打印</source>
        <translation>Cannot start printing</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>数据库名称不合法：%1</source>
        <translation>Invalid database name: %1</translation>
    </message>
    <message>
        <source>数据库文件不存在：%1</source>
        <translation>Database file does not exist: %1</translation>
    </message>
    <message>
        <source>无法连接数据库服务器</source>
        <translation>Cannot connect to the database server</translation>
    </message>
    <message>
        <source>数据库连接未打开</source>
        <translation>Database connection is not open</translation>
    </message>
    <message>
        <source>文字中含有空字符（NUL），不能用于查询或保存，请删除后再试！</source>
        <translation>The text holds a NUL character and cannot be searched for or saved; remove it and try again!</translation>
    </message>
    <message>
        <source>没有进行中的事务</source>
        <translation>No transaction in progress</translation>
    </message>
    <message>
        <source>加锁的操作必须在事务中进行：%1</source>
        <translation>A locking operation must be done inside a transaction: %1</translation>
    </message>
    <message>
        <source>等待其他用户的保存结束已超时，请稍后再试。</source>
        <translation>Timed out waiting for another user&apos;s save to finish. Please try again later.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>RangeGuards</name>
    <message>
        <source>数值超出范围：%1.%2</source>
        <translation>Value out of range: %1.%2</translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>database &quot;.*&quot; (does not exist|不存在)|数据库 &quot;.*&quot; 不存在</source>
        <translation>database &quot;.*&quot; does not exist</translation>
    </message>
</context>
<context>
    <name>SpreadsheetReader</name>
    <message>
        <source>xlsx 文件已损坏</source>
        <translation>The xlsx file is damaged</translation>
    </message>
    <message>
        <source>xlsx 文件无法解压</source>
        <translation>The xlsx file cannot be unpacked</translation>
    </message>
    <message>
        <source>xlsx 文件的压缩方式不受支持</source>
        <translation>The compression method of the xlsx file is not supported</translation>
    </message>
    <message>
        <source>xlsx 文件的目录已损坏</source>
        <translation>The directory of the xlsx file is damaged</translation>
    </message>
    <message>
        <source>xlsx 文件缺少部件 %1</source>
        <translation>The xlsx file is missing part %1</translation>
    </message>
    <message>
        <source>不支持的文件类型：%1</source>
        <translation>Unsupported file type: %1</translation>
    </message>
    <message>
        <source>不是有效的 xlsx 文件</source>
        <translation>Not a valid xlsx file</translation>
    </message>
    <message>
        <source>文件 %1 太大</source>
        <translation>File %1 is too large</translation>
    </message>
    <message>
        <source>文件 %1 的共享字符串已损坏</source>
        <translation>The shared strings of file %1 are damaged</translation>
    </message>
    <message>
        <source>文件 %1 的工作表已损坏</source>
        <translation>The worksheet of file %1 is damaged</translation>
    </message>
    <message>
        <source>无法打开文件 %1：%2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
    <message>
        <source>无法读取 Excel 文件 %1</source>
        <translation>Cannot read Excel file %1</translation>
    </message>
    <message>
        <source>无法读取 Excel 文件 %1 的第一个工作表</source>
        <translation>Cannot read the first worksheet of Excel file %1</translation>
    </message>
</context>
<context>
    <name>tolvex::Attrs</name>
    <message>
        <source>属性 %1 过长</source>
        <translation>Attribute %1 is too long</translation>
    </message>
    <message>
        <source>属性 %1 的数值“%2”无效或超出范围（%3 至 %4）</source>
        <translation>Value &quot;%2&quot; of attribute %1 is invalid or out of range (%3 to %4)</translation>
    </message>
    <message>
        <source>属性 %1 只能是 0 或 1</source>
        <translation>Attribute %1 can only be 0 or 1</translation>
    </message>
    <message>
        <source>属性 %1 的颜色“%2”无效</source>
        <translation>Color &quot;%2&quot; of attribute %1 is invalid</translation>
    </message>
    <message>
        <source>元素 &lt;%1&gt; 不认识属性 %2</source>
        <translation>Element &lt;%1&gt; has an unknown attribute %2</translation>
    </message>
</context>
<context>
    <name>tolvex::BackupFile</name>
    <message>
        <source>未指定备份文件</source>
        <translation>No backup file given</translation>
    </message>
    <message>
        <source>文件夹%1不存在</source>
        <translation>Folder %1 does not exist</translation>
    </message>
    <message>
        <source>%1是一个文件夹</source>
        <translation>%1 is a folder</translation>
    </message>
    <message>
        <source>数据库中没有数据表%1</source>
        <translation>The database has no table %1</translation>
    </message>
    <message>
        <source>写入备份文件的数据表%1行数不符</source>
        <translation>Row count of table %1 written to the backup file does not match</translation>
    </message>
    <message>
        <source>无法写入文件%1：%2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>文件%1不存在</source>
        <translation>File %1 does not exist</translation>
    </message>
    <message>
        <source>无法读取文件%1：%2</source>
        <translation>Cannot read file %1: %2</translation>
    </message>
    <message>
        <source>备份文件的格式版本%1不能被本程序读取</source>
        <translation>Backup file format version %1 cannot be read by this program</translation>
    </message>
    <message>
        <source>备份文件已损坏：数据表%1没有校验值</source>
        <translation>Backup file is damaged: table %1 has no checksum</translation>
    </message>
    <message>
        <source>备份文件已损坏：缺少数据表%1</source>
        <translation>Backup file is damaged: table %1 is missing</translation>
    </message>
    <message>
        <source>备份文件中有不合法的数据表或列名：%1</source>
        <translation>Backup file has an invalid table or column name: %1</translation>
    </message>
    <message>
        <source>文件已损坏：数据表%1应有%2行，读出%3行</source>
        <translation>File is damaged: table %1 should have %2 rows, %3 rows were read</translation>
    </message>
    <message>
        <source>文件已损坏：数据表%1的内容与校验值不符</source>
        <translation>File is damaged: content of table %1 does not match its checksum</translation>
    </message>
    <message>
        <source>文件已损坏：没有内容校验值</source>
        <translation>File is damaged: no content checksum</translation>
    </message>
    <message>
        <source>文件已损坏：内容与制作时记录的校验值不符</source>
        <translation>File is damaged: content does not match the checksum recorded when it was made</translation>
    </message>
    <message>
        <source>文件中没有数据表%1</source>
        <translation>File has no table %1</translation>
    </message>
    <message>
        <source>备份文件与本系统的数据库结构不符，没有还原任何数据。</source>
        <translation>The backup file does not match the database structure of this system; no data was restored.</translation>
    </message>
    <message>
        <source>本系统没有的数据表：%1</source>
        <translation>Tables this system does not have: %1</translation>
    </message>
    <message>
        <source>本系统没有的列：%1</source>
        <translation>Columns this system does not have: %1</translation>
    </message>
    <message>
        <source>读取备份文件时出错，数据表%1：%2</source>
        <translation>Error reading the backup file, table %1: %2</translation>
    </message>
    <message>
        <source>备份文件已损坏：数据表%1应有%2行，读出%3行</source>
        <translation>Backup file is damaged: table %1 should have %2 rows, %3 rows were read</translation>
    </message>
    <message>
        <source>备份文件已损坏：数据表%1的内容与校验值不符</source>
        <translation>Backup file is damaged: content of table %1 does not match its checksum</translation>
    </message>
</context>
<context>
    <name>tolvex::ColumnSettingsEditor</name>
    <message>
        <source>默认列名</source>
        <translation>Default Caption</translation>
    </message>
    <message>
        <source>宽 度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>默认可见</source>
        <translation>Visible by Default</translation>
    </message>
    <message>
        <source>自定义列名</source>
        <translation>Custom Caption</translation>
    </message>
    <message>
        <source>自定义宽度</source>
        <translation>Custom Width</translation>
    </message>
    <message>
        <source>是否可见</source>
        <translation>Visible</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move Down</translation>
    </message>
</context>
<context>
    <name>tolvex::CompiledExpression</name>
    <message>
        <source>表达式为空</source>
        <translation>The expression is empty</translation>
    </message>
    <message>
        <source>表达式过长</source>
        <translation>The expression is too long</translation>
    </message>
    <message>
        <source>除数为零</source>
        <translation>Division by zero</translation>
    </message>
    <message>
        <source>无法把“%1”当作日期</source>
        <translation>Cannot use &quot;%1&quot; as a date</translation>
    </message>
    <message>
        <source>函数 %1 出错：%2</source>
        <translation>Function %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>tolvex::CompiledText</name>
    <message>
        <source>表达式“%1”有错误：%2</source>
        <translation>Expression &quot;%1&quot; has an error: %2</translation>
    </message>
</context>
<context>
    <name>tolvex::DataGrid</name>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>没有可用的表格导出程序</source>
        <translation>No spreadsheet exporter is available</translation>
    </message>
    <message>
        <source>提示！</source>
        <translation>Information!</translation>
    </message>
    <message>
        <source>没有可导出的数据</source>
        <translation>There is no data to export</translation>
    </message>
</context>
<context>
    <name>tolvex::DataSet</name>
    <message>
        <source>字段无效</source>
        <translation>Invalid field</translation>
    </message>
    <message>
        <source>数据集中没有字段“%1”</source>
        <translation>The data set has no field &quot;%1&quot;</translation>
    </message>
    <message>
        <source>数据集没有打开</source>
        <translation>The data set is not open</translation>
    </message>
    <message>
        <source>数据集中没有第%1个字段</source>
        <translation>The data set has no field %1</translation>
    </message>
    <message>
        <source>数据集是空的</source>
        <translation>The data set is empty</translation>
    </message>
    <message>
        <source>数据集打开时不能增加字段</source>
        <translation>Cannot add fields while the data set is open</translation>
    </message>
    <message>
        <source>字段名不能为空</source>
        <translation>Field name cannot be empty</translation>
    </message>
    <message>
        <source>字段“%1”重复</source>
        <translation>Duplicate field &quot;%1&quot;</translation>
    </message>
    <message>
        <source>数据集打开时不能删除字段</source>
        <translation>Cannot delete fields while the data set is open</translation>
    </message>
    <message>
        <source>数据集没有字段</source>
        <translation>The data set has no fields</translation>
    </message>
    <message>
        <source>不能改变字段“%1”的名称或类型</source>
        <translation>Cannot change the name or type of field &quot;%1&quot;</translation>
    </message>
    <message>
        <source>“%1”不是字段“%2”的有效值</source>
        <translation>&quot;%1&quot; is not a valid value of field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>行号%1超出范围</source>
        <translation>Row number %1 out of range</translation>
    </message>
    <message>
        <source>不是有效的数据集文件</source>
        <translation>Not a valid data set file</translation>
    </message>
    <message>
        <source>不能写入文件“%1”：%2</source>
        <translation>Cannot write file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>不能读取文件“%1”：%2</source>
        <translation>Cannot read file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>文件“%1”不是有效的数据集文件</source>
        <translation>File &quot;%1&quot; is not a valid data set file</translation>
    </message>
    <message>
        <source>字段“%1”必须有值</source>
        <translation>Field &quot;%1&quot; must have a value</translation>
    </message>
    <message>
        <source>数据集是空的，不能删除</source>
        <translation>The data set is empty, nothing to delete</translation>
    </message>
    <message>
        <source>排序字段“%1”不存在</source>
        <translation>Sort field &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>字段“%1”的合计超出范围</source>
        <translation>Total of field &quot;%1&quot; is out of range</translation>
    </message>
    <message>
        <source>数据表“%1”不存在</source>
        <translation>Table &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>关键字段“%1”不在数据集或数据表“%2”中</source>
        <translation>Key field &quot;%1&quot; is not in data set or table &quot;%2&quot;</translation>
    </message>
    <message>
        <source>没有关键字段，不能保存对数据表“%1”的修改和删除</source>
        <translation>No key fields; changes and deletions to table &quot;%1&quot; cannot be saved</translation>
    </message>
    <message>
        <source>要保存的行在数据表“%1”中已不存在或已被他人修改</source>
        <translation>The row to save no longer exists in table &quot;%1&quot; or has been modified by someone else</translation>
    </message>
    <message>
        <source>关键字段不能唯一确定数据表“%1”中的行，保存将改动%2行</source>
        <translation>The key fields do not identify a single row in table &quot;%1&quot;; saving would change %2 rows</translation>
    </message>
    <message>
        <source>LIKE 后面应该是带引号的文本</source>
        <translation>LIKE must be followed by quoted text</translation>
    </message>
    <message>
        <source>NOT 后面应该是 LIKE</source>
        <translation>NOT must be followed by LIKE</translation>
    </message>
    <message>
        <source>Null 只能用 = 或 &lt;&gt; 比较</source>
        <translation>Null can only be compared with = or &lt;&gt;</translation>
    </message>
    <message>
        <source>多余的内容</source>
        <translation>Extra content</translation>
    </message>
    <message>
        <source>字段名为空</source>
        <translation>Field name is empty</translation>
    </message>
    <message>
        <source>字段名没有结束的“]”</source>
        <translation>Field name has no closing &quot;]&quot;</translation>
    </message>
    <message>
        <source>数字不正确</source>
        <translation>Invalid number</translation>
    </message>
    <message>
        <source>数字后面有多余的字符</source>
        <translation>Extra characters after a number</translation>
    </message>
    <message>
        <source>文本没有结束的引号</source>
        <translation>Text has no closing quote</translation>
    </message>
    <message>
        <source>无法识别的字符“%1”</source>
        <translation>Unknown character &quot;%1&quot;</translation>
    </message>
    <message>
        <source>缺少“)”</source>
        <translation>Missing &quot;)&quot;</translation>
    </message>
    <message>
        <source>过滤条件“%1”有误（第%2个字符）：%3</source>
        <translation>Error in filter &quot;%1&quot; (character %2): %3</translation>
    </message>
    <message>
        <source>过滤条件中的值“%1”不能与字段“%2”比较</source>
        <translation>Value &quot;%1&quot; in the filter cannot be compared with field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>过滤条件中的字段“%1”不存在</source>
        <translation>Field &quot;%1&quot; in the filter does not exist</translation>
    </message>
    <message>
        <source>这里应该是字段名</source>
        <translation>A field name is expected here</translation>
    </message>
    <message>
        <source>这里应该是文本、数字或 Null</source>
        <translation>Text, a number or Null is expected here</translation>
    </message>
    <message>
        <source>这里应该是比较运算符</source>
        <translation>A comparison operator is expected here</translation>
    </message>
</context>
<context>
    <name>tolvex::DatabaseServer</name>
    <message>
        <source>数据库名称不合法：%1</source>
        <translation>Invalid database name: %1</translation>
    </message>
    <message>
        <source>数据库正被其他连接使用</source>
        <translation>The database is being used by another connection</translation>
    </message>
    <message>
        <source>无法创建数据文件夹：%1</source>
        <translation>Cannot create data folder: %1</translation>
    </message>
    <message>
        <source>数据库%1已经存在</source>
        <translation>Database %1 already exists</translation>
    </message>
    <message>
        <source>无法创建数据库文件%1：%2</source>
        <translation>Cannot create database file %1: %2</translation>
    </message>
    <message>
        <source>数据库%1不存在</source>
        <translation>Database %1 does not exist</translation>
    </message>
    <message>
        <source>无法删除数据库%1，它正在使用中：%2</source>
        <translation>Cannot delete database %1, it is in use: %2</translation>
    </message>
    <message>
        <source>无法删除文件%1</source>
        <translation>Cannot delete file %1</translation>
    </message>
    <message>
        <source>无法重命名数据库%1，它正在使用中：%2</source>
        <translation>Cannot rename database %1, it is in use: %2</translation>
    </message>
    <message>
        <source>无法重命名文件%1</source>
        <translation>Cannot rename file %1</translation>
    </message>
    <message>
        <source>无法创建文件夹%1</source>
        <translation>Cannot create folder %1</translation>
    </message>
    <message>
        <source>无法写入文件夹%1</source>
        <translation>Cannot write to folder %1</translation>
    </message>
    <message>
        <source>无法删除文件夹%1</source>
        <translation>Cannot delete folder %1</translation>
    </message>
    <message>
        <source>新建的数据库仍被占用：%1</source>
        <translation>The new database is still in use: %1</translation>
    </message>
    <message>
        <source>新建的数据库文件不见了：%1</source>
        <translation>The new database file is missing: %1</translation>
    </message>
    <message>
        <source>数据库%1正在使用中，不能替换：%2</source>
        <translation>Database %1 is in use and cannot be replaced: %2</translation>
    </message>
    <message>
        <source>无法移开数据库文件%1</source>
        <translation>Cannot move database file %1 away</translation>
    </message>
    <message>
        <source>无法把新数据库放到%1</source>
        <translation>Cannot put the new database at %1</translation>
    </message>
</context>
<context>
    <name>tolvex::HelpWindow</name>
    <message>
        <source>帮助说明</source>
        <translation>Help Contents</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tolvex::Parser</name>
    <message>
        <source>第 %1 个字符处有多余的内容</source>
        <translation>Extra content at character %1</translation>
    </message>
    <message>
        <source>第 %1 个字符处缺少“%2”</source>
        <translation>Missing &quot;%2&quot; at character %1</translation>
    </message>
    <message>
        <source>表达式不完整</source>
        <translation>Incomplete expression</translation>
    </message>
    <message>
        <source>第 %1 个字符处不应出现“%2”</source>
        <translation>Unexpected &quot;%2&quot; at character %1</translation>
    </message>
    <message>
        <source>未知的字段或变量“%1”</source>
        <translation>Unknown field or variable &quot;%1&quot;</translation>
    </message>
    <message>
        <source>未知的数据源“%1”</source>
        <translation>Unknown data source &quot;%1&quot;</translation>
    </message>
    <message>
        <source>数据源“%1”没有字段“%2”</source>
        <translation>Data source &quot;%1&quot; has no field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>函数 %1 的参数个数不对</source>
        <translation>Wrong number of arguments for function %1</translation>
    </message>
    <message>
        <source>未知的数据区域“%1”</source>
        <translation>Unknown data band &quot;%1&quot;</translation>
    </message>
    <message>
        <source>函数 %1 的第二个参数应是数据区域的名称</source>
        <translation>The second argument of function %1 must be the name of a data band</translation>
    </message>
    <message>
        <source>未知的函数“%1”</source>
        <translation>Unknown function &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>tolvex::Parser::DepthGuard</name>
    <message>
        <source>表达式嵌套过深</source>
        <translation>Expression nested too deeply</translation>
    </message>
</context>
<context>
    <name>tolvex::PreparedReport</name>
    <message>
        <source>无法生成 PDF 文件</source>
        <translation>Cannot create the PDF file</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
</context>
<context>
    <name>tolvex::Reader</name>
    <message>
        <source>不是本系统的报表模板文件（根元素是 &lt;%1&gt;）</source>
        <translation>Not a report template file of this system (root element is &lt;%1&gt;)</translation>
    </message>
    <message>
        <source>报表模板的格式版本 %1 比本程序新，无法读取</source>
        <translation>The report template format version %1 is newer than this program and cannot be read</translation>
    </message>
    <message>
        <source>&lt;page&gt; 出现了多次</source>
        <translation>&lt;page&gt; appears more than once</translation>
    </message>
    <message>
        <source>报表区域过多（最多 %1 个）</source>
        <translation>Too many report bands (at most %1)</translation>
    </message>
    <message>
        <source>根元素之后还有内容</source>
        <translation>Content after the root element</translation>
    </message>
    <message>
        <source>报表模板中不允许文档类型声明或实体</source>
        <translation>Document type declarations or entities are not allowed in report templates</translation>
    </message>
    <message>
        <source>XML 格式错误：%1</source>
        <translation>XML format error: %1</translation>
    </message>
    <message>
        <source>报表模板为空</source>
        <translation>The report template is empty</translation>
    </message>
    <message>
        <source>%1（第 %2 行）</source>
        <translation>%1 (line %2)</translation>
    </message>
    <message>
        <source>此处不应有文本</source>
        <translation>No text is allowed here</translation>
    </message>
    <message>
        <source>不认识的元素 &lt;%1&gt;</source>
        <translation>Unknown element &lt;%1&gt;</translation>
    </message>
    <message>
        <source>元素 &lt;%1&gt; 的内容过长</source>
        <translation>Content of element &lt;%1&gt; is too long</translation>
    </message>
    <message>
        <source>纸张“%1”无效</source>
        <translation>Invalid paper &quot;%1&quot;</translation>
    </message>
    <message>
        <source>纸张方向“%1”无效</source>
        <translation>Invalid paper orientation &quot;%1&quot;</translation>
    </message>
    <message>
        <source>页边距过大，页面上没有可打印的区域</source>
        <translation>Page margins are too large; no printable area is left on the page</translation>
    </message>
    <message>
        <source>变量没有名称</source>
        <translation>Variable has no name</translation>
    </message>
    <message>
        <source>变量过多</source>
        <translation>Too many variables</translation>
    </message>
    <message>
        <source>报表区域类型“%1”无效</source>
        <translation>Invalid report band type &quot;%1&quot;</translation>
    </message>
    <message>
        <source>报表对象过多（最多 %1 个）</source>
        <translation>Too many report objects (at most %1)</translation>
    </message>
    <message>
        <source>对齐方式“%1”无效</source>
        <translation>Invalid alignment &quot;%1&quot;</translation>
    </message>
    <message>
        <source>边框“%1”无效</source>
        <translation>Invalid border &quot;%1&quot;</translation>
    </message>
    <message>
        <source>条码类型“%1”无效</source>
        <translation>Invalid barcode type &quot;%1&quot;</translation>
    </message>
    <message>
        <source>图片数据不是有效的 Base64</source>
        <translation>Picture data is not valid Base64</translation>
    </message>
    <message>
        <source>图片不是 PNG 格式</source>
        <translation>Picture is not in PNG format</translation>
    </message>
    <message>
        <source>图片尺寸无效或过大</source>
        <translation>Picture size is invalid or too large</translation>
    </message>
    <message>
        <source>有报表区域没有名称</source>
        <translation>A report band has no name</translation>
    </message>
    <message>
        <source>报表区域名称“%1”重复</source>
        <translation>Duplicate report band name &quot;%1&quot;</translation>
    </message>
    <message>
        <source>区域“%1”中有对象没有名称</source>
        <translation>An object in band &quot;%1&quot; has no name</translation>
    </message>
    <message>
        <source>对象名称“%1”重复</source>
        <translation>Duplicate object name &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>tolvex::Report</name>
    <message>
        <source>条码内容为空</source>
        <translation>Barcode content is empty</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>条码“%1”无法生成：%2</source>
        <translation>Barcode &quot;%1&quot; cannot be generated: %2</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>第[PAGE#]页 共[TOTALPAGES]页</source>
        <translation>Page [PAGE#] of [TOTALPAGES]</translation>
    </message>
    <message>
        <source>报表标题</source>
        <translation>Receipt Title</translation>
    </message>
    <message>
        <source>页眉</source>
        <translation>Page Header</translation>
    </message>
    <message>
        <source>栏目头</source>
        <translation>Column Header</translation>
    </message>
    <message>
        <source>分组头</source>
        <translation>Group Header</translation>
    </message>
    <message>
        <source>主项数据</source>
        <translation>Master Data</translation>
    </message>
    <message>
        <source>明细数据</source>
        <translation>Detail Data</translation>
    </message>
    <message>
        <source>分组尾</source>
        <translation>Group Footer</translation>
    </message>
    <message>
        <source>报表合计</source>
        <translation>Report Summary</translation>
    </message>
    <message>
        <source>页脚</source>
        <translation>Page Footer</translation>
    </message>
    <message>
        <source>主表</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>明细</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>%1（第 %2 行）</source>
        <translation>%1 (line %2)</translation>
    </message>
    <message>
        <source>&lt;page&gt; 出现了多次</source>
        <translation>&lt;page&gt; appears more than once</translation>
    </message>
    <message>
        <source>XML 格式错误：%1</source>
        <translation>XML format error: %1</translation>
    </message>
    <message>
        <source>不是本系统的报表模板文件（根元素是 &lt;%1&gt;）</source>
        <translation>Not a report template file of this system (root element is &lt;%1&gt;)</translation>
    </message>
    <message>
        <source>不认识的元素 &lt;%1&gt;</source>
        <translation>Unknown element &lt;%1&gt;</translation>
    </message>
    <message>
        <source>不认识的字符“%1”</source>
        <translation>Unknown character &quot;%1&quot;</translation>
    </message>
    <message>
        <source>元素 &lt;%1&gt; 不认识属性 %2</source>
        <translation>Element &lt;%1&gt; has an unknown attribute %2</translation>
    </message>
    <message>
        <source>元素 &lt;%1&gt; 的内容过长</source>
        <translation>Content of element &lt;%1&gt; is too long</translation>
    </message>
    <message>
        <source>函数 %1 出错：%2</source>
        <translation>Function %1 failed: %2</translation>
    </message>
    <message>
        <source>函数 %1 的参数个数不对</source>
        <translation>Wrong number of arguments for function %1</translation>
    </message>
    <message>
        <source>函数 %1 的第二个参数应是数据区域的名称</source>
        <translation>The second argument of function %1 must be the name of a data band</translation>
    </message>
    <message>
        <source>分组区域“%1”需要一个主项数据区域</source>
        <translation>Group band &quot;%1&quot; needs a master data band</translation>
    </message>
    <message>
        <source>分组头“%1”有两个分组尾</source>
        <translation>Group header &quot;%1&quot; has two group footers</translation>
    </message>
    <message>
        <source>分组头“%1”没有分组表达式</source>
        <translation>Group header &quot;%1&quot; has no group expression</translation>
    </message>
    <message>
        <source>分组头“%1”的分组表达式有错误：%2</source>
        <translation>The group expression of group header &quot;%1&quot; has an error: %2</translation>
    </message>
    <message>
        <source>分组头“%1”的分组表达式：%2</source>
        <translation>Group expression of group header &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>分组尾“%1”所属的分组头“%2”不存在</source>
        <translation>Group header &quot;%2&quot; of group footer &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>分组尾“%1”没有对应的分组头</source>
        <translation>Group footer &quot;%1&quot; has no matching group header</translation>
    </message>
    <message>
        <source>区域“%1”中有对象没有名称</source>
        <translation>An object in band &quot;%1&quot; has no name</translation>
    </message>
    <message>
        <source>区域“%1”使用了合计函数，但报表没有数据区域</source>
        <translation>Band &quot;%1&quot; uses an aggregate function, but the report has no data band</translation>
    </message>
    <message>
        <source>区域“%1”的合计函数：%2</source>
        <translation>Aggregate function of band &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>区域“%1”的对象“%2”：%3</source>
        <translation>Object &quot;%2&quot; of band &quot;%1&quot;: %3</translation>
    </message>
    <message>
        <source>变量没有名称</source>
        <translation>Variable has no name</translation>
    </message>
    <message>
        <source>变量过多</source>
        <translation>Too many variables</translation>
    </message>
    <message>
        <source>图片不是 PNG 格式</source>
        <translation>Picture is not in PNG format</translation>
    </message>
    <message>
        <source>图片尺寸无效或过大</source>
        <translation>Picture size is invalid or too large</translation>
    </message>
    <message>
        <source>图片数据不是有效的 Base64</source>
        <translation>Picture data is not valid Base64</translation>
    </message>
    <message>
        <source>字符串没有结束引号</source>
        <translation>String has no closing quote</translation>
    </message>
    <message>
        <source>对象“%1”的图片无法读取</source>
        <translation>The picture of object &quot;%1&quot; cannot be read</translation>
    </message>
    <message>
        <source>对象“%1”：%2</source>
        <translation>Object &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>对象名称“%1”重复</source>
        <translation>Duplicate object name &quot;%1&quot;</translation>
    </message>
    <message>
        <source>对齐方式“%1”无效</source>
        <translation>Invalid alignment &quot;%1&quot;</translation>
    </message>
    <message>
        <source>属性 %1 只能是 0 或 1</source>
        <translation>Attribute %1 can only be 0 or 1</translation>
    </message>
    <message>
        <source>属性 %1 的数值“%2”无效或超出范围（%3 至 %4）</source>
        <translation>Value &quot;%2&quot; of attribute %1 is invalid or out of range (%3 to %4)</translation>
    </message>
    <message>
        <source>属性 %1 的颜色“%2”无效</source>
        <translation>Color &quot;%2&quot; of attribute %1 is invalid</translation>
    </message>
    <message>
        <source>属性 %1 过长</source>
        <translation>Attribute %1 is too long</translation>
    </message>
    <message>
        <source>报表区域名称“%1”重复</source>
        <translation>Duplicate report band name &quot;%1&quot;</translation>
    </message>
    <message>
        <source>报表区域类型“%1”无效</source>
        <translation>Invalid report band type &quot;%1&quot;</translation>
    </message>
    <message>
        <source>报表区域过多（最多 %1 个）</source>
        <translation>Too many report bands (at most %1)</translation>
    </message>
    <message>
        <source>报表只能有一个主项数据区域（“%1”和“%2”）</source>
        <translation>A report can have only one master data band (&quot;%1&quot; and &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>报表对象过多（最多 %1 个）</source>
        <translation>Too many report objects (at most %1)</translation>
    </message>
    <message>
        <source>报表模板中不允许文档类型声明或实体</source>
        <translation>Document type declarations or entities are not allowed in report templates</translation>
    </message>
    <message>
        <source>报表模板中有元素的属性过多（最多 %1 个）</source>
        <translation>An element in the report template has too many attributes (at most %1)</translation>
    </message>
    <message>
        <source>报表模板中的元素过多（最多 %1 个）</source>
        <translation>Too many elements in the report template (at most %1)</translation>
    </message>
    <message>
        <source>报表模板中的属性过多（最多 %1 个）</source>
        <translation>Too many attributes in the report template (at most %1)</translation>
    </message>
    <message>
        <source>报表模板为空</source>
        <translation>The report template is empty</translation>
    </message>
    <message>
        <source>报表模板文件过大</source>
        <translation>The report template file is too large</translation>
    </message>
    <message>
        <source>报表模板的格式版本 %1 比本程序新，无法读取</source>
        <translation>The report template format version %1 is newer than this program and cannot be read</translation>
    </message>
    <message>
        <source>报表超过 %1 页</source>
        <translation>The report has more than %1 pages</translation>
    </message>
    <message>
        <source>数值“%1”无效</source>
        <translation>Invalid number &quot;%1&quot;</translation>
    </message>
    <message>
        <source>数据区域“%1”的数据源“%2”不存在</source>
        <translation>Data source &quot;%2&quot; of data band &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>数据源“%1”没有字段“%2”</source>
        <translation>Data source &quot;%1&quot; has no field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>文件不是本系统的报表模板格式（可能是其他程序的二进制报表文件），无法导入</source>
        <translation>The file is not in this system&apos;s report template format (it may be another program&apos;s binary report file) and cannot be imported</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>无法打开文件 %1：%2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
    <message>
        <source>无法把“%1”当作数值</source>
        <translation>Cannot use &quot;%1&quot; as a number</translation>
    </message>
    <message>
        <source>无法把“%1”当作日期</source>
        <translation>Cannot use &quot;%1&quot; as a date</translation>
    </message>
    <message>
        <source>无法生成 PDF 文件</source>
        <translation>Cannot create the PDF file</translation>
    </message>
    <message>
        <source>明细数据区域“%1”需要一个主项数据区域</source>
        <translation>Detail data band &quot;%1&quot; needs a master data band</translation>
    </message>
    <message>
        <source>有报表区域没有名称</source>
        <translation>A report band has no name</translation>
    </message>
    <message>
        <source>未知的函数“%1”</source>
        <translation>Unknown function &quot;%1&quot;</translation>
    </message>
    <message>
        <source>未知的字段或变量“%1”</source>
        <translation>Unknown field or variable &quot;%1&quot;</translation>
    </message>
    <message>
        <source>未知的数据区域“%1”</source>
        <translation>Unknown data band &quot;%1&quot;</translation>
    </message>
    <message>
        <source>未知的数据源“%1”</source>
        <translation>Unknown data source &quot;%1&quot;</translation>
    </message>
    <message>
        <source>条码类型“%1”无效</source>
        <translation>Invalid barcode type &quot;%1&quot;</translation>
    </message>
    <message>
        <source>根元素之后还有内容</source>
        <translation>Content after the root element</translation>
    </message>
    <message>
        <source>此处不应有文本</source>
        <translation>No text is allowed here</translation>
    </message>
    <message>
        <source>第 %1 个字符处不应出现“%2”</source>
        <translation>Unexpected &quot;%2&quot; at character %1</translation>
    </message>
    <message>
        <source>第 %1 个字符处有多余的内容</source>
        <translation>Extra content at character %1</translation>
    </message>
    <message>
        <source>第 %1 个字符处缺少“%2”</source>
        <translation>Missing &quot;%2&quot; at character %1</translation>
    </message>
    <message>
        <source>纸张“%1”无效</source>
        <translation>Invalid paper &quot;%1&quot;</translation>
    </message>
    <message>
        <source>纸张方向“%1”无效</source>
        <translation>Invalid paper orientation &quot;%1&quot;</translation>
    </message>
    <message>
        <source>缺少“]”</source>
        <translation>Missing &quot;]&quot;</translation>
    </message>
    <message>
        <source>表达式“%1”有错误：%2</source>
        <translation>Expression &quot;%1&quot; has an error: %2</translation>
    </message>
    <message>
        <source>表达式不完整</source>
        <translation>Incomplete expression</translation>
    </message>
    <message>
        <source>表达式为空</source>
        <translation>The expression is empty</translation>
    </message>
    <message>
        <source>表达式嵌套过深</source>
        <translation>Expression nested too deeply</translation>
    </message>
    <message>
        <source>表达式过长</source>
        <translation>The expression is too long</translation>
    </message>
    <message>
        <source>边框“%1”无效</source>
        <translation>Invalid border &quot;%1&quot;</translation>
    </message>
    <message>
        <source>除数为零</source>
        <translation>Division by zero</translation>
    </message>
    <message>
        <source>页边距过大，页面上没有可打印的区域</source>
        <translation>Page margins are too large; no printable area is left on the page</translation>
    </message>
</context>
<context>
    <name>tolvex::ReportDesignCanvas</name>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>请先添加报表区域</source>
        <translation>Please add a report band first</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>改变大小</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>改变区域高度</source>
        <translation>Change Band Height</translation>
    </message>
</context>
<context>
    <name>tolvex::ReportDesigner</name>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>线条</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>条码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>报表设计器</source>
        <translation>Report Designer</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>添加区域</source>
        <translation>Add Band</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>报表区域</source>
        <translation>Report Bands</translation>
    </message>
    <message>
        <source>数据字段和变量</source>
        <translation>Data Fields and Variables</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>报表设计器 *</source>
        <translation>Report Designer *</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>没有指定保存位置</source>
        <translation>No save location given</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>报表只能有一个主项数据区域</source>
        <translation>A report can have only one master data band</translation>
    </message>
    <message>
        <source>请先添加报表区域</source>
        <translation>Please add a report band first</translation>
    </message>
    <message>
        <source>添加对象</source>
        <translation>Add Object</translation>
    </message>
    <message>
        <source>插入字段</source>
        <translation>Insert Field</translation>
    </message>
    <message>
        <source>添加字段</source>
        <translation>Add Field</translation>
    </message>
    <message>
        <source>变量</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>系统变量</source>
        <translation>System Variables</translation>
    </message>
    <message>
        <source>页码</source>
        <translation>Page No.</translation>
    </message>
    <message>
        <source>总页数</source>
        <translation>Total Pages</translation>
    </message>
    <message>
        <source>行号</source>
        <translation>Line No.</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>报表模板已修改，是否保存？</source>
        <translation>The report template has been modified. Save it?</translation>
    </message>
    <message>
        <source>修改属性</source>
        <translation>Modify Properties</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>报表标题</source>
        <translation>Receipt Title</translation>
    </message>
    <message>
        <source>纸张</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>纸宽(毫米)</source>
        <translation>Paper Width (mm)</translation>
    </message>
    <message>
        <source>纸高(毫米)</source>
        <translation>Paper Height (mm)</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>纵向</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>横向</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>左边距</source>
        <translation>Left Margin</translation>
    </message>
    <message>
        <source>上边距</source>
        <translation>Top Margin</translation>
    </message>
    <message>
        <source>右边距</source>
        <translation>Right Margin</translation>
    </message>
    <message>
        <source>下边距</source>
        <translation>Bottom Margin</translation>
    </message>
    <message>
        <source>变量(每行一个，名称=值)</source>
        <translation>Variables (one per line, name=value)</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>高度(毫米)</source>
        <translation>Height (mm)</translation>
    </message>
    <message>
        <source>数据源</source>
        <translation>Data Source</translation>
    </message>
    <message>
        <source>分组表达式</source>
        <translation>Group Expression</translation>
    </message>
    <message>
        <source>每页重复</source>
        <translation>Repeat on Every Page</translation>
    </message>
    <message>
        <source>所属分组头</source>
        <translation>Group Header</translation>
    </message>
    <message>
        <source>首页打印</source>
        <translation>Print on First Page</translation>
    </message>
    <message>
        <source>左(毫米)</source>
        <translation>Left (mm)</translation>
    </message>
    <message>
        <source>上(毫米)</source>
        <translation>Top (mm)</translation>
    </message>
    <message>
        <source>宽(毫米)</source>
        <translation>Width (mm)</translation>
    </message>
    <message>
        <source>高(毫米)</source>
        <translation>Height (mm)</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>条码内容</source>
        <translation>Barcode Content</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>Font Size</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>水平对齐</source>
        <translation>Horizontal Alignment</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>垂直对齐</source>
        <translation>Vertical Alignment</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>自动换行</source>
        <translation>Word Wrap</translation>
    </message>
    <message>
        <source>自动高度</source>
        <translation>Auto Height</translation>
    </message>
    <message>
        <source>文字颜色</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background Color</translation>
    </message>
    <message>
        <source>边框</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>线宽(毫米)</source>
        <translation>Line Width (mm)</translation>
    </message>
    <message>
        <source>线条颜色</source>
        <translation>Line Color</translation>
    </message>
    <message>
        <source>填充色</source>
        <translation>Fill Color</translation>
    </message>
    <message>
        <source>载入图片…</source>
        <translation>Load Picture…</translation>
    </message>
    <message>
        <source>载入图片</source>
        <translation>Load Picture</translation>
    </message>
    <message>
        <source>图片(*.png *.jpg *.jpeg *.bmp)</source>
        <translation>Pictures(*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>无法读取图片 %1</source>
        <translation>Cannot read picture %1</translation>
    </message>
    <message>
        <source>保持比例</source>
        <translation>Keep Aspect Ratio</translation>
    </message>
    <message>
        <source>条码类型</source>
        <translation>Barcode Type</translation>
    </message>
    <message>
        <source>显示文字</source>
        <translation>Show Text</translation>
    </message>
</context>
<context>
    <name>tolvex::ReportEngine::Layout</name>
    <message>
        <source>对象“%1”：%2</source>
        <translation>Object &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>页边距过大，页面上没有可打印的区域</source>
        <translation>Page margins are too large; no printable area is left on the page</translation>
    </message>
    <message>
        <source>报表只能有一个主项数据区域（“%1”和“%2”）</source>
        <translation>A report can have only one master data band (&quot;%1&quot; and &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>明细数据区域“%1”需要一个主项数据区域</source>
        <translation>Detail data band &quot;%1&quot; needs a master data band</translation>
    </message>
    <message>
        <source>分组区域“%1”需要一个主项数据区域</source>
        <translation>Group band &quot;%1&quot; needs a master data band</translation>
    </message>
    <message>
        <source>分组尾“%1”所属的分组头“%2”不存在</source>
        <translation>Group header &quot;%2&quot; of group footer &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>分组尾“%1”没有对应的分组头</source>
        <translation>Group footer &quot;%1&quot; has no matching group header</translation>
    </message>
    <message>
        <source>分组头“%1”有两个分组尾</source>
        <translation>Group header &quot;%1&quot; has two group footers</translation>
    </message>
    <message>
        <source>数据区域“%1”的数据源“%2”不存在</source>
        <translation>Data source &quot;%2&quot; of data band &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>分组头“%1”没有分组表达式</source>
        <translation>Group header &quot;%1&quot; has no group expression</translation>
    </message>
    <message>
        <source>分组头“%1”的分组表达式有错误：%2</source>
        <translation>The group expression of group header &quot;%1&quot; has an error: %2</translation>
    </message>
    <message>
        <source>区域“%1”的对象“%2”：%3</source>
        <translation>Object &quot;%2&quot; of band &quot;%1&quot;: %3</translation>
    </message>
    <message>
        <source>区域“%1”使用了合计函数，但报表没有数据区域</source>
        <translation>Band &quot;%1&quot; uses an aggregate function, but the report has no data band</translation>
    </message>
    <message>
        <source>区域“%1”的合计函数：%2</source>
        <translation>Aggregate function of band &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>报表超过 %1 页</source>
        <translation>The report has more than %1 pages</translation>
    </message>
    <message>
        <source>分组头“%1”的分组表达式：%2</source>
        <translation>Group expression of group header &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>tolvex::ReportPreviewDialog</name>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
</context>
<context>
    <name>tolvex::ReportPreviewWidget</name>
    <message>
        <source>首页</source>
        <translation>First Page</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Last Page</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>页宽</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>整页</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>保存为 PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source> / 共 %1 页 </source>
        <translation> / %1 pages </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>PDF 文件(*.pdf)</source>
        <translation>PDF Files(*.pdf)</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSetColumns</name>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>设置列</source>
        <translation>Set Columns</translation>
    </message>
    <message>
        <source>模块名称</source>
        <translation>Module Name</translation>
    </message>
    <message>
        <source>模块编号</source>
        <translation>Module No.</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>保   存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>恢复默认值</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>列设置已改变！要保存设置吗？</source>
        <translation>The column settings have changed! Save them?</translation>
    </message>
    <message>
        <source>确认要恢复默认值吗？</source>
        <translation>Restore the default values?</translation>
    </message>
</context>
<context>
    <name>tolvex::ZipArchive</name>
    <message>
        <source>不是有效的 xlsx 文件</source>
        <translation>Not a valid xlsx file</translation>
    </message>
    <message>
        <source>xlsx 文件的目录已损坏</source>
        <translation>The directory of the xlsx file is damaged</translation>
    </message>
    <message>
        <source>xlsx 文件缺少部件 %1</source>
        <translation>The xlsx file is missing part %1</translation>
    </message>
    <message>
        <source>xlsx 文件已损坏</source>
        <translation>The xlsx file is damaged</translation>
    </message>
    <message>
        <source>xlsx 文件的压缩方式不受支持</source>
        <translation>The compression method of the xlsx file is not supported</translation>
    </message>
    <message>
        <source>xlsx 文件无法解压</source>
        <translation>The xlsx file cannot be unpacked</translation>
    </message>
</context>
</TS>
