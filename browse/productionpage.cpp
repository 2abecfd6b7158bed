#include "browse/productionpage.h"

#include "browse/busyclaim.h"
#include "browse/columnchooser.h"
#include "browse/latestrows.h"
#include "browse/linebox.h"
#include "browse/livefollow.h"
#include "browse/periodcaptions.h"
#include "browse/pagingbar.h"
#include "browse/productioncolumns.h"
#include "browse/reservedwidth.h"
#include "browse/rownumbers.h"
#include "browse/timeposition.h"
#include "browse/productionrows.h"
#include "browse/productionsource.h"
#include "browse/productiontablemodel.h"
#include "browse/recordpictures.h"
#include "browse/thumbnaildecoder.h"
#include "db/readfailure.h"
#include "export/recordexport.h"
#include "jobs/job.h"
#include "jobs/jobcontext.h"
#include "jobs/jobthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

ProductionPage::ProductionPage(QWidget *parent)
    : QWidget(parent)
{
}

ProductionPage::~ProductionPage() = default;

void ProductionPage::setUp(const Controls &controls, RecordDatabase *db, JobRunner *jobs,
                           DataBaseSql::FileCheck fileCheck)
{
    m_controls = controls;
    m_fileCheck = std::move(fileCheck);
    m_pSource = ProductionSource::of(*db);
    m_pPeriod = new PeriodChoice(controls.period, this);
    m_pModel = new ProductionTableModel(this);
    m_pModel->setLinesShown(m_pSource->hasLines());
    m_pPaging = new PagingBar(controls.pageSize, controls.previous, controls.next,
                              controls.indicator, this);
    m_pPaging->addJumps(controls.first, controls.last);
    m_pPaging->addPageBox(controls.pageNumber);
    connect(m_pPaging, &PagingBar::pageRequested, this, &ProductionPage::requestHistoryPage);
    m_pJobThread = new JobThread(db, jobs, QStringLiteral("production page"), this);
    m_nQueryStream = m_pJobThread->newStream();
    m_nJumpStream = m_pJobThread->newStream();
    setUpReaders();
    m_pExport = new RecordExport(db, jobs, this);
    connect(m_pExport, &RecordExport::promptRequested, this, &ProductionPage::promptRequested);
    prepareHistoryView();
    setUpPictures();
    setUpLive();
    if (m_pSource->hasLines())
        setUpLines();
    connectControls();
    m_controls.model->setEditable(true);
    // The editable box shows its text in a line edit, which the box's style
    // sheet font does not reach.
    m_controls.model->ensurePolished();
    m_controls.model->lineEdit()->setFont(m_controls.model->font());
    PeriodCaptions::align(controls.startCaption, controls.endCaption);
    m_controls.picture->setAlignment(Qt::AlignCenter);
    ReservedWidth::reserve(m_controls.shown, tr("共显示%1条记录").arg(PagingBar::LargestPageSize));
    m_controls.shown->setText(tr("共显示%1条记录").arg(0));
    m_controls.count->setText(QStringLiteral("0"));
}

// Rows and pictures are decoded on the thread that reads them.
void ProductionPage::setUpReaders()
{
    // Shared by the decoder's copies: a job still running keeps it after the page has gone.
    const auto thumbnails = std::make_shared<ThumbnailDecoder>();
    m_pPages = new LatestRows(m_pJobThread, tr("翻页"), this,
                              [thumbnails](QSqlQuery &rows, const JobContext &context) {
                                  const auto stopped = [&context] { return context.isStopped(); };
                                  return QVariant::fromValue(
                                      ProductionRows::read(rows, *thumbnails, stopped));
                              });
    connect(m_pPages, &LatestRows::decoded, this, &ProductionPage::onPageDecoded);
    connect(m_pPages, &LatestRows::failed, this, [this](const QString &reason) {
        m_pPaging->backToShownPage();
        onReadFailed(reason);
    });
}

// The picture box and the image view follow the table's current row; the
// view's steps over a page's edge are the page buttons' steps.
void ProductionPage::setUpPictures()
{
    m_pPictures = new RecordPictures(
        m_controls.view, m_controls.picture, m_pPaging, m_pPages, m_pJobThread, m_fileCheck,
        [source = m_pSource](const ProductionRows::Row &row) { return source->pictureOf(row); },
        this);
    connect(m_pPictures, &RecordPictures::failed, this, &ProductionPage::onReadFailed);
    connect(m_pPictures, &RecordPictures::pageStepRequested, this,
            [this](bool forward) { (forward ? m_controls.next : m_controls.previous)->click(); });
}

