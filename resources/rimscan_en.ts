<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AlarmNotice</name>
    <message>
        <source>新报警：%1</source>
        <translation>New alarm: %1</translation>
    </message>
    <message>
        <source>点击查看这些报警并确认</source>
        <translation>Click to view and acknowledge these alarms</translation>
    </message>
    <message>
        <source>未确认报警：%1</source>
        <translation>Unacknowledged alarms: %1</translation>
    </message>
</context>
<context>
    <name>CheckData</name>
    <message>
        <source>正在获取数量</source>
        <translation>Counting</translation>
    </message>
    <message>
        <source>正在获取数据</source>
        <translation>Reading the records</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>轮毂检测线的生产记录、统计与日志查看程序</source>
        <translation>Viewer of the production records, statistics and logs of a wheel-hub inspection line</translation>
    </message>
    <message>
        <source>列出选项后退出</source>
        <translation>Lists the options and exits</translation>
    </message>
    <message>
        <source>显示版本后退出</source>
        <translation>Shows the version and exits</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>%1 --help 列出可用的选项</source>
        <translation>%1 --help lists the available options</translation>
    </message>
    <message>
        <source>时段的开始（yyyy-MM-dd 或 yyyy-MM-dd hh:mm:ss）</source>
        <translation>Start of the period (yyyy-MM-dd or yyyy-MM-dd hh:mm:ss)</translation>
    </message>
    <message>
        <source>时段的结束（yyyy-MM-dd 为当天的最后一秒）</source>
        <translation>End of the period (yyyy-MM-dd: the day&apos;s last second)</translation>
    </message>
    <message>
        <source>班次表中的班次名称；不指定为全天</source>
        <translation>A shift of the shift table; without it, the whole day</translation>
    </message>
    <message>
        <source>只导出这类日志：alarm、running 或 usage</source>
        <translation>Only logs of this kind: alarm, running or usage</translation>
    </message>
    <message>
        <source>文件格式：csv、xlsx 或 pdf；不指定时按文件名</source>
        <translation>File format: csv, xlsx or pdf; without it, from the file name</translation>
    </message>
    <message>
        <source>要写入的文件</source>
        <translation>The file to write</translation>
    </message>
    <message>
        <source>把已结束、尚未写过的班次报告（pdf 和 xlsx）写入设置中的 reportFolder</source>
        <translation>Write the reports (pdf and xlsx) of ended shifts not yet written into the settings&apos; reportFolder</translation>
    </message>
    <message>
        <source>未知的导出内容：%1</source>
        <translation>Unknown export: %1</translation>
    </message>
    <message>
        <source>缺少 --%1</source>
        <translation>Missing --%1</translation>
    </message>
    <message>
        <source>无法识别的时间：%1</source>
        <translation>Not a time: %1</translation>
    </message>
    <message>
        <source>结束时间早于开始时间</source>
        <translation>The end is before the start</translation>
    </message>
    <message>
        <source>--kind 只用于 logs</source>
        <translation>--kind is for logs only</translation>
    </message>
    <message>
        <source>未知的日志类别：%1</source>
        <translation>Unknown kind of log: %1</translation>
    </message>
    <message>
        <source>未知的文件格式：%1</source>
        <translation>Unknown file format: %1</translation>
    </message>
    <message>
        <source>报告只能写成 pdf</source>
        <translation>A report is written as pdf only</translation>
    </message>
    <message>
        <source>不打开窗口，把一页的结果写入文件：production、logs、statistics、report 或 quality</source>
        <translation>Write one page&apos;s result to a file without opening the window: production, logs, statistics, report or quality</translation>
    </message>
    <message>
        <source>只导出这个型号的生产记录；quality 必须指定型号</source>
        <translation>Export only this model&apos;s production records; required for quality</translation>
    </message>
    <message>
        <source>quality 分析的测量项：diameter、height、score 或 time</source>
        <translation>The measure of a quality analysis: diameter, height, score or time</translation>
    </message>
    <message>
        <source>--model 只用于 production 和 quality</source>
        <translation>--model applies to production and quality only</translation>
    </message>
    <message>
        <source>--measure 只用于 quality</source>
        <translation>--measure applies to quality only</translation>
    </message>
    <message>
        <source>未知的测量项：%1</source>
        <translation>Unknown measure: %1</translation>
    </message>
    <message>
        <source>quality 只能写成 csv 或 pdf</source>
        <translation>quality can only be written as csv or pdf</translation>
    </message>
    <message>
        <source>pdf 只用于 report 和 quality</source>
        <translation>pdf applies to report and quality only</translation>
    </message>
    <message>
        <source>读取工厂数据库时只导出这条产线；不指定为全部产线</source>
        <translation>Over the plant database, export only this line; all lines when not given</translation>
    </message>
</context>
<context>
    <name>CountChart</name>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
</context>
<context>
    <name>CountCharts</name>
    <message>
        <source>该时段没有生产记录</source>
        <translation>No production records in this period</translation>
    </message>
</context>
<context>
    <name>CountData</name>
    <message>
        <source>无法写入按日汇总文件 %1，统计直接读取数据库</source>
        <translation>Cannot write the daily roll-up file %1: statistics are read from the database</translation>
    </message>
    <message>
        <source>正在获取数量...</source>
        <translation>Counting...</translation>
    </message>
    <message>
        <source>共%1条记录，正在分类核算数据，请稍后</source>
        <translation>%1 records; counting them per model, please wait</translation>
    </message>
</context>
<context>
    <name>CountFile</name>
    <message>
        <source>从%1到%2统计的数据如下</source>
        <translation>Statistics from %1 to %2:</translation>
    </message>
    <message>
        <source>从%1到%2每天%3统计的数据如下</source>
        <translation>Statistics from %1 to %2, each day %3:</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>总数</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>时间:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>用户:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>生产统计</source>
        <translation>Production statistics</translation>
    </message>
    <message>
        <source>筛选条件</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End</translation>
    </message>
    <message>
        <source>班次</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>全天</source>
        <translation>Whole day</translation>
    </message>
    <message>
        <source>导出时间</source>
        <translation>Exported at</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
</context>
<context>
    <name>DataBaseSql</name>
    <message>
        <source>数据库路径是一个文件夹，不是数据库文件：%1</source>
        <translation>The database path is a folder, not a database file: %1</translation>
    </message>
    <message>
        <source>数据库路径不是普通文件（例如设备）：%1</source>
        <translation>The database path is not a regular file (a device, for example): %1</translation>
    </message>
    <message>
        <source>数据库文件无法读取：%1（%2）</source>
        <translation>The database file cannot be read: %1 (%2)</translation>
    </message>
    <message>
        <source>文件不是数据库：%1</source>
        <translation>The file is not a database: %1</translation>
    </message>
    <message>
        <source>数据库未能打开：%1</source>
        <translation>The database could not be opened: %1</translation>
    </message>
