/*
 * Builds the quality page's controls and drives its runs. query() turns the choices into a
 * request, startRun() hands it to the job thread, and showResult() keeps the request together with
 * its analysis. The summary, rule hits, charts, export and report are filled from that pair and
 * not from the controls, which may have changed since. setUp() has to follow the constructor
 * before the page is used, as it creates the job thread, the roll-up and the period choice.
 * Between runs a timer has the same job thread check the roll-up.
 */
#include "quality/qualitypage.h"

#include "browse/linebox.h"
#include "browse/periodpresetbox.h"
#include "db/readfailure.h"
#include "db/recorddatabase.h"
#include "export/exportoutcome.h"
#include "export/exportpath.h"
#include "jobs/jobthread.h"
#include "jobs/jobcontext.h"
#include "quality/qualitycharts.h"
#include "quality/qualitycheck.h"
#include "quality/qualitydata.h"
#include "quality/qualityreportpage.h"
#include "quality/subgroupcsv.h"
#include "quality/tolerancedialog.h"
#include "stats/statisticsrollup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int DefaultSubgroupSize = 5;
constexpr int LargestSubgroupSize = 100000;
constexpr int SummaryWidth = 260;
constexpr int ModelNameLength = 10;

// A figure as the page shows it, to three decimals; an absent one as "—",
// never inf or nan.
QString shown(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 3) : QStringLiteral("—");
}

QString ruleText(RunRules::Rule rule)
{
    switch (rule) {
    case RunRules::Rule::BeyondThree:
        return QualityPage::tr("超出 3σ");
    case RunRules::Rule::TwoOfThree:
        return QualityPage::tr("3 点中有 2 点超出 2σ（同侧）");
    case RunRules::Rule::FourOfFive:
        return QualityPage::tr("5 点中有 4 点超出 1σ（同侧）");
    // The last rule leaves the switch for the return below, so every path gives a text.
    case RunRules::Rule::EightInARow:
        break;
    }
    return QualityPage::tr("连续 8 点在中心线同侧");
}

QPushButton *button(const QString &name, const QString &text)
{
    auto *made = new QPushButton(text);
    made->setObjectName(name);
    return made;
}

} // namespace

QualityPage::QualityPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("qualityPage"));
    auto *layout = new QVBoxLayout(this);
    // The window's layout around the pages gives the margins.
    layout->setContentsMargins(0, 0, 0, 0);
    // The rows' widgets are created without a parent; adding each row to the page's installed
    // layout makes them children of the page, which deletes them.
    layout->addLayout(choicesRow());
    layout->addLayout(measureRow());
    layout->addLayout(subgroupRow());
    layout->addLayout(limitsRow());
    layout->addLayout(actionsRow());
    layout->addWidget(resultArea(), 1);
}

// The job thread ends first: the roll-up's connection closes on it.
QualityPage::~QualityPage()
{
    // No timeout may start another check while the thread is being ended.
    m_RollupChecks.stop();
    // The thread is a child of the page, and children are deleted by the base class only after the
    // members, m_pRollup among them, are gone. Deleting it here puts it before them.
    delete m_pJobThread;
}

QLayout *QualityPage::choicesRow()
{
    // The labels stay empty and the buttons have no effect until setUp() hands them to
    // PeriodChoice.
    m_pStart = new QLabel;
    m_pEnd = new QLabel;
    m_pSetStart = button(QStringLiteral("qualitySetStart"), tr("设置"));
    m_pSetEnd = button(QStringLiteral("qualitySetEnd"), tr("设置"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("开始时间")));
    row->addWidget(m_pStart);
    row->addWidget(m_pSetStart);
    row->addWidget(new QLabel(tr("结束时间")));
    row->addWidget(m_pEnd);
    row->addWidget(m_pSetEnd);
    row->addStretch(1);
    return row;
}

// The shift, the period presets and the model, below the bounds: the
// bounds' row has no room left on a small screen.
QLayout *QualityPage::measureRow()
{
    m_pShift = new QComboBox;
    m_pShift->setObjectName(QStringLiteral("qualityShift"));
    m_pPreset = new PeriodPresetBox;
    m_pModel = new QComboBox;
    m_pModel->setObjectName(QStringLiteral("qualityModel"));
    // Long model names do not widen the page beyond a small screen.
    m_pModel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pModel->setMinimumContentsLength(ModelNameLength);
    auto *row = new QHBoxLayout;
    row->addWidget(m_pShift);
    row->addWidget(m_pPreset);
    row->addWidget(new QLabel(tr("型号")));
    row->addWidget(m_pModel, 1);
    return row;
}