// The plant's lines are chosen in a box of their own; another line ends
// following.
void ProductionPage::setUpLines()
{
    m_pLines = new LineBox(m_controls.model, m_pJobThread, this);
    connect(m_pLines->box(), QOverload<int>::of(&QComboBox::currentIndexChanged), m_pLive,
            &LiveFollow::stop);
    m_pLines->fill();
}

void ProductionPage::connectControls()
{
    connect(m_controls.query, &QPushButton::clicked, this, &ProductionPage::query);
    connect(m_controls.exportButton, &QPushButton::clicked, this, &ProductionPage::exportHistory);
    connect(m_controls.previous, &QPushButton::clicked, this, [this] { turnPage(false); });
    connect(m_controls.next, &QPushButton::clicked, this, [this] { turnPage(true); });
    connect(m_controls.goToTimeButton, &QPushButton::clicked, this, &ProductionPage::goToTime);
    // Enter in the time field goes there; leaving the field does not.
    connect(m_controls.goToTime, &QDateTimeEdit::editingFinished, this, [this] {
        if (m_controls.goToTime->hasFocus())
            goToTime();
    });
    connect(m_controls.newestFirst, &QCheckBox::toggled, this, &ProductionPage::onOrderChosen);
    connect(m_pPeriod, &PeriodChoice::boundChanged, m_pLive, &LiveFollow::stop);
}

// New records of the result shown come in while the live box is ticked; a
// step to another page or a change of the filters ends following. Following
// shows the newest records first, at the top of the first page, so a page
// that fills never gives way to a page of a few rows.
void ProductionPage::setUpLive()
{
    m_pLive = new LiveFollow(m_controls.live, m_pPaging, LiveFollow::Newest::LastPage,
                             m_pJobThread, this);
    connect(m_controls.live, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_controls.newestFirst->setChecked(true);
    });
    m_pLive->setPageBusy([this] { return m_pPages->isRunning() || m_pPictures->isReading(); });
    connect(m_pLive, &LiveFollow::rowsAdded, this,
            [this] { m_pLive->recount(m_SelectionShown); });
    connect(m_pLive, &LiveFollow::counted, this, &ProductionPage::showLiveCount);
    connect(m_pLive, &LiveFollow::failed, this, &ProductionPage::onReadFailed);
    for (QPushButton *step : {m_controls.first, m_controls.previous, m_controls.next,
                              m_controls.last, m_controls.goToTimeButton})
        connect(step, &QPushButton::clicked, m_pLive, &LiveFollow::stop);
    connect(m_controls.pageNumber, &QLineEdit::returnPressed, m_pLive, &LiveFollow::stop);
    connect(m_controls.model, &QComboBox::currentTextChanged, m_pLive, &LiveFollow::stop);
    connect(m_controls.period.shift, QOverload<int>::of(&QComboBox::currentIndexChanged), m_pLive,
            &LiveFollow::stop);
}

// The count of a live result includes the records written since its query:
// its export holds them too.
void ProductionPage::showLiveCount(int count, const RecordSelection &counted)
{
    m_CountedShown = counted;
    // The count's slices do not hold the records written since: none kept.
    m_ResultShown->setCounted(m_CountedShown, count, {});
    m_pLive->showCount(count);
    m_controls.count->setText(QString::number(count));
    showHistoryTitle();
}

void ProductionPage::setName(const QString &name)
{
    PageTitle::show(m_controls.title, name, false);
}

void ProductionPage::setShifts(const ShiftMap &shifts)
{
    m_pPeriod->setShifts(shifts, tr("全天"));
}

// "All models" is the first entry's missing data, so a model of any name,
// that entry's text included, can be chosen.
void ProductionPage::setModelList(const QStringList &names)
{
    QComboBox *box = m_controls.model;
    box->clear();
    box->addItem(tr("全部"));
    if (!names.contains(QStringLiteral("NG")))
        box->addItem(tr("NG"), QStringLiteral("NG"));
    for (const QString &name : names)
        box->addItem(name, name);
    auto *completer = new QCompleter(names, box);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    delete box->completer();
    box->setCompleter(completer);
}