</context>
<context>
    <name>DatabaseLocation</name>
    <message>
        <source>%1：文件只能读取，以只读方式打开，不做任何修改</source>
        <translation>%1: the file can only be read; it is opened read-only and nothing is changed</translation>
    </message>
    <message>
        <source>%1：文件不存在，也不会新建</source>
        <translation>%1: the file does not exist and is not created</translation>
    </message>
    <message>
        <source>%1：这是一个文件夹，不是数据库文件</source>
        <translation>%1: this is a folder, not a database file</translation>
    </message>
    <message>
        <source>%1：这不是普通文件（设备、管道或套接字），不能作为数据库读取</source>
        <translation>%1: this is not a regular file (a device, pipe or socket) and cannot be read as a database</translation>
    </message>
    <message>
        <source>%1：文件无法读取（%2）</source>
        <translation>%1: the file cannot be read (%2)</translation>
    </message>
    <message>
        <source>%1：文件不是数据库文件</source>
        <translation>%1: the file is not a database file</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>DueReports</name>
    <message>
        <source>设置文件 %1 中没有 reportFolder=</source>
        <translation>The settings file %1 has no reportFolder=</translation>
    </message>
    <message>
        <source>另一个报告任务仍在运行（%1）</source>
        <translation>Another report run is still running (%1)</translation>
    </message>
    <message>
        <source>报告文件夹 %1 不存在</source>
        <translation>The report folder %1 does not exist</translation>
    </message>
    <message>
        <source>报告文件夹 %1 不是文件夹</source>
        <translation>The report folder %1 is not a folder</translation>
    </message>
    <message>
        <source>报告文件夹 %1 不能写入</source>
        <translation>The report folder %1 cannot be written</translation>
    </message>
    <message>
        <source>无法写入状态文件 %1</source>
        <translation>Cannot write the state file %1</translation>
    </message>
    <message>
        <source>已写入 %1</source>
        <translation>Written: %1</translation>
    </message>
</context>
<context>
    <name>ExportFailure</name>
    <message>
        <source>%1 是一个文件夹，不能作为导出文件。请输入文件名后重新导出。</source>
        <translation>%1 is a folder, not a file to export to. Enter a file name and export again.</translation>
    </message>
    <message>
        <source>%1 不是普通文件（例如是设备）。请选择文件夹中的文件名后重新导出。</source>
        <translation>%1 is not a regular file (it is a device, for example). Choose a file name in a folder and export again.</translation>
    </message>
    <message>
        <source>文件夹 %1 不存在。请选择已有的文件夹后重新导出。</source>
        <translation>The folder %1 does not exist. Choose an existing folder and export again.</translation>
    </message>
    <message>
        <source>不能在文件夹 %1 中写入文件（只读或没有写入权限）。请选择其他文件夹后重新导出。</source>
        <translation>Files cannot be written in the folder %1 (it is read-only or you may not write there). Choose another folder and export again.</translation>
    </message>
    <message>
        <source>文件 %1 是只读的，不能替换。请选择其他文件名后重新导出。</source>
        <translation>The file %1 is read-only and cannot be replaced. Choose another file name and export again.</translation>
    </message>
    <message>
        <source>写入文件 %1 时出错（%2），文件未保存。磁盘可能已满：请释放磁盘空间或选择其他位置后重新导出。</source>
        <translation>Writing the file %1 failed (%2); nothing was saved. The disk may be full: free some space or choose another place, and export again.</translation>
    </message>
    <message>
        <source>读取数据库 %1 时出错（%2），文件未保存。请确认数据库文件完好、没有被其他程序锁定后重新导出。</source>
        <translation>Reading the database %1 failed (%2); nothing was saved. Make sure the database file is sound and not locked by another program, then export again.</translation>
    </message>
    <message>
        <source>导出期间数据库文件 %1 被替换或删除，文件未保存。请重新查询后再导出。</source>
        <translation>The database file %1 was replaced or removed during the export; nothing was saved. Query again, then export.</translation>
    </message>
    <message>
        <source>读取工厂数据库时出错（%1），文件未保存。请在服务器可以连接后重新导出。</source>
        <translation>Could not read the plant database (%1); the file was not saved. Export again once the server can be reached.</translation>
    </message>
</context>
<context>
    <name>ExportOutcome</name>
    <message>
        <source>数据导出完成</source>
        <translation>Export completed</translation>
    </message>
    <message>
        <source>数据导出失败</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>数据导出失败：%1</source>
        <translation>Export failed: %1</translation>
    </message>
</context>
<context>
    <name>ExportPath</name>
    <message>
        <source>文件已存在，统计结果将追加到文件末尾。是否继续？</source>
        <translation>The file exists. The statistics will be added at its end. Continue?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>文件已存在，是否替换？</source>
        <translation>The file exists. Replace it?</translation>
    </message>
    <message>
        <source>每条记录附缩略图（仅 Excel）</source>
        <translation>Each record&apos;s thumbnail (Excel only)</translation>
    </message>
