/*
 * Keeps a picture box and a picture window in step with the current row of a table. A change of
 * row ends in onCurrentRowChanged, which asks one reader for the box and, while the window is
 * visible, another for the window; the answers come back as signals. A step past the edge of a
 * page emits pageStepRequested and leaves the end to land on in m_landing, which pageShown uses up
 * when the new rows arrive.
 */
#include "browse/recordpictures.h"

#include "browse/latestrows.h"
#include "browse/pagingbar.h"
#include "browse/productionrows.h"
#include "browse/productiontablemodel.h"
#include "browse/recordimageview.h"
#include "browse/recordpicture.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableView>

#include <utility>

RecordPictures::RecordPictures(QTableView *table, QLabel *box, const PagingBar *paging,
                               LatestRows *pages, JobThread *thread,
                               DataBaseSql::FileCheck fileCheck, PictureStatement pictureOf,
                               QObject *parent)
    : QObject(parent)
    , m_pTable(table)
    , m_pBox(box)
    , m_pPaging(paging)
    , m_pPages(pages)
    , m_fileCheck(std::move(fileCheck))
    , m_pictureOf(std::move(pictureOf))
{
    setUpReaders(thread);
    addKeys();
    // The table must have its model by now: setting a model gives the view a new selection model,
    // and this connection would stay with the old one.
    connect(m_pTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RecordPictures::onCurrentRowChanged);
    // The page a step was waiting for will not come, so the next one opens at its first row.
    connect(m_pPages, &LatestRows::failed, this, [this] { m_landing = Landing::FirstRow; });
}

// The box's picture is decoded at its size, the view's whole (or scaled down
// when very large), each on the thread that reads it.
void RecordPictures::setUpReaders(JobThread *thread)
{
    m_pBoxPictures = new LatestRows(thread, tr("图片读取"), this,
                                    [](QSqlQuery &rows, const JobContext &) {
                                        return QVariant(ProductionRows::readPicture(rows));
                                    });
    connect(m_pBoxPictures, &LatestRows::decoded, this, [this](const QVariant &picture) {
        m_pBox->setPixmap(QPixmap::fromImage(picture.value<QImage>()));
    });
    connect(m_pBoxPictures, &LatestRows::failed, this, &RecordPictures::failed);
    // Has no decoder of its own: each request brings one, made for the size of the pane at that
    // moment.
    m_pViewPictures = new LatestRows(thread, tr("大图读取"), this);
    connect(m_pViewPictures, &LatestRows::decoded, this, [this](const QVariant &picture) {
        // m_pView is set by now, as only showInView requests these pictures and it runs after
        // openView has made the view.
        m_pView->showPicture(picture.value<RecordPicture>());
    });
    connect(m_pViewPictures, &LatestRows::failed, this, [this](const QString &reason) {
        m_pView->showFailure(reason);
    });
}

// Enter and Space open the view as a double-click does.
void RecordPictures::addKeys()
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        auto *shortcut = new QShortcut(QKeySequence(key), m_pTable);
        // The keys count only while the table itself has the focus, so Enter and Space keep their
        // meaning in other widgets.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, &RecordPictures::openView);
    }
    connect(m_pTable, &QTableView::doubleClicked, this, &RecordPictures::openView);
}

// The table's model must already hold the same rows: rowCount() asks the model, while pictureAt()
// reads m_rows.
void RecordPictures::pageShown(const ProductionRows &rows)
{
    m_pBoxPictures->dropPending();
    m_rows = rows.rows;
    // The first picture came with the rows. Noting its record before makeCurrent(0) lets
    // onCurrentRowChanged see that the box needs no second read. An empty page has no row 0 to ask
    // for, hence the nullopt.
    showInBox(rows.firstPicture, rows.rows.isEmpty() ? std::nullopt
                                                     : std::optional(pictureAt(0).values));
    const Landing landing = std::exchange(m_landing, Landing::FirstRow);
    // On a page of 50 rows LastRow gives row 49. On an empty page both choices are out of range,
    // which makeCurrent takes as no row.
    makeCurrent(landing == Landing::LastRow ? rowCount() - 1 : 0);
}

void RecordPictures::dropPending()
{
    m_pBoxPictures->dropPending();
    m_pViewPictures->dropPending();
    // A step still waiting for its page is forgotten with the old result.
    m_landing = Landing::FirstRow;
}

bool RecordPictures::isReading() const
{
    return m_pBoxPictures->isRunning() || m_pViewPictures->isRunning();
}

void RecordPictures::openView()
{
    if (!DataBaseSql::canRead(m_fileCheck()))
        return;
    if (!m_pView) {
        m_pView = new RecordImageView(m_pTable->window());
        connect(m_pView, &RecordImageView::stepRequested, this, &RecordPictures::step);
    }
    // A view already open keeps the size and place the user gave it. Showing it comes before
    // showInView, which measures the pane once it is laid out.
    if (!m_pView->isVisible()) {
        m_pView->fitToScreen();
        m_pView->show();
    }
    m_pView->activateWindow();
    showInView(m_pTable->currentIndex().row());
}