// What is measured and how records form subgroups.
QLayout *QualityPage::subgroupRow()
{
    m_pMeasure = new QComboBox;
    m_pMeasure->setObjectName(QStringLiteral("qualityMeasure"));
    // Each item carries its kind as data, from which chosenMeasure() reads it back, so the measure
    // does not depend on the item's position.
    for (int kind = 0; kind < QualityMeasure::Count; ++kind)
        m_pMeasure->addItem(QualityMeasure(static_cast<QualityMeasure::Kind>(kind)).name(), kind);
    m_pSubgroup = new QComboBox;
    m_pSubgroup->setObjectName(QStringLiteral("qualitySubgroup"));
    // The order of these two items matters: connectControls() and requestOfChoices() take index 1
    // to mean a number of records and any other index to mean an hour.
    m_pSubgroup->addItem(tr("每小时一组"));
    m_pSubgroup->addItem(tr("每 N 条一组"));
    m_pSubgroupSize = new QSpinBox;
    m_pSubgroupSize->setObjectName(QStringLiteral("qualitySubgroupSize"));
    m_pSubgroupSize->setRange(1, LargestSubgroupSize);
    m_pSubgroupSize->setValue(DefaultSubgroupSize);
    // Fits index 0, the choice the box starts with; choosing index 1 enables the size.
    m_pSubgroupSize->setEnabled(false);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("测量项")));
    row->addWidget(m_pMeasure);
    row->addWidget(m_pSubgroup);
    row->addWidget(m_pSubgroupSize);
    row->addStretch(1);
    return row;
}

// Which records count, and where the control limits come from.
QLayout *QualityPage::limitsRow()
{
    m_pThreshold = new QDoubleSpinBox;
    m_pThreshold->setObjectName(QStringLiteral("qualityThreshold"));
    // A percentage, as the match score is shown, and passed to the request as such, not as the
    // fraction a record stores.
    m_pThreshold->setRange(0, 100);
    m_pThreshold->setSuffix(QStringLiteral(" %"));
    m_pThreshold->setValue(QualityRequest::DefaultScoreThreshold);
    m_pUseBaseline = new QCheckBox(tr("按基准计算控制限"));
    m_pUseBaseline->setObjectName(QStringLiteral("qualityUseBaseline"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("相似度阈值")));
    row->addWidget(m_pThreshold);
    row->addWidget(m_pUseBaseline);
    row->addStretch(1);
    return row;
}

