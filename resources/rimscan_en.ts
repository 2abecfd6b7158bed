<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AlarmNotice</name>
    <message>
        <source>新报警：%1</source>
        <translation>New alarm: %1</translation>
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
        <source>图片读取</source>
        <translation>Picture lookup</translation>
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
        <source>从%1到%2统计的数据如下</source>
        <translation>Statistics from %1 to %2:</translation>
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
        <source>时间:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>用户:</source>
        <translation>User:</translation>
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
        <source>从%1到%2每天%3统计的数据如下</source>
        <translation>Statistics from %1 to %2, each day %3:</translation>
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
        <source>生产数据查询</source>
        <translation>Records</translation>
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
        <source>找不到数据库文件：%1</source>
        <translation>The database file was not found: %1</translation>
    </message>
    <message>
        <source>自动清理</source>
        <translation>Automatic clean-up</translation>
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
</context>
</TS>
