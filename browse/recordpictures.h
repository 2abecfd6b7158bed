#pragma once

#include "browse/productionrows.h"
#include "db/boundstatement.h"
#include "db/databasesql.h"

#include <QObject>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>

class LatestRows;
class JobThread;
class PagingBar;
class QImage;
class QLabel;
class QModelIndex;
class QTableView;
class RecordImageView;

// The pictures of the production table's current row: the box beside the
// table follows that row (chosen by mouse or keys, and marked), and the
// image view opens on it (double-click, Enter or Space). The view's
// Previous and Next move the current row in the table's order, across
// pages: at a page's edge they ask for the page next to it and go on from
// its first row, or back from its last.
//
// Pictures are read and decoded by jobs on the page's thread, the newest
// request's answer alone shown.
class RecordPictures : public QObject
{
    Q_OBJECT
public:
    // The statement that reads the picture of a row of the page shown.
    using PictureStatement = std::function<BoundStatement(const ProductionRows::Row &row)>;

    // `pages` reads the table's pages, which `paging` steps through;
    // `fileCheck` is made before the view opens.
    RecordPictures(QTableView *table, QLabel *box, const PagingBar *paging, LatestRows *pages,
                   JobThread *thread, DataBaseSql::FileCheck fileCheck,
                   PictureStatement pictureOf, QObject *parent);

    // The table shows `rows`, a new page: its first row becomes current, or
    // its last after a step back from the first row of the page after it.
    void pageShown(const ProductionRows &rows);
    // A new result is on its way: the pictures still being read are stale.
    void dropPending();
    // Whether a picture is being read.
    bool isReading() const;
    // Opens the image view on the current row, unless the file cannot be read.
    void openView();

signals:
    // The view stepped over the edge of the page shown.
    void pageStepRequested(bool forward);
    // A picture could not be read; `reason` is for the operator.
    void failed(const QString &reason);

private:
    enum class Landing { FirstRow, LastRow };

    void setUpReaders(JobThread *thread);
    void addKeys();
    void onCurrentRowChanged(const QModelIndex &current);
    void makeCurrent(int row);
    // `record`: the values of the picture's statement.
    void showInBox(const QImage &picture, std::optional<QVariantList> record);
    void showInView(int row);
    void step(bool forward);
    bool hasPageBefore() const;
    bool hasPageAfter() const;
    void enableViewSteps(int row);
    QString caption(int row) const;
    BoundStatement pictureAt(int row) const;
    int rowCount() const;

    QTableView *m_pTable;
    QLabel *m_pBox;
    const PagingBar *m_pPaging;
    LatestRows *m_pPages;
    DataBaseSql::FileCheck m_fileCheck;
    PictureStatement m_pictureOf;
    // The rows of the page shown.
    QVector<ProductionRows::Row> m_rows;
    LatestRows *m_pBoxPictures = nullptr;
    LatestRows *m_pViewPictures = nullptr;
    RecordImageView *m_pView = nullptr;
    // The record whose picture the box shows, or is being read for.
    std::optional<QVariantList> m_boxRecord;
    Landing m_landing = Landing::FirstRow;
};