QLayout *QualityPage::actionsRow()
{
    m_pQuery = button(QStringLiteral("qualityQuery"), tr("查询"));
    m_pTolerances = button(QStringLiteral("qualityTolerances"), tr("公差..."));
    m_pFixBaseline = button(QStringLiteral("qualityFixBaseline"), tr("固定为基准"));
    m_pExport = button(QStringLiteral("qualityExport"), tr("导出子组CSV"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_pTolerances);
    row->addWidget(m_pFixBaseline);
    row->addWidget(m_pExport);
    row->addWidget(m_pQuery);
    return row;
}

QWidget *QualityPage::resultArea()
{
    m_pSummary = new QTableWidget(0, 2);
    m_pSummary->setObjectName(QStringLiteral("qualitySummary"));
    m_pSummary->horizontalHeader()->hide();
    m_pSummary->verticalHeader()->hide();
    m_pSummary->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pHits = new QListWidget;
    m_pHits->setObjectName(QStringLiteral("qualityHits"));
    m_pNote = new QLabel;
    m_pNote->setObjectName(QStringLiteral("qualityNote"));
    m_pNote->setWordWrap(true);
    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(m_pSummary, 3);
    sideLayout->addWidget(new QLabel(tr("判异规则")));
    sideLayout->addWidget(m_pHits, 2);
    sideLayout->addWidget(m_pNote);
    // The side takes 195 to 390 pixels: 260 * 3 is 780, divided by 4 and by 2. Multiplying first
    // matters, as 3 / 4 alone is 0 in integers and 3 / 2 is 1.
    side->setMaximumWidth(SummaryWidth * 3 / 2);
    side->setMinimumWidth(SummaryWidth * 3 / 4);
    m_pCharts = new QualityCharts;
    m_pCharts->setObjectName(QStringLiteral("qualityCharts"));
    auto *splitter = new QSplitter;
    splitter->addWidget(side);
    splitter->addWidget(m_pCharts);
    // Index 1 is the charts, which take the width gained when the page grows.
    splitter->setStretchFactor(1, 1);
    return splitter;
}

void QualityPage::setUp(RecordDatabase *db, JobRunner *jobs, DataBaseSql::FileCheck fileCheck,
                        const QString &toleranceFile, const QString &rollupFile)
{
    m_fileCheck = std::move(fileCheck);
    m_pJobThread = new JobThread(db, jobs, QStringLiteral("quality page"), this);
    const bool plant = db->kind() == RecordDatabase::Kind::Plant;
    // The plant keeps its own roll-up: no file of the viewer's is kept for it.
    m_pRollup = std::make_shared<StatisticsRollup>(plant ? QString() : rollupFile);
    // Separate streams let a run and a check be queried and cancelled apart: startRun() cancels a
    // check without touching runs, and isReading() does not take a check for a run.
    m_nRunStream = m_pJobThread->newStream();
    m_nCheckStream = m_pJobThread->newStream();
    // Only the interval is set here, in milliseconds; startRun() starts the timer.
    m_RollupChecks.setInterval(RollupCheckEverySecs * 1000);
    connect(&m_RollupChecks, &QTimer::timeout, this, &QualityPage::checkRollup);
    m_pPeriod = new PeriodChoice({m_pStart, m_pEnd, m_pSetStart, m_pSetEnd, m_pShift, m_pPreset,
                                  QStringLiteral("quality")},
                                 this);
    m_toleranceFile = toleranceFile;
    // A problem with the file stays in the note until a result is shown, when showAnalysis() sets
    // the note anew.
    QString problem;
    // A file not yet written is no problem: the page starts without tolerances.
    if (QFile::exists(toleranceFile) && !m_tolerances.read(toleranceFile, problem))
        m_pNote->setText(problem);
    connectControls();
    // Only the plant gets a line box. query() and requestOfChoices() therefore test m_pLines, and
    // without it the request names no line.
    if (plant) {
        m_pLines = new LineBox(m_pModel, m_pJobThread, this);
        m_pLines->box()->setObjectName(QStringLiteral("qualityLine"));
        m_pLines->fill();
    }
}

void QualityPage::connectControls()
{
    connect(m_pQuery, &QPushButton::clicked, this, &QualityPage::query);
    connect(m_pTolerances, &QPushButton::clicked, this, &QualityPage::editTolerances);
    connect(m_pFixBaseline, &QPushButton::clicked, this, &QualityPage::fixBaseline);
    connect(m_pExport, &QPushButton::clicked, this, &QualityPage::exportSubgroups);
    connect(m_pSubgroup, QOverload<int>::of(&QComboBox::currentIndexChanged), m_pSubgroupSize,
            [this](int index) { m_pSubgroupSize->setEnabled(index == 1); });
    // Toggling the box computes the limits again from the result already held; no record is read.
    connect(m_pUseBaseline, &QCheckBox::toggled, this, &QualityPage::showAnalysis);
    connect(m_pCharts, &QualityCharts::subgroupClicked, this, &QualityPage::openSubgroup);
    // A row of the list is a hit and not a subgroup, so the subgroup's index comes from the item's
    // data, where fillHits() put it.
    connect(m_pHits, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        openSubgroup(item->data(Qt::UserRole).toInt());
    });
}

void QualityPage::setShifts(const ShiftMap &shifts)
{
    // The text is looked up under StatisticsPage, where its translation is kept; tr() would look
    // under QualityPage instead.
    m_pPeriod->setShifts(shifts, QCoreApplication::translate("StatisticsPage", "全天"));
}

void QualityPage::setModelList(const QStringList &names)
{
    m_models = names;
    // The choice is kept by name, as positions may shift with the new list. A name that is gone
    // gives index -1, which max() raises to 0, the first model. An empty list leaves the box
    // without a choice, which requestOfChoices() and editTolerances() turn into a message.
    const QString chosen = m_pModel->currentText();
    m_pModel->clear();
    m_pModel->addItems(names);
    m_pModel->setCurrentIndex(std::max(0, int(names.indexOf(chosen))));
}

