#pragma once

#include "browse/livesource.h"
#include "db/recordselection.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class JobThread;
class PagingBar;
class QCheckBox;

// Follows the line live for a page: while the page's "实时" box is ticked and
// the period of the result shown ends today (or its end follows the clock),
// it looks once a second whether
// the station has written rows since the last look; when it has, the page
// counts its result again, and the paging takes the new count. The page the
// operator looks at stays where it is unless it is the newest one, which is
// read again with the new rows (oldest first, while it has room for them).
//
// A look is a job on the page's job thread, which keeps its connection
// between looks; its source (LiveSource: a line's file or the plant) finds
// whether rows were added and, where the page wants to hear of some new
// rows (alarms), the newest of them since the last look, their number and
// the oldest one's time. No look starts while a job of the page or a job
// the operator waits for runs, nor while the look or count before it is
// still under way.
//
// A look or count that cannot read the database ends following.
class LiveFollow : public QObject
{
    Q_OBJECT
public:
    // Where a page's newest rows are: on its last page (oldest first) or on
    // its first (newest first).
    enum class Newest { LastPage, FirstPage };

    // Looks and counts run on `thread`, the page's job thread.
    LiveFollow(QCheckBox *box, PagingBar *paging, Newest newest, JobThread *thread,
               QObject *parent);

    // Where the page's newest rows are from now on.
    void setNewest(Newest newest);
    // `busy` tells whether a job of the page runs (a page step, a picture).
    void setPageBusy(std::function<bool()> busy);
    // Whether the end of the page's period is the moment of each refresh,
    // not a bound the operator set: looks then go on past midnight, as the
    // refresh moves the end to now.
    void setEndFollowsClock(bool follows);
    // New rows of the followed table that also pass `selection`'s tests
    // besides its period are told by noticed(): the newest one's `column`,
    // how many there are and the time of the oldest.
    void noticeRows(const RecordSelection &selection, const QString &column);

    bool isOn() const;
    // The result now shown, the records of `selection` of the plant's `line`
    // (none: of every line, or of a line's file): following starts over
    // from it.
    void follow(const RecordSelection &selection,
                const std::optional<QString> &line = std::nullopt);
    // A new query of the page is under way: a look or count still running
    // belongs to the result before it and is dropped, and the next look
    // starts from the page count again.
    void startOver();
    // Counts the records of `selection` of the line followed in a job;
    // counted() tells the count.
    void recount(const RecordSelection &selection);
    // The result shown holds `count` records now: the paging takes the
    // count, and the newest page is read again if it was the page shown.
    void showCount(int count);

    // Whether the page at `offset` is the newest of `count` records.
    bool isNewestPage(int offset, int count, int size) const;
    // The page to read again once the newest page at `offset` of `count`
    // records has grown; none when it stays as it is.
    std::optional<int> pageToReread(int offset, int count, int size) const;

public slots:
    // Unticks the box: following ends.
    void stop();

signals:
    // The table holds rows it did not at the last look (at the first look
    // since following started, always): the page counts its result again.
    void rowsAdded();
    // The answer to recount(): `selection`'s records number `count`. Over
    // the plant `selection` keeps to the keys shipped when it was counted.
    void counted(int count, const RecordSelection &selection);
    void noticed(const QString &text, int count, const QString &firstTime);
    // A look or count could not read the database; following has ended.
    void failed(const QString &reason);

private:
    void onToggled(bool on);
    void look();
    void takeLook(const LiveSource::Look &look);
    bool mayShowNewRows() const;
    bool isBusy() const;
    void fail(const QString &reason);

    QCheckBox *m_pBox = nullptr;
    PagingBar *m_pPaging = nullptr;
    Newest m_newest;
    JobThread *m_pThread = nullptr;
    std::unique_ptr<const LiveSource> m_pSource;
    // Looks and counts of a result no longer followed are stale.
    int m_nStream = 0;
    QTimer m_timer;
    std::function<bool()> m_pageBusy;
    bool m_bEndFollowsClock = false;
    // The selection and line of the result followed; none while none is shown.
    std::optional<RecordSelection> m_selection;
    std::optional<QString> m_line;
    std::optional<RecordSelection> m_notice;
    QString m_strNoticeColumn;
    // Where the last look left off; invalid before the first.
    QVariant m_lastMark;
};