</context>
<context>
    <name>HeadlessExport</name>
    <message>
        <source>无法读取数据库 %1</source>
        <translation>Cannot read the database %1</translation>
    </message>
    <message>
        <source>无法读取数据库 %1：%2</source>
        <translation>Cannot read the database %1: %2</translation>
    </message>
    <message>
        <source>未知的班次：%1（班次表中有：%2）</source>
        <translation>Unknown shift: %1 (the shift table has: %2)</translation>
    </message>
    <message>
        <source>无法写入文件 %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>无法读取型号列表 %1</source>
        <translation>Cannot read the model list %1</translation>
    </message>
    <message>
        <source>未知的型号：%1</source>
        <translation>Unknown model: %1</translation>
    </message>
    <message>
        <source>起始时间:%1 到 结束时间:%2 %3的记录</source>
        <translation>Records from %1 to %2 %3</translation>
    </message>
    <message>
        <source>命令行导出</source>
        <translation>Command-line export</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>--line 只用于工厂数据库（设置文件中的 database=postgresql://…）</source>
        <translation>--line is for the plant database only (database=postgresql://… in the settings file)</translation>
    </message>
    <message>
        <source>未知的产线：%1（工厂数据库中有：%2）</source>
        <translation>Unknown line: %1 (the plant database holds: %2)</translation>
    </message>
    <message>
        <source>产线:%1 </source>
        <translation>Line:%1 </translation>
    </message>
</context>
<context>
    <name>HistogramChart</name>
    <message>
        <source>分布</source>
        <translation>Distribution</translation>
    </message>
</context>
<context>
    <name>LineBox</name>
    <message>
        <source>产线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>读取产线</source>
        <translation>Reading the lines</translation>
    </message>
    <message>
        <source>全部产线</source>
        <translation>All lines</translation>
    </message>
</context>
<context>
    <name>LineReader</name>
    <message>
        <source>产线数据库不存在：%1</source>
        <translation>The line database does not exist: %1</translation>
    </message>
    <message>
        <source>无法打开产线数据库：%1</source>
        <translation>Cannot open the line database: %1</translation>
    </message>
    <message>
        <source>无法读取产线数据库：%1</source>
        <translation>Cannot read the line database: %1</translation>
    </message>
    <message>
        <source>无法读取产线数据库 %1：%2</source>
        <translation>Cannot read the line database %1: %2</translation>
    </message>
</context>
<context>
    <name>LineShipper</name>
    <message>
        <source>工厂数据库拒收了编号 %1 之后的记录：%2</source>
        <translation>The plant database refused the records after key %1: %2</translation>
    </message>
</context>
<context>
    <name>LiveFollow</name>
    <message>
        <source>实时跟踪</source>
        <translation>Following live</translation>
    </message>
</context>
<context>
    <name>LogPage</name>
    <message>
        <source>翻页</source>
        <translation>Page step</translation>
    </message>
    <message>
        <source>报警记录查询</source>
        <translation>Alarm records</translation>
    </message>
    <message>
        <source>运行状态查询</source>
        <translation>Running-state records</translation>
    </message>
    <message>
        <source>使用记录查询</source>
        <translation>Usage records</translation>
    </message>
    <message>
        <source>共显示%1条记录</source>
        <translation>%1 rows shown</translation>
    </message>
    <message>
        <source>起始时间:%1 到 结束时间:%2 的历史记录</source>
        <translation>History from %1 to %2</translation>
    </message>
    <message>
        <source>记录查询</source>
        <translation>Log query</translation>
    </message>
    <message>
        <source>正在查询记录，请稍等</source>
        <translation>Querying records, please wait</translation>
    </message>
    <message>
        <source>从%1 到 %2 的记录 共%3条</source>
        <translation>Records from %1 to %2: %3 in total</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>没有数据，请重新查询</source>
        <translation>No data. Please run a query first.</translation>
    </message>
    <message>
        <source>正在查询数据，请稍后</source>
        <translation>A query is running, please wait</translation>
    </message>
    <message>
        <source>记录正在读取，请读取完成后再导出</source>
        <translation>The records are still being read. Please export once they are shown.</translation>
    </message>
    <message>
        <source>全部类型查询</source>
        <translation>All kinds</translation>
    </message>
    <message>
        <source>从%1 到 %2 信息含“%3”的记录 共%4条</source>
        <translation>Records from %1 to %2 whose message contains &quot;%3&quot;: %4</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>运行状态</source>
        <translation>Running state</translation>
    </message>
    <message>
        <source>使用记录</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>产线:%1 </source>
        <translation>Line:%1 </translation>
    </message>
    <message>
        <source>产线</source>
        <translation>Line</translation>
    </message>
</context>
<context>
    <name>ModelChart</name>
    <message>
        <source>各型号数量</source>
        <translation>Records per model</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>（无型号）</source>
        <translation>(no model)</translation>
    </message>
    <message>
        <source>（其他 %1 条，超出刻度）</source>
        <translation>(others: %1, beyond the scale)</translation>
    </message>
</context>
<context>
    <name>PageShortcuts</name>
    <message>
        <source>%1（%2，%3/%4）</source>
        <translation>%1 (%2, %3/%4)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>PagingBar</name>
    <message>
        <source>第%1页 共%2页</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>PeriodChoice</name>
    <message>
        <source>您选择的班次时间是隔夜的，请您重新选择一下当前查询的日期，再查询</source>
        <translation>The shift you chose runs overnight. Please choose the dates of the query again, then query.</translation>
    </message>
    <message>
        <source>您选择的日期不合理，请您重新选择一下当前查询的日期，再查询</source>
        <translation>The dates you chose are not valid. Please choose the dates of the query again, then query.</translation>
    </message>
</context>
<context>
    <name>PeriodPreset</name>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>昨天</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>本班</source>
        <translation>This shift</translation>
    </message>
    <message>
        <source>上一班</source>
        <translation>Previous shift</translation>
    </message>
    <message>
        <source>本周</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>本月</source>
        <translation>This month</translation>
    </message>
</context>
<context>
    <name>PeriodPresetBox</name>
    <message>
        <source>快捷时段：填入开始和结束时间</source>
        <translation>Preset periods: fill in both bounds</translation>
    </message>
    <message>
        <source>自定义时段</source>
        <translation>Own period</translation>
    </message>
</context>
<context>
    <name>PlantAddress</name>
    <message>
        <source>工厂数据库地址无效：%1（应为 postgresql://用户@主机:端口/数据库）</source>
        <translation>Invalid plant database address: %1 (expected postgresql://user@host:port/database)</translation>
    </message>
    <message>
        <source>工厂数据库地址不能包含密码：请把密码写入 ~/.pgpass（或 PGPASSFILE 指定的文件）</source>
        <translation>The plant database address must not contain a password: put the password in ~/.pgpass (or the file PGPASSFILE names)</translation>
    </message>
    <message>
        <source>工厂数据库拒绝了用户 %1 的密码：请检查 ~/.pgpass（或 PGPASSFILE 指定的文件）中的密码</source>
        <translation>The plant database refused the password of user %1: check the password in ~/.pgpass (or the file PGPASSFILE names)</translation>
    </message>
    <message>
        <source>没有用户 %1 的密码：请把它写入 ~/.pgpass（或 PGPASSFILE 指定的文件）</source>
        <translation>No password for user %1: put it in ~/.pgpass (or the file PGPASSFILE names)</translation>
    </message>
    <message>
        <source>工厂数据库 %1 不存在：请在服务器上创建它</source>
        <translation>The plant database %1 does not exist: create it on the server</translation>
    </message>
    <message>
        <source>无法连接工厂数据库服务器 %1:%2：请检查服务器是否运行以及网络</source>
        <translation>Cannot reach the plant database server %1:%2: check that the server is running and the network</translation>
    </message>
    <message>
        <source>工厂数据库出错（%1）：%2</source>
        <translation>Plant database error (%1): %2</translation>
    </message>
    <message>
        <source>与工厂数据库服务器 %1:%2 的连接已断开：下一次查询会重新连接</source>
        <translation>The connection to the plant database server %1:%2 was lost: the next query reconnects</translation>
    </message>
</context>
<context>
    <name>PlantDatabase</name>
    <message>
        <source>工厂数据库 %1 中还没有产线记录的表：请先运行 rimscan-ship，由它建立这些表</source>
        <translation>The plant database %1 has no tables of line records yet: run rimscan-ship first, which creates them</translation>
    </message>
</context>
<context>
    <name>PlantLive</name>
    <message>
        <source>产线:%1 %2</source>
        <translation>Line:%1 %2</translation>
    </message>
</context>
<context>
    <name>PlantProduction</name>
    <message>
        <source>正在获取数量</source>
        <translation>Counting</translation>
    </message>
    <message>
        <source>正在获取数据</source>
        <translation>Reading the records</translation>
    </message>
</context>
<context>
    <name>PlantRetention</name>
    <message>
        <source>无法清理工厂数据库：%1</source>
        <translation>Cannot clean up the plant database: %1</translation>
    </message>
</context>
<context>
    <name>PlantSchema</name>
    <message>
        <source>工厂数据库的结构版本 %1 比本程序（版本 %2）新：请安装新版本的程序</source>
        <translation>The plant database&apos;s schema version %1 is newer than this program&apos;s (version %2): install the newer program</translation>
    </message>
    <message>
        <source>工厂数据库的结构版本 %1 比本程序（版本 %2）旧：请先运行新版本的 rimscan-ship，由它升级工厂数据库</source>
        <translation>The plant database&apos;s schema version %1 is older than this program&apos;s (version %2): run the newer rimscan-ship first, which upgrades the plant database</translation>
    </message>
</context>
<context>
    <name>ProductionChart</name>
    <message>
        <source>每小时产量</source>
        <translation>Production per hour</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>每日产量</source>
        <translation>Production per day</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
</context>
<context>
    <name>ProductionPage</name>
    <message>
        <source>翻页</source>
        <translation>Page step</translation>
    </message>
    <message>
        <source>共显示%1条记录</source>
        <translation>%1 rows shown</translation>
    </message>
    <message>
        <source>全天</source>
        <translation>Whole day</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>NG</source>
        <translation>NG</translation>
    </message>
    <message>
        <source>起始时间:%1 到 结束时间:%2 的历史记录</source>
        <translation>History from %1 to %2</translation>
    </message>
    <message>
        <source>起始时间:%1 到 结束时间:%2 的历史记录 共%3条</source>
        <translation>History from %1 to %2: %3 records</translation>
    </message>
    <message>
        <source>没有数据，请重新查询</source>
        <translation>No data. Please run a query first.</translation>
    </message>
    <message>
        <source>正在查询数据，请稍后</source>
        <translation>A query is running, please wait</translation>
    </message>
    <message>
        <source>您选择的日期不合理，请您重新选择一下当前查询的日期，再查询</source>
        <translation>The dates you chose are not valid. Please choose the dates of the query again, then query.</translation>
    </message>
    <message>
        <source>数据查询</source>
        <translation>Production query</translation>
    </message>
    <message>
        <source>正在查询数据</source>
        <translation>Querying data</translation>
    </message>
    <message>
        <source>起始时间:%1 到 结束时间:%2 每天%3 的历史记录 共%4条</source>
        <translation>History from %1 to %2, each day %3: %4 records</translation>
    </message>
    <message>
        <source>起始时间:%1 到 结束时间:%2 每天%3 的历史记录</source>
        <translation>History from %1 to %2, each day %3</translation>
    </message>
    <message>
        <source>记录正在读取，请读取完成后再导出</source>
        <translation>The records are still being read. Please export once they are shown.</translation>
    </message>
    <message>
        <source>型号:%1 </source>
        <translation>Model: %1 </translation>
    </message>
    <message>
        <source>该时段没有记录</source>
        <translation>No records in this period</translation>
    </message>
    <message>
        <source>转到时间</source>
        <translation>Go to time</translation>
    </message>
    <message>
        <source>正在查找该时间所在的页</source>
        <translation>Finding the page that holds this time</translation>
    </message>
    <message>
        <source>产线:%1 </source>
        <translation>Line:%1 </translation>
    </message>
</context>
<context>
    <name>ProductionTableModel</name>
    <message>
        <source>日期时间</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>匹配型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>相似度</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>消耗时间s</source>
        <translation>Time s</translation>
    </message>
    <message>
        <source>直径mm</source>
        <translation>Dia. mm</translation>
    </message>
    <message>
        <source>厚度mm</source>
        <translation>Height mm</translation>
    </message>
    <message>
        <source>缩略图</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>uid</source>
        <translation>uid</translation>
    </message>
    <message>
        <source>记录按日期时间排序；右键点击表头选择显示的列</source>
        <translation>Records are sorted by date and time; right-click the header to choose the columns</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Ch.</translation>
    </message>
    <message>
        <source>产线</source>
        <translation>Line</translation>
    </message>
</context>
<context>
    <name>QClockDlg</name>
    <message>
        <source>滑动(&amp;S)</source>
        <translation>&amp;Slide</translation>
    </message>
    <message>
        <source>翻页(&amp;F)</source>
        <translation>&amp;Flip</translation>
    </message>
    <message>
        <source>旋转(&amp;R)</source>
        <translation>&amp;Rotate</translation>
    </message>
</context>
<context>
    <name>QReportWidget</name>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
</context>
<context>
    <name>QTimeDlg</name>
    <message>
        <source>时间设置</source>
        <translation>Set Date and Time</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>17</source>
        <translation>17</translation>
    </message>
    <message>
        <source>18</source>
        <translation>18</translation>
    </message>
    <message>
        <source>19</source>
        <translation>19</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>21</source>
        <translation>21</translation>
    </message>
    <message>
        <source>22</source>
        <translation>22</translation>
    </message>
    <message>
        <source>23</source>
        <translation>23</translation>
    </message>
    <message>
        <source>小时</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>24</source>
        <translation>24</translation>
    </message>
    <message>
        <source>25</source>
        <translation>25</translation>
    </message>
    <message>
        <source>26</source>
        <translation>26</translation>
    </message>
    <message>
        <source>27</source>
        <translation>27</translation>
    </message>
    <message>
        <source>28</source>
        <translation>28</translation>
    </message>
    <message>
        <source>29</source>
        <translation>29</translation>
    </message>
    <message>
        <source>30</source>
        <translation>30</translation>
    </message>
    <message>
        <source>31</source>
        <translation>31</translation>
    </message>
    <message>
        <source>32</source>
        <translation>32</translation>
    </message>
    <message>
        <source>33</source>
        <translation>33</translation>
    </message>
    <message>
        <source>34</source>
        <translation>34</translation>
    </message>
    <message>
        <source>35</source>
        <translation>35</translation>
    </message>
    <message>
        <source>36</source>
        <translation>36</translation>
    </message>
    <message>
        <source>37</source>
        <translation>37</translation>
    </message>
    <message>
        <source>38</source>
        <translation>38</translation>
    </message>
    <message>
        <source>39</source>
        <translation>39</translation>
    </message>
    <message>
        <source>40</source>
        <translation>40</translation>
    </message>
    <message>
        <source>41</source>
        <translation>41</translation>
    </message>
    <message>
        <source>42</source>
        <translation>42</translation>
    </message>
    <message>
        <source>43</source>
        <translation>43</translation>
    </message>
    <message>
        <source>44</source>
        <translation>44</translation>
    </message>
    <message>
        <source>45</source>
        <translation>45</translation>
    </message>
    <message>
        <source>46</source>
        <translation>46</translation>
    </message>
    <message>
        <source>47</source>
        <translation>47</translation>
    </message>
    <message>
        <source>48</source>
        <translation>48</translation>
    </message>
    <message>
        <source>49</source>
        <translation>49</translation>
    </message>
    <message>
        <source>50</source>
        <translation>50</translation>
    </message>
    <message>
        <source>51</source>
        <translation>51</translation>
    </message>
    <message>
        <source>52</source>
        <translation>52</translation>
    </message>
    <message>
        <source>53</source>
        <translation>53</translation>
    </message>
    <message>
        <source>54</source>
        <translation>54</translation>
    </message>
    <message>
        <source>55</source>
        <translation>55</translation>
    </message>
    <message>
        <source>56</source>
        <translation>56</translation>
    </message>
    <message>
        <source>57</source>
        <translation>57</translation>
    </message>
    <message>
        <source>58</source>
        <translation>58</translation>
    </message>
    <message>
        <source>59</source>
        <translation>59</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>2017/00/00 00:00</source>
        <translation>2017/00/00 00:00</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QualityCharts</name>
    <message>
        <source>均值图 (X̄)</source>
        <translation>X̄ chart</translation>
    </message>
    <message>
        <source>标准差图 (S)</source>
        <translation>S chart</translation>
    </message>
    <message>
        <source>NG 比例 (p 图，全部型号，每小时)</source>
        <translation>NG share (p-chart, all models, per hour)</translation>
    </message>
    <message>
        <source>相似度低于阈值的比例 (%)</source>
        <translation>Share under the score threshold (%)</translation>
    </message>
</context>
<context>
    <name>QualityData</name>
    <message>
        <source>正在读取测量值...</source>
        <translation>Reading measures...</translation>
    </message>
    <message>
        <source>已读取 %1 条记录</source>
        <translation>%1 records read</translation>
    </message>
</context>
<context>
    <name>QualityMeasure</name>
    <message>
        <source>直径</source>
        <translation>Diameter</translation>
    </message>
    <message>
        <source>厚度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>相似度</source>
        <translation>Match score</translation>
    </message>
    <message>
        <source>消耗时间</source>
        <translation>Inspection time</translation>
    </message>
</context>
<context>
    <name>QualityPage</name>
    <message>
        <source>超出 3σ</source>
        <translation>Beyond 3σ</translation>
    </message>
    <message>
        <source>3 点中有 2 点超出 2σ（同侧）</source>
        <translation>2 of 3 beyond 2σ (one side)</translation>
    </message>
    <message>
        <source>5 点中有 4 点超出 1σ（同侧）</source>
        <translation>4 of 5 beyond 1σ (one side)</translation>
    </message>
    <message>
        <source>连续 8 点在中心线同侧</source>
        <translation>8 in a row on one side</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End</translation>
    </message>
    <message>
        <source>每小时一组</source>
        <translation>One an hour</translation>
    </message>
    <message>
        <source>每 N 条一组</source>
        <translation>Every N records</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>测量项</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>相似度阈值</source>
        <translation>Score threshold</translation>
    </message>
    <message>
        <source>按基准计算控制限</source>
        <translation>Limits from the baseline</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>公差...</source>
        <translation>Tolerances...</translation>
    </message>
    <message>
        <source>固定为基准</source>
        <translation>Fix as baseline</translation>
    </message>
    <message>
        <source>导出子组CSV</source>
        <translation>Export subgroups CSV</translation>
    </message>
    <message>
        <source>判异规则</source>
        <translation>Rule hits</translation>
    </message>
    <message>
        <source>请先选择型号</source>
        <translation>Choose a model first</translation>
    </message>
    <message>
        <source>质量分析</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>正在读取测量值...</source>
        <translation>Reading measures...</translation>
    </message>
    <message>
        <source>此型号和测量项还没有基准，控制限按所选时间段计算</source>
        <translation>No baseline for this model and measure yet; limits are from the period chosen</translation>
    </message>
    <message>
        <source>记录数</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>无效值</source>
        <translation>Unusable</translation>
    </message>
    <message>
        <source>均值</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>总体标准差</source>
        <translation>Overall σ</translation>
    </message>
    <message>
        <source>组内标准差</source>
        <translation>Within σ</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>低于下限</source>
        <translation>Below lower</translation>
    </message>
    <message>
        <source>高于上限</source>
        <translation>Above upper</translation>
    </message>
    <message>
        <source>子组数</source>
        <translation>Subgroups</translation>
    </message>
    <message>
        <source>当前结果没有组内标准差，不能作为基准：请先查询含多条记录的子组</source>
        <translation>The result shown has no within-subgroup σ and cannot be a baseline: query subgroups of several records first</translation>
    </message>
</context>
<context>
    <name>QualityReportPage</name>
    <message>
        <source>质量分析：型号 %1，%2</source>
        <translation>Quality: model %1, %2</translation>
    </message>
    <message>
        <source>从%1到%2</source>
        <translation>From %1 to %2</translation>
    </message>
    <message>
        <source>记录数 %1，无效值 %2，子组数 %3</source>
        <translation>Records %1, unusable %2, subgroups %3</translation>
    </message>
    <message>
        <source>均值 %1，总体标准差 %2，组内标准差 %3</source>
        <translation>Mean %1, overall σ %2, within σ %3</translation>
    </message>
    <message>
        <source>公差 %1（%2 至 %3）：低于下限 %4，高于上限 %5</source>
        <translation>Tolerance %1 (%2 to %3): below %4, above %5</translation>
    </message>
    <message>
        <source>判异规则：%1 次</source>
        <translation>Rule hits: %1</translation>
    </message>
    <message>
        <source>质量分析报告</source>
        <translation>Quality analysis report</translation>
    </message>
</context>
<context>
    <name>ReadFailure</name>
    <message>
        <source>数据库正被其他程序占用</source>
        <translation>the database is in use by another program</translation>
    </message>
    <message>
        <source>数据库文件不存在或无法打开</source>
        <translation>the database file is missing or cannot be opened</translation>
    </message>
    <message>
        <source>数据库文件已损坏</source>
        <translation>the database file is damaged</translation>
    </message>
    <message>
        <source>无法读取数据库：%1</source>
        <translation>The database could not be read: %1</translation>
    </message>
</context>
<context>
    <name>RecordCount</name>
    <message>
        <source>正在查询记录，已查询到 %1</source>
        <translation>Querying records, read up to %1</translation>
    </message>
</context>
<context>
    <name>RecordExport</name>
    <message>
        <source>数据导出</source>
        <translation>Data export</translation>
    </message>
    <message>
        <source>正在导出数据，请稍等</source>
        <translation>Exporting data, please wait</translation>
    </message>
    <message>
        <source>已导出 %1 / %2 条</source>
        <translation>Exported %1 of %2 records</translation>
    </message>
    <message>
        <source>带缩略图的导出最多 %1 条记录，当前结果有 %2 条。请缩短时间段，或不带缩略图导出。</source>
        <translation>An export with thumbnails takes at most %1 records; this result has %2. Shorten the period, or export without thumbnails.</translation>
    </message>
</context>
<context>
    <name>RecordImageView</name>
    <message>
        <source>上一条</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>上一条记录 (←/↑)</source>
        <translation>Previous record (←/↑)</translation>
    </message>
    <message>
        <source>下一条</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>下一条记录 (→/↓)</source>
        <translation>Next record (→/↓)</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>缩小 (-)</source>
        <translation>Zoom out (-)</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>放大 (+)</source>
        <translation>Zoom in (+)</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>原始大小 (1)</source>
        <translation>Actual size (1)</translation>
    </message>
    <message>
        <source>适应窗口</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>适应窗口 (0)</source>
        <translation>Fit to window (0)</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>关闭 (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>正在读取图片…</source>
        <translation>Reading the picture…</translation>
    </message>
    <message>
        <source>该记录没有图片</source>
        <translation>This record has no picture</translation>
    </message>
    <message>
        <source>图片无法读取</source>
        <translation>The picture cannot be read</translation>
    </message>
    <message>
        <source>图片太大（%1 × %2 像素），无法显示</source>
        <translation>The picture is too large to show (%1 × %2 pixels)</translation>
    </message>
    <message>
        <source>%1 × %2 像素</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>没有记录</source>
        <translation>No record</translation>
    </message>
    <message>
        <source>%1  缩放 %2%</source>
        <translation>%1  zoom %2%</translation>
    </message>
</context>
<context>
    <name>RecordPictures</name>
    <message>
        <source>图片读取</source>
        <translation>Picture lookup</translation>
    </message>
    <message>
        <source>大图读取</source>
        <translation>Reading the large picture</translation>
    </message>
    <message>
        <source>%1  型号 %2  相似度 %3  直径 %4 mm  厚度 %5 mm  用时 %6 s</source>
        <translation>%1  model %2  match %3  diameter %4 mm  height %5 mm  time %6 s</translation>
    </message>
</context>
<context>
    <name>ShiftReport</name>
    <message>
        <source>生产班次报告</source>
        <translation>Shift production report</translation>
    </message>
    <message>
        <source>时段：%1 至 %2</source>
        <translation>Period: %1 to %2</translation>
    </message>
    <message>
        <source>班次：%1</source>
        <translation>Shift: %1</translation>
    </message>
    <message>
        <source>总数：%1    NG 占比：%2</source>
        <translation>Total: %1    NG share: %2</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>总数</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>ShipSettings</name>
    <message>
        <source>找不到设置文件：%1</source>
        <translation>Settings file not found: %1</translation>
    </message>
    <message>
        <source>设置文件格式错误：%1</source>
        <translation>The settings file is malformed: %1</translation>
    </message>
    <message>
        <source>shipPictures 的值无效：%1（应为 none、ng 或 all）</source>
        <translation>Invalid shipPictures value: %1 (expected none, ng or all)</translation>
    </message>
    <message>
        <source>%1 的值无效：%2（应为 %3 到 %4 之间的整数）</source>
        <translation>Invalid %1 value: %2 (expected a whole number from %3 to %4)</translation>
    </message>
    <message>
        <source>设置文件中没有产线：请在 [lines] 中写入“产线名=数据库路径”</source>
        <translation>The settings file names no line: write &quot;line name=database path&quot; under [lines]</translation>
    </message>
</context>
<context>
    <name>Shipper</name>
    <message>
        <source>产线 %1：%2</source>
        <translation>Line %1: %2</translation>
    </message>
</context>
<context>
    <name>StartupWork</name>
    <message>
        <source>读取班次</source>
        <translation>Reading shifts</translation>
    </message>
    <message>
        <source>正在读取班次列表</source>
        <translation>Reading the shift list</translation>
    </message>
    <message>
        <source>数据库已可以读取，班次列表已更新</source>
        <translation>The database can be read again; the shift lists are updated</translation>
    </message>
    <message>
        <source>无法读取班次列表：%1</source>
        <translation>Cannot read the shift list: %1</translation>
    </message>
    <message>
        <source>数据库正被另一个程序使用，班次列表稍后读取</source>
        <translation>The database is in use by another program; the shift lists will be read later</translation>
    </message>
    <message>
        <source>正在读取各产线的班次和型号</source>
        <translation>Reading the lines&apos; shifts and models</translation>
    </message>
    <message>
        <source>无法读取工厂数据库中的班次和型号：%1</source>
        <translation>Cannot read the shifts and models in the plant database: %1</translation>
    </message>
</context>
<context>
    <name>StatisticsPage</name>
    <message>
        <source>全天</source>
        <translation>Whole day</translation>
    </message>
    <message>
        <source>统计结果 </source>
        <translation>Statistics </translation>
    </message>
    <message>
        <source>总数</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>没有数据，请重新查询</source>
        <translation>No data. Please run a query first.</translation>
    </message>
    <message>
        <source>已分类 %1 / %2 条</source>
        <translation>Classified %1 of %2 records</translation>
    </message>
    <message>
        <source>报告导出</source>
        <translation>Report export</translation>
    </message>
    <message>
        <source>正在查询数据，请稍后</source>
        <translation>A query is running, please wait</translation>
    </message>
    <message>
        <source>您选择的日期不合理，请您重新起始日期，再查询</source>
        <translation>The dates you chose are not valid. Please choose the start date again, then query.</translation>
    </message>
    <message>
        <source>数据统计</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>正在查询数据</source>
        <translation>Querying data</translation>
    </message>
    <message>
        <source>统计结果 %1</source>
        <translation>Statistics %1</translation>
    </message>
    <message>
        <source>打印报告</source>
        <translation>Print report</translation>
    </message>
    <message>
        <source>报告打印失败，请检查打印机后重试</source>
        <translation>The report could not be printed; check the printer and try again</translation>
    </message>
    <message>
        <source>产线:%1 </source>
        <translation>Line:%1 </translation>
    </message>
</context>
<context>
    <name>SubgroupCsv</name>
    <message>
        <source>型号 %1 的%2，从%3到%4</source>
        <translation>%2 of model %1, from %3 to %4</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>记录数</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>均值</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>标准差</source>
        <translation>S</translation>
    </message>
    <message>
        <source>均值下限</source>
        <translation>X̄ lower</translation>
    </message>
    <message>
        <source>均值上限</source>
        <translation>X̄ upper</translation>
    </message>
    <message>
        <source>标准差下限</source>
        <translation>S lower</translation>
    </message>
    <message>
        <source>标准差上限</source>
        <translation>S upper</translation>
    </message>
    <message>
        <source>相似度低于阈值 %</source>
        <translation>Under score threshold %</translation>
    </message>
    <message>
        <source>判异规则</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>时间:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>用户:</source>
        <translation>User:</translation>
    </message>
</context>
<context>
    <name>ToleranceDialog</name>
    <message>
        <source>公差 - %1 - %2</source>
        <translation>Tolerance - %1 - %2</translation>
    </message>
    <message>
        <source>名义值</source>
        <translation>Nominal</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>Upper</translation>
    </message>
    <message>
        <source>导入CSV</source>
        <translation>Import CSV</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>导入公差</source>
        <translation>Import tolerances</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>导出公差</source>
        <translation>Export tolerances</translation>
    </message>
    <message>
        <source>已导入 %1 条公差</source>
        <translation>%1 tolerances imported</translation>
    </message>
    <message>
        <source>已导入 %1 条公差；型号列表中已没有的型号未导入：%2</source>
        <translation>%1 tolerances imported; models no longer in the model list left out: %2</translation>
    </message>
    <message>
        <source>已导出到 %1</source>
        <translation>Exported to %1</translation>
    </message>
</context>
<context>
    <name>ToleranceTable</name>
    <message>
        <source>无法打开公差文件 %1：%2</source>
        <translation>Cannot open the tolerance file %1: %2</translation>
    </message>
    <message>
        <source>%1 不是公差文件：第一行应为 %2</source>
        <translation>%1 is no tolerance file: its first line should be %2</translation>
    </message>
    <message>
        <source>%1 第 %2 行：%3</source>
        <translation>%1 line %2: %3</translation>
    </message>
    <message>
        <source>无法写入公差文件 %1：%2</source>
        <translation>Cannot write the tolerance file %1: %2</translation>
    </message>
    <message>
        <source>引号未闭合</source>
        <translation>Unclosed quote</translation>
    </message>
    <message>
        <source>应有 %1 个字段，却有 %2 个</source>
        <translation>%1 fields expected, %2 found</translation>
    </message>
    <message>
        <source>型号为空</source>
        <translation>Empty model</translation>
    </message>
    <message>
        <source>未知的测量项 %1</source>
        <translation>Unknown measure %1</translation>
    </message>
    <message>
        <source>%1 不是数字</source>
        <translation>%1 is not a number</translation>
    </message>
    <message>
        <source>下限 %1 高于上限 %2</source>
        <translation>Lower limit %1 above upper limit %2</translation>
    </message>
    <message>
        <source>名义值 %1 不在下限与上限之间</source>
        <translation>Nominal %1 is not between the limits</translation>
    </message>
    <message>
        <source>基准不完整或无效</source>
        <translation>Baseline incomplete or invalid</translation>
    </message>
</context>
<context>
    <name>ViewerSettings</name>
    <message>
        <source>设置文件：%1</source>
        <translation>Settings file: %1</translation>
    </message>
    <message>
        <source>设置文件：%1（不存在，使用默认设置）</source>
        <translation>Settings file: %1 (not there; using the default settings)</translation>
    </message>
    <message>
        <source>设置文件 %1 无法读取（%2），使用默认设置</source>
        <translation>Settings file %1 cannot be read (%2); using the default settings</translation>
    </message>
    <message>
        <source>链接指向的文件不存在</source>
        <translation>the link points to no file</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>这不是普通文件</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>内容不是设置的格式</source>
        <translation>its contents are not settings</translation>
    </message>
    <message>
        <source>设置 %1=%2 无效：应为 language 文件夹中的一个语言名称，使用中文界面</source>
        <translation>Setting %1=%2 refused: it must name a folder of language/; the interface is in Chinese</translation>
    </message>
    <message>
        <source>不清理生产记录</source>
        <translation>production records are not cleaned up</translation>
    </message>
    <message>
        <source>不清理日志记录</source>
        <translation>log records are not cleaned up</translation>
    </message>
    <message>
        <source>设置 %1=%2 无效：应为 0 到 %3 之间的整数，%4</source>
        <translation>Setting %1=%2 refused: it must be a whole number from 0 to %3; %4</translation>
    </message>
    <message>
        <source>没有找到站点的数据库：%1 不存在，也不会新建。请在设置文件 %2 中用 database=文件路径 写明站点的数据库 wheelhubwf.db</source>
        <translation>Station database not found: %1 does not exist and is not created. Name the station&apos;s wheelhubwf.db with database=&lt;path&gt; in the settings file %2</translation>
    </message>
</context>
<context>
    <name>WaitingDialog</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在取消…</source>
        <translation>Cancelling…</translation>
    </message>
    <message>
        <source>正在等待数据库：另一个程序正在使用它</source>
        <translation>Waiting for the database: another program is using it</translation>
    </message>
</context>
<context>
    <name>WorkForDB</name>
    <message>
        <source>系统自动清理未能完成，稍后重试</source>
        <translation>The automatic clean-up could not finish; it will try again shortly</translation>
    </message>
</context>
<context>
    <name>XlsxBook</name>
    <message>
        <source>无法添加工作表</source>
        <translation>Cannot add a worksheet</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>临时文件夹 %1 中的工作表写入失败：%2</source>
        <translation>The sheet could not be written in the temporary folder %1: %2</translation>
    </message>
    <message>
        <source>临时文件夹 %1 中的工作表写入失败</source>
        <translation>The sheet could not be written in the temporary folder %1</translation>
    </message>
</context>
<context>
    <name>XlsxRecordWriter</name>
    <message>
        <source>生产记录</source>
        <translation>Production records</translation>
    </message>
    <message>
        <source>日志记录</source>
        <translation>Log records</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>匹配型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>相似度</source>
        <translation>Match score</translation>
    </message>
    <message>
        <source>消耗时间 (s)</source>
        <translation>Inspection time (s)</translation>
    </message>
    <message>
        <source>直径 (mm)</source>
        <translation>Diameter (mm)</translation>
    </message>
    <message>
        <source>厚度 (mm)</source>
        <translation>Height (mm)</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>筛选条件</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End</translation>
    </message>
    <message>
        <source>班次</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>全天</source>
        <translation>Whole day</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>全部型号</source>
        <translation>All models</translation>
    </message>
    <message>
        <source>记录数</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>非数值（留空）</source>
        <translation>Not a number (left empty)</translation>
    </message>
    <message>
        <source>导出时间</source>
        <translation>Exported at</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>缩略图</source>
        <translation>Thumbnail</translation>
    </message>
    <message>
        <source>产线</source>
        <translation>Line</translation>
    </message>
</context>
<context>
    <name>XlsxTable</name>
    <message>
        <source>…（已截断，原文共 %1 个字符）</source>
        <translation>… (cut, %1 characters in all)</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>把各产线的记录发送到工厂数据库</source>
        <translation>Ships every line&apos;s records into the plant database</translation>
    </message>
    <message>
        <source>发送现有的记录后退出</source>
        <translation>Ship the records there are, then exit</translation>
    </message>
    <message>
        <source>设置文件（默认：配置目录中的 rimscan-ship.ini）</source>
        <translation>The settings file (default: rimscan-ship.ini in the configuration folders)</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>file</translation>
    </message>
</context>
<context>
    <name>zrReport</name>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>系统自动进行清理完成</source>
        <translation>Automatic clean-up completed</translation>
    </message>
    <message>
        <source>数据记录查看</source>
        <translation>Data Record Viewer</translation>
    </message>
    <message>
        <source>%1已取消</source>
        <translation>%1 cancelled</translation>
    </message>
    <message>
        <source>有任务正在进行，取消它并关闭窗口吗？</source>
        <translation>A job is still running. Cancel it and close the window?</translation>
    </message>
    <message>
        <source>数据库文件已更换，已重新打开</source>
        <translation>The database file was replaced and has been opened again</translation>
    </message>
    <message>
        <source>自动清理</source>
        <translation>Automatic clean-up</translation>
    </message>
    <message>
        <source>找不到数据库文件：%1。请检查设置文件 %2 中的 database= 是否写明了站点的数据库</source>
        <translation>Database file not found: %1. Check that database= in the settings file %2 names the station&apos;s database</translation>
    </message>
    <message>
        <source>打印报告</source>
        <translation>Print report</translation>
    </message>
    <message>
        <source>质量分析</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>已连接工厂数据库 %1；每个页面都可按产线查看</source>
        <translation>Connected to the plant database %1; every page can show its lines</translation>
    </message>
</context>
<context>
    <name>zrReportClass</name>
    <message>
        <source>zrReport</source>
        <translation>zrReport</translation>
    </message>
    <message>
        <source>生产数据查询</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>生产数据统计</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>日志记录</source>
        <translation>Logs</translation>
    </message>
    <message>
        <source>开始日期时间：</source>
        <translation>Start time:</translation>
    </message>
    <message>
        <source>2017-11-11 11:11:11</source>
        <translation>2017-11-11 11:11:11</translation>
    </message>
    <message>
        <source>设置开始时间</source>
        <translation>Set start</translation>
    </message>
    <message>
        <source>结束日期时间：</source>
        <translation>End time:</translation>
    </message>
    <message>
        <source>设置结束时间</source>
        <translation>Set end</translation>
    </message>
    <message>
        <source>筛选型号</source>
        <translation>Model filter</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>All</translation>
    </message>
    <message>
        <source>生产班次</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>全天</source>
        <translation>Whole day</translation>
    </message>
    <message>
        <source>查询数量</source>
        <translation>Records found</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>双击单条记录显示图片</source>
        <translation>Double-click: picture</translation>
    </message>
    <message>
        <source>显示数据数(条)</source>
        <translation>Rows per page</translation>
    </message>
    <message>
        <source>50</source>
        <translation>50</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>起始日期时间：</source>
        <translation>Start time:</translation>
    </message>
    <message>
        <source>设置起始时间</source>
        <translation>Set start</translation>
    </message>
    <message>
        <source>数据类型查询</source>
        <translation>Record type</translation>
    </message>
    <message>
        <source>报警记录查询</source>
        <translation>Alarm records</translation>
    </message>
    <message>
        <source>实时</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>导出报告</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>First</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>页码</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>输入页码，按回车转到该页</source>
        <translation>Type a page number and press Enter to open it</translation>
    </message>
    <message>
        <source>yyyy-MM-dd hh:mm:ss</source>
        <translation>yyyy-MM-dd hh:mm:ss</translation>
    </message>
    <message>
        <source>输入时间，按回车转到包含该时间的页</source>
        <translation>Type a time and press Enter to open the page that holds it</translation>
    </message>
    <message>
        <source>转到时间</source>
        <translation>Go to time</translation>
    </message>
    <message>
        <source>转到包含该时间的页</source>
        <translation>Open the page that holds this time</translation>
    </message>
    <message>
        <source>最新在前</source>
        <translation>Newest first</translation>
    </message>
    <message>
        <source>在信息中搜索</source>
        <translation>Search the messages</translation>
    </message>
    <message>
        <source>只查询信息中含有这段文字的记录，按回车查询</source>
        <translation>Only records whose message contains this text; press Enter to query</translation>
    </message>
</context>
</TS>