void QualityPage::showPeriod(const QDateTime &start, const QDateTime &end)
{
    m_pPeriod->showPeriod(start, end);
}

bool QualityPage::isReading() const
{
    return m_pJobThread->isRunning(m_nRunStream);
}

void QualityPage::query()
{
    if (!DataBaseSql::canRead(m_fileCheck()))
        return;
    // A run under way is not replaced by a new one. A check does not count here, since startRun()
    // cancels it.
    if (isReading()) {
        emit promptRequested(QMessageBox::Information,
                             QCoreApplication::translate("StatisticsPage", "正在查询数据，请稍后"));
        return;
    }
    // The request is taken before the line box is filled again below, so the refill cannot change
    // which line this run reads.
    const std::optional<QualityRequest> request = requestOfChoices();
    if (!request)
        return;
    // Lines shipped since are offered with the next query.
    if (m_pLines)
        m_pLines->fill();
    startRun(*request);
}

// Gives nothing once the user has been told why, so the caller only has to stop.
std::optional<QualityRequest> QualityPage::requestOfChoices()
{
    const QString problem = m_pPeriod->problem(QCoreApplication::translate(
        "StatisticsPage", "您选择的日期不合理，请您重新起始日期，再查询"));
    if (!problem.isEmpty()) {
        emit promptRequested(QMessageBox::Information, problem);
        return std::nullopt;
    }
    if (m_pModel->currentIndex() < 0) {
        emit promptRequested(QMessageBox::Information, tr("请先选择型号"));
        return std::nullopt;
    }
    QualityRequest request(m_pPeriod->period(), m_pModel->currentText(), chosenMeasure());
    // A size of 0 stands for subgroups of an hour, whatever number the disabled size box still
    // holds. With a size above 0, such as 5, QualityDays takes no day from the roll-up and reads
    // the whole period from the database.
    request.setSubgroupSize(m_pSubgroup->currentIndex() == 1 ? m_pSubgroupSize->value() : 0);
    request.setScoreThreshold(m_pThreshold->value());
    // The tolerance travels with the request and is shown from there, while the baseline is looked
    // up again at each showing.
    request.setTolerance(m_tolerances.entry(request.model(), request.measure()).tolerance);
    request.setLine(m_pLines ? m_pLines->chosenLine() : std::nullopt);
    return request;
}

QualityMeasure QualityPage::chosenMeasure() const
{
    return QualityMeasure(static_cast<QualityMeasure::Kind>(m_pMeasure->currentData().toInt()));
}

void QualityPage::startRun(const QualityRequest &request)
{
    // Read now, because the controls may show another shift by the time the run ends;
    // openSubgroup() needs the title that belongs to the result.
    const QString shift = m_pPeriod->shiftTitle();
    // A check under way gives way to the run.
    m_pJobThread->cancelStream(m_nCheckStream);
    // The shown request, shift and analysis change only when the run succeeds. After a failure the
    // former result stays on the page, with its own request.
    m_pJobThread->run(
        JobSpec{tr("质量分析"), tr("正在读取测量值..."), true, m_nRunStream},
        QualityData(request, m_pRollup),
        [this, request, shift](const QualityResult &result) {
            m_shiftShown = shift;
            showResult(request, result);
        },
        [this](const QString &reason) {
            emit promptRequested(QMessageBox::Warning, ReadFailure::warning(reason));
        });
    // Starting a timer that is already running begins its interval again, so the next check comes
    // a full interval after the latest query at the earliest.
    if (m_pRollup->hasFile())
        m_RollupChecks.start();
}

// Between runs the stored days and readings are read again one day at a
// time, so that records changed in place or deleted by another program
// reach the roll-up within a bounded time.
void QualityPage::checkRollup()
{
    // A timeout that meets a run or an unfinished check is let pass; the timer goes on and a later
    // timeout tries again.
    if (isReading() || m_pJobThread->isRunning(m_nCheckStream))
        return;
    // The job holds its own share of the roll-up and captures nothing of the page.
    const std::shared_ptr<StatisticsRollup> rollup = m_pRollup;
    m_pJobThread->run(
        JobSpec{tr("质量分析"), QString(), false, m_nCheckStream},
        [rollup](JobContext &context) {
            DataBaseSql *db = context.lineFile();
            // The days' counts first, which the readings are held against.
            const bool counted = db && rollup->checkNext(*db);
            DayRollup *file = db ? rollup->prepared(*db) : nullptr;
            // The readings' check stands before `counted`, since the other order would skip it
            // whenever the counts' check returned true. Without a line's file both are skipped and
            // the job gives false.
            return (file && QualityCheck(*db, *file).checkNext()) || counted;
        },
        [](bool) {});
}