void ProductionPage::showPeriod(const QDateTime &start, const QDateTime &end)
{
    m_pPeriod->showPeriod(start, end);
}

// A name typed into the box that no entry shows is that model.
std::optional<QString> ProductionPage::chosenModel() const
{
    const QComboBox *box = m_controls.model;
    const int index = box->currentIndex();
    if (index < 0 || box->itemText(index) != box->currentText())
        return box->currentText();
    const QVariant model = box->itemData(index);
    if (!model.isValid())
        return std::nullopt;
    return model.toString();
}

std::optional<QString> ProductionPage::chosenLine() const
{
    return m_pLines ? m_pLines->chosenLine() : std::nullopt;
}

bool ProductionPage::isQueryRunning() const
{
    return m_pJobThread->isRunning(m_nQueryStream);
}

void ProductionPage::query()
{
    if (!DataBaseSql::canRead(m_fileCheck()))
        return;
    const BusyClaim claim(m_bChecking);
    if (!claim.isClaimed() || isQueryRunning()) {
        emit promptRequested(QMessageBox::Information, tr("正在查询数据，请稍后"));
        return;
    }
    const QString problem = m_pPeriod->problem(
        tr("您选择的日期不合理，请您重新选择一下当前查询的日期，再查询"));
    if (!problem.isEmpty()) {
        emit promptRequested(QMessageBox::Information, problem);
        return;
    }
    startQuery(RecordSelection::production(m_pPeriod->period(), chosenModel()),
               m_pPeriod->shiftTitle());
}

void ProductionPage::showRecords(const RecordSelection &selection, const QString &shiftName,
                                 const std::optional<QString> &line)
{
    if (m_pLines)
        m_pLines->choose(line);
    showPeriod(selection.period().start(), selection.period().end());
    QComboBox *box = m_controls.model;
    const int model = selection.model() ? box->findData(*selection.model()) : 0;
    if (model >= 0)
        box->setCurrentIndex(model);
    else
        box->setEditText(*selection.model());
    startQuery(selection, shiftName);
}

ResultPages::Order ProductionPage::chosenOrder() const
{
    return m_controls.newestFirst->isChecked() ? ResultPages::Order::NewestFirst
                                               : ResultPages::Order::OldestFirst;
}

void ProductionPage::startQuery(const RecordSelection &selection, const QString &shiftName)
{
    m_Query = ProductionQuery{selection, chosenLine(), m_pPaging->pageSize(), chosenOrder()};
    m_QueryShift = shiftName;
    m_TitleShown = PageTitle::save(m_controls.title);
    PageTitle::show(m_controls.title, resultTitle(m_Query, shiftName), false);
    // A new query makes every page step, picture and live count still under
    // way stale.
    m_pPages->dropPending();
    m_pPictures->dropPending();
    m_pLive->startOver();
    m_pJobThread->dropStream(m_nJumpStream);
    // Lines shipped since are offered with the next query.
    if (m_pLines)
        m_pLines->fill();
    Job *job = m_pJobThread->run(
        JobSpec{tr("数据查询"), tr("正在查询数据"), true, m_nQueryStream},
        m_pSource->query(m_Query),
        [this](const ProductionAnswer &answer) { showAnswer(answer); },
        [this](const QString &reason) { onReadFailed(reason); });
    // A cancelled or failed query shows nothing: the result before it stays,
    // and a failure is told, never shown as an empty result.
    connect(job, &Job::ended, this, [this](Job::Outcome outcome) {
        if (outcome != Job::Outcome::Done)
            PageTitle::restore(m_controls.title, m_TitleShown);
    });
}