// The current row is marked, and its picture shown in the box and the view.
void RecordPictures::onCurrentRowChanged(const QModelIndex &current)
{
    const int row = current.row();
    // The view goes first because the returns below concern the box alone: on a new page's first
    // row the box is already filled, while the view still has to read.
    if (m_pView && m_pView->isVisible())
        showInView(row);
    if (row < 0) {
        showInBox(QImage(), std::nullopt);
        return;
    }
    const BoundStatement picture = pictureAt(row);
    if (m_boxRecord == picture.values)
        return;
    // Noted at the request, not at the answer, so the same record is not asked for twice while its
    // read is under way.
    m_boxRecord = picture.values;
    m_pBoxPictures->request(picture);
}

void RecordPictures::makeCurrent(int row)
{
    if (row < 0 || row >= rowCount()) {
        // Called by hand, since without a row there is no index to set and no signal to wait for.
        onCurrentRowChanged(QModelIndex());
        return;
    }
    const QModelIndex index = m_pTable->model()->index(row, ProductionTableModel::Time);
    // The change of row this makes comes back through onCurrentRowChanged, which fetches the
    // pictures.
    m_pTable->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_pTable->scrollTo(index);
}

void RecordPictures::showInBox(const QImage &picture, std::optional<QVariantList> record)
{
    m_boxRecord = std::move(record);
    m_pBox->setPixmap(QPixmap::fromImage(picture));
}

void RecordPictures::showInView(int row)
{
    if (row < 0 || row >= rowCount()) {
        // A picture still being read would otherwise replace the notice that there is no record.
        m_pViewPictures->dropPending();
        m_pView->showNoRecord();
        return;
    }
    m_pView->showRecord(caption(row));
    enableViewSteps(row);
    // Decoded at the size that covers the view's picture pane as it is now.
    const QSize pane = m_pView->paneSize();
    // The size is captured by value because the decoder runs on the job's thread, where no widget
    // may be touched. A query without rows gives empty bytes, which decode() reports as Missing.
    m_pViewPictures->request(pictureAt(row), [pane](QSqlQuery &rows, const JobContext &) {
        const QByteArray bytes = rows.first() ? rows.value(0).toByteArray() : QByteArray();
        return QVariant::fromValue(RecordPicture::decode(bytes, pane));
    });
}

// Inside the page the next row becomes current; at its edge the page next
// to it is asked for, unless one is already on its way.
void RecordPictures::step(bool forward)
{
    const int row = m_pTable->currentIndex().row() + (forward ? 1 : -1);
    if (row >= 0 && row < rowCount()) {
        makeCurrent(row);
        return;
    }
    if (m_pPages->isRunning() || !(forward ? hasPageAfter() : hasPageBefore()))
        return;
    // Set before the signal, because the receiver is expected to start the page read before emit
    // returns; the check after it relies on that.
    m_landing = forward ? Landing::FirstRow : Landing::LastRow;
    emit pageStepRequested(forward);
    // A step the page did not take leaves the next page to open as usual.
    if (!m_pPages->isRunning())
        m_landing = Landing::FirstRow;
}

bool RecordPictures::hasPageBefore() const
{
    return m_pPaging->offset() > 0;
}

bool RecordPictures::hasPageAfter() const
{
    // With offset 100, 50 rows and a count of 150 the sum is not below the count, so this is the
    // last page.
    return m_pPaging->offset() + rowCount() < m_pPaging->count();
}

void RecordPictures::enableViewSteps(int row)
{
    // On row 0 of a page at offset 50 Previous stays enabled, as the page before it can be asked
    // for.
    m_pView->enableSteps(row > 0 || hasPageBefore(), row < rowCount() - 1 || hasPageAfter());
}

QString RecordPictures::caption(int row) const
{
    const auto text = [this, row](int column) {
        return m_pTable->model()->index(row, column).data().toString();
    };
    using Column = ProductionTableModel::Column;
    // One arg() call fills all places at once, so a percent sign and digit inside a cell's text is
    // not taken for a place.
    return tr("%1  型号 %2  相似度 %3  直径 %4 mm  厚度 %5 mm  用时 %6 s")
        .arg(text(Column::Time), text(Column::Model), text(Column::Correlate),
             text(Column::Diameter), text(Column::Height), text(Column::DetectTime));
}

BoundStatement RecordPictures::pictureAt(int row) const
{
    // `row` must lie within m_rows, as at() does not accept an index outside it; callers check the
    // range first.
    return m_pictureOf(m_rows.at(row));
}

int RecordPictures::rowCount() const
{
    return m_pTable->model()->rowCount();
}