void QualityPage::showResult(const QualityRequest &request, const QualityResult &result)
{
    // Both members are set before showAnalysis() is called: it returns at once while m_shown is
    // empty, and it takes the tolerance, model and measure from m_requestShown.
    m_requestShown = request;
    m_shown = QualityAnalysis(result, request.tolerance(), baselineInUse(request));
    showAnalysis();
}

std::optional<Baseline> QualityPage::baselineInUse(const QualityRequest &request) const
{
    // Nothing is returned both for a cleared box and for an entry without a baseline;
    // showAnalysis() asks the box itself to tell the two apart.
    if (!m_pUseBaseline->isChecked())
        return std::nullopt;
    return m_tolerances.entry(request.model(), request.measure()).baseline;
}

// The result shown again, its limits from the baseline or from itself as
// the box says.
void QualityPage::showAnalysis()
{
    if (!m_shown)
        return;
    // The new analysis is built completely from the old one's result before the assignment
    // replaces the old one.
    m_shown = QualityAnalysis(m_shown->result(), m_requestShown.tolerance(),
                              baselineInUse(m_requestShown));
    fillSummary(*m_shown);
    fillHits(*m_shown);
    m_pCharts->showAnalysis(*m_shown, m_requestShown.tolerance());
    // The note appears only when a baseline is wanted and there is none; any other showing clears
    // it, such as the one that ends fixBaseline() with the box checked.
    const bool wanted = m_pUseBaseline->isChecked();
    m_pNote->setText(wanted && !baselineInUse(m_requestShown)
                         ? tr("此型号和测量项还没有基准，控制限按所选时间段计算")
                         : QString());
}

void QualityPage::fillSummary(const QualityAnalysis &analysis)
{
    const ProcessEstimate &estimate = analysis.estimate();
    const SubgroupStats &overall = estimate.overall();
    const Capability &indices = analysis.capability();
    const QualityResult &result = analysis.result();
    const bool any = !overall.isEmpty();
    // Mean, minimum and maximum are plain numbers even without a single value, so an empty
    // estimate turns them into nothing and shown() gives a dash. The sigmas and indices are handed
    // to shown() directly.
    const auto ifAny = [any](double value) { return any ? std::optional<double>(value) : std::nullopt; };
    // Without a tolerance a count of 0 would read as no record beyond the limits, so both counts
    // show a dash.
    const bool toleranced = m_requestShown.tolerance().isSet();
    const QVector<QPair<QString, QString>> rows{
        {tr("记录数"), QString::number(result.records)},
        {tr("无效值"), QString::number(result.unusable)},
        {tr("均值"), shown(ifAny(overall.mean()))},
        {tr("总体标准差"), shown(estimate.overallSigma())},
        {tr("组内标准差"), shown(estimate.withinSigma())},
        {tr("最小值"), shown(ifAny(overall.min()))},
        {tr("最大值"), shown(ifAny(overall.max()))},
        {QStringLiteral("Cp"), shown(indices.cp())},
        {QStringLiteral("Cpk"), shown(indices.cpk())},
        {QStringLiteral("Pp"), shown(indices.pp())},
        {QStringLiteral("Ppk"), shown(indices.ppk())},
        {tr("低于下限"), toleranced ? QString::number(result.belowLower) : QStringLiteral("—")},
        {tr("高于上限"), toleranced ? QString::number(result.aboveUpper) : QStringLiteral("—")},
        {tr("子组数"), QString::number(result.subgroups.size())}};
    m_pSummary->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        // The table owns its items and deletes those that these replace, so the summary can be
        // filled again for each showing.
        m_pSummary->setItem(row, 0, new QTableWidgetItem(rows.at(row).first));
        m_pSummary->setItem(row, 1, new QTableWidgetItem(rows.at(row).second));
    }
}