void ProductionPage::showAnswer(const ProductionAnswer &answer)
{
    const int count = qMax(0, answer.count);
    m_pPaging->startResult(count);
    fillHistoryTable(answer.rows, 1);
    // Paging and the export keep to the selection of the query shown,
    // whatever the boxes say now.
    m_QueryShown = m_Query;
    m_SelectionShown = m_Query.selection;
    m_ShiftShown = m_QueryShift;
    m_CountedShown = answer.selection;
    m_ResultShown = m_pSource->pages(m_QueryShown);
    m_ResultShown->setCounted(m_CountedShown, count, answer.slices);
    m_ResultShown->pageShown(0, answer.rows);
    m_controls.goToTime->setDateTime(m_SelectionShown.period().start());
    showHistoryTitle();
    m_controls.count->setText(QString::number(count));
    m_pLive->follow(m_SelectionShown, m_QueryShown.line);
    // The order was changed while the query ran.
    if (chosenOrder() != m_QueryShown.order)
        onOrderChosen();
}

// A result's title names the plant's line and the model it is narrowed to
// and its period: its bounds and, where a shift narrows it, that shift's
// hours on each of its days; then its count, once there, or that the period
// holds no record.
QString ProductionPage::resultTitle(const ProductionQuery &query, const QString &shiftName,
                                    std::optional<int> count)
{
    const RecordSelection &selection = query.selection;
    QString title = periodTitle(selection.period(), shiftName, count);
    if (selection.model())
        title = tr("型号:%1 ").arg(*selection.model()) + title;
    return query.line ? tr("产线:%1 ").arg(*query.line) + title : title;
}

QString ProductionPage::periodTitle(const Period &period, const QString &shiftName,
                                    std::optional<int> count)
{
    const QString start = period.startText();
    const QString end = period.endText();
    const QString shift = period.hours().caption(shiftName);
    if (count == 0)
        return periodTitle(period, shiftName) + QLatin1Char(' ') + tr("该时段没有记录");
    if (shift.isEmpty()) {
        return count ? tr("起始时间:%1 到 结束时间:%2 的历史记录 共%3条").arg(start, end).arg(*count)
                     : tr("起始时间:%1 到 结束时间:%2 的历史记录").arg(start, end);
    }
    return count ? tr("起始时间:%1 到 结束时间:%2 每天%3 的历史记录 共%4条")
                       .arg(start, end, shift)
                       .arg(*count)
                 : tr("起始时间:%1 到 结束时间:%2 每天%3 的历史记录").arg(start, end, shift);
}

// The title names the period of the query shown, the one its count belongs to.
void ProductionPage::showHistoryTitle()
{
    PageTitle::show(m_controls.title,
                    resultTitle(m_QueryShown, m_ShiftShown, m_pPaging->count()), true);
}

void ProductionPage::prepareHistoryView()
{
    QTableView *view = m_controls.view;
    view->setModel(m_pModel);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for the page's buttons; the arrows move between its rows.
    view->setTabKeyNavigation(false);
    // Thumbnails show at the size they are decoded at.
    view->setIconSize(ProductionRows::ThumbnailSize);
    view->verticalHeader()->setDefaultSectionSize(ProductionRows::ThumbnailSize.height() + 4);
    view->horizontalHeader()->setMaximumHeight(100);
    view->hideColumn(ProductionTableModel::Uid);
    // The channel shows beside the measures, before the thumbnail.
    QHeaderView *header = view->horizontalHeader();
    header->moveSection(header->visualIndex(ProductionTableModel::Channel),
                        header->visualIndex(ProductionTableModel::Thumbnail));
    // Over the plant the line follows the time, as in the order of the rows,
    // so that two lines' records of one time are told apart.
    if (m_pSource->hasLines())
        header->moveSection(header->visualIndex(ProductionTableModel::Line),
                            header->visualIndex(ProductionTableModel::Time) + 1);
    QVector<ColumnChooser::Column> columns;
    for (int column = 0; column < m_pModel->columnCount(); ++column) {
        if (column != ProductionTableModel::Uid)
            columns.append({column, ProductionTableModel::columnName(column)});
    }
    auto *chooser = new ColumnChooser(view, QStringLiteral("production"), columns, this);
    auto *fit = new ProductionColumns(view, m_pModel);
    connect(chooser, &ColumnChooser::columnsChosen, fit, &ProductionColumns::fit);
}

// The count label tells the rows on the page shown (the title tells the
// total), and each row's header its record's number in the whole result.
void ProductionPage::fillHistoryTable(const ProductionRows &rows, int firstNumber)
{
    m_pModel->setRows(rows, firstNumber);
    RowNumbers::fit(m_controls.view->verticalHeader(),
                    qMax(m_pPaging->count(), firstNumber + m_pModel->rowCount() - 1));
    // Each page opens at its first row.
    m_controls.view->scrollToTop();
    m_pPictures->pageShown(rows);
    m_controls.shown->setText(tr("共显示%1条记录").arg(m_pModel->rowCount()));
}

