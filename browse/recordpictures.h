#pragma once

#include "db/databasesql.h"

#include <QObject>

#include <optional>

class LatestRows;
class JobThread;
class PagingBar;
class ProductionRows;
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
    // `pages` reads the table's pages, which `paging` steps through;
    // `fileCheck` is made before the view opens.
    RecordPictures(QTableView *table, QLabel *box, const PagingBar *paging, LatestRows *pages,
                   JobThread *thread, DataBaseSql::FileCheck fileCheck, QObject *parent);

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
    void showInBox(const QImage &picture, std::optional<qint64> uid);
    void showInView(int row);
    void step(bool forward);
    bool hasPageBefore() const;
    bool hasPageAfter() const;
    void enableViewSteps(int row);
    QString caption(int row) const;
    qint64 uidAt(int row) const;
    int rowCount() const;

    QTableView *m_pTable;
    QLabel *m_pBox;
    const PagingBar *m_pPaging;
    LatestRows *m_pPages;
    DataBaseSql::FileCheck m_fileCheck;
    LatestRows *m_pBoxPictures = nullptr;
    LatestRows *m_pViewPictures = nullptr;
    RecordImageView *m_pView = nullptr;
    // The record whose picture the box shows, or is being read for.
    std::optional<qint64> m_boxUid;
    Landing m_landing = Landing::FirstRow;
};