void QualityPage::fillHits(const QualityAnalysis &analysis)
{
    m_pHits->clear();
    for (const RunRules::Hit &hit : analysis.hits()) {
        // A hit's point is an index into the subgroups of the same result, so hits and subgroups
        // have to come from one analysis.
        const QualitySubgroup &subgroup = analysis.result().subgroups.at(hit.point);
        // The first 16 characters of "yyyy-MM-dd hh:mm:ss" are the stamp without its seconds.
        // Being given the list, the item adds itself to it.
        auto *item = new QListWidgetItem(
            QStringLiteral("%1  %2").arg(subgroup.firstTime.left(16), ruleText(hit.rule)), m_pHits);
        item->setData(Qt::UserRole, hit.point);
    }
}

void QualityPage::editTolerances()
{
    if (m_pModel->currentIndex() < 0) {
        emit promptRequested(QMessageBox::Information, tr("请先选择型号"));
        return;
    }
    ToleranceDialog dialog(m_tolerances, m_pModel->currentText(), chosenMeasure(), m_models, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The result on the page keeps the tolerance its request was given; the edited one takes
    // effect with the next query.
    m_tolerances = dialog.table();
    keepTolerances();
}

void QualityPage::fixBaseline()
{
    const std::optional<double> sigma =
        m_shown ? m_shown->estimate().withinSigma() : std::nullopt;
    // Written as a negation so that nan is turned away too, which a test for sigma <= 0 would let
    // through. A sigma of zero would leave the control limits without any width.
    if (!sigma || !(*sigma > 0)) {
        emit promptRequested(QMessageBox::Information,
                             tr("当前结果没有组内标准差，不能作为基准：请先查询含多条记录的子组"));
        return;
    }
    // The entry is fetched and changed rather than made new, so its tolerance is kept. It belongs
    // to the shown result's model and measure, whatever the boxes now say.
    ToleranceEntry entry = m_tolerances.entry(m_requestShown.model(), m_requestShown.measure());
    entry.baseline = Baseline(m_requestShown.period().start(), m_requestShown.period().end(),
                              m_shown->estimate().overall().mean(), *sigma);
    // The entry is set before showAnalysis(), which looks the baseline up in m_tolerances.
    m_tolerances.set(entry);
    keepTolerances();
    showAnalysis();
}

void QualityPage::exportSubgroups()
{
    if (!m_shown) {
        emit promptRequested(QMessageBox::Warning,
                             QCoreApplication::translate("StatisticsPage", "没有数据，请重新查询"));
        return;
    }
    // The subgroup table is written as CSV only.
    const QString path = ExportPath::ask(QStringLiteral("Quality_%1.csv"),
                                         ExportPath::Existing::Replace,
                                         ExportPath::Workbook::NotOffered);
    if (path.isEmpty())
        return;
    // The file is written here and not by a job, so the success flag is turned into the job
    // outcome that tell() takes.
    const bool written = SubgroupCsv::write(path, m_requestShown, *m_shown);
    ExportOutcome::tell(written ? Job::Outcome::Done : Job::Outcome::Failed, path,
                        [this](QMessageBox::Icon icon, const QString &text) {
                            emit promptRequested(icon, text);
                        });
}

QPicture QualityPage::reportPage() const
{
    // Without a result the picture is a null one, which isNull() tells.
    return m_shown ? QualityReportPage::record(m_requestShown, *m_shown) : QPicture();
}

void QualityPage::keepTolerances()
{
    // When the write fails, the change still holds in m_tolerances for this page, and the next
    // change tries to write again.
    QString problem;
    if (!m_tolerances.write(m_toleranceFile, problem))
        emit promptRequested(QMessageBox::Warning, problem);
}

// An hour's subgroup opens its hour, a subgroup of records the span from its
// first record to its last, both narrowed to the shown result's shift.
void QualityPage::openSubgroup(int index)
{
    // The index comes from a click on the charts or from a list item and is tested before at(),
    // which requires a valid one: with 3 subgroups, 0 to 2 pass.
    if (!m_shown || index < 0 || index >= m_shown->result().subgroups.size())
        return;
    const QualitySubgroup &subgroup = m_shown->result().subgroups.at(index);
    // The subgroup's stamps have to be in this form; fromString() gives an invalid time for any
    // other.
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    const Period period(QDateTime::fromString(subgroup.firstTime, format),
                        QDateTime::fromString(subgroup.lastTime, format),
                        m_requestShown.period().hours());
    // Model, shift title and line are those of the shown result, so the records opened belong to
    // the subgroup even after the controls were changed.
    emit recordsRequested(RecordSelection::production(period, m_requestShown.model()),
                          m_shiftShown, m_requestShown.line());
}