// A step after the database file was replaced queries the result shown
// again from the new file, so that no page mixes rows of two files.
void ProductionPage::turnPage(bool forward)
{
    switch (m_fileCheck()) {
    case DataBaseSql::FileState::Missing:
    case DataBaseSql::FileState::Unusable:
        return;
    case DataBaseSql::FileState::Replaced:
        queryShownAgain();
        return;
    case DataBaseSql::FileState::Same:
        m_pPaging->turn(forward);
        return;
    }
}

void ProductionPage::queryShownAgain()
{
    if (!isQueryRunning() && m_ResultShown)
        startQuery(m_SelectionShown, m_ShiftShown);
}

void ProductionPage::onOrderChosen()
{
    const bool newestFirst = chosenOrder() == ResultPages::Order::NewestFirst;
    m_pLive->setNewest(newestFirst ? LiveFollow::Newest::FirstPage : LiveFollow::Newest::LastPage);
    if (!m_ResultShown || isQueryRunning())
        return;
    m_QueryShown.order = chosenOrder();
    const SliceTable slices = m_ResultShown->slices();
    m_ResultShown = m_pSource->pages(m_QueryShown);
    m_ResultShown->setCounted(m_CountedShown, m_pPaging->count(), slices);
    m_pPaging->goToFirst();
}

// The position of the moment is counted by a job; the page holding it
// opens once it is known.
void ProductionPage::goToTime()
{
    if (!m_ResultShown)
        return;
    const DataBaseSql::FileState state = m_fileCheck();
    // The count and its slices are the replaced file's: as a step does, the
    // result is queried again from the new file.
    if (state == DataBaseSql::FileState::Replaced) {
        queryShownAgain();
        return;
    }
    if (!DataBaseSql::canRead(state))
        return;
    m_pLive->stop();
    m_pJobThread->run(JobSpec{tr("转到时间"), tr("正在查找该时间所在的页"), false, m_nJumpStream},
                      TimePosition(m_CountedShown, m_QueryShown.line, m_QueryShown.order,
                                   m_pPaging->count(), m_controls.goToTime->dateTime(),
                                   m_ResultShown->slices()),
                      [this](int position) { m_pPaging->goToPosition(position); },
                      [this](const QString &reason) { onReadFailed(reason); });
}

// Every page the paging bar asks for (first, last, a page number, a step)
// is of the result shown: once its file was replaced, that result is
// queried again from the new file instead of reading the new file's rows by
// the old count.
void ProductionPage::requestHistoryPage(int offset, int size)
{
    if (m_fileCheck() == DataBaseSql::FileState::Replaced) {
        queryShownAgain();
        return;
    }
    m_pPages->request(m_ResultShown->pageStatement(offset, size));
}

void ProductionPage::onPageDecoded(const QVariant &rows)
{
    const auto page = rows.value<ProductionRows>();
    fillHistoryTable(page, m_pPaging->offset() + 1);
    m_ResultShown->pageShown(m_pPaging->offset(), page);
    m_pPaging->pageShown();
}

void ProductionPage::onReadFailed(const QString &reason)
{
    emit promptRequested(QMessageBox::Warning, ReadFailure::warning(reason));
}

void ProductionPage::exportHistory()
{
    if (!DataBaseSql::canRead(m_fileCheck()))
        return;
    // The rows of a query still under way are not there yet: it is said,
    // never taken for an empty result.
    if (isQueryRunning()) {
        emit promptRequested(QMessageBox::Information, tr("记录正在读取，请读取完成后再导出"));
        return;
    }
    if (m_pModel->rowCount() == 0) {
        emit promptRequested(QMessageBox::Warning, tr("没有数据，请重新查询"));
        return;
    }
    // The records the result shown counted are exported, whatever the boxes
    // say now and whatever the station has written since.
    m_pExport->start(RecordExport::Production, QStringLiteral("History_%1.csv"),
                     m_controls.title->text(), m_CountedShown, m_QueryShown.line,
                     m_pPaging->count());
}
