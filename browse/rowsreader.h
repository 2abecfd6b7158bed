#pragma once

#include <QMetaType>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class DataBaseSql;

// Runs the statements of one reader (see LatestRows) one after another on
// the thread it lives on. That thread keeps its connection open between
// statements, so a statement costs neither a new thread nor a new
// connection with its schema parse and cold page cache.
//
// Each statement comes with a stop flag: set before the statement runs, the
// statement is skipped; set while it runs, a wait for a lock ends at once and
// the statement is cut short. Every statement gets exactly one answer.
class RowsReader : public QObject
{
    Q_OBJECT
public:
    using Decoder = std::function<QVariant(QSqlQuery &rows)>;
    using StopFlag = std::shared_ptr<std::atomic_bool>;

    struct Answer
    {
        int serial = 0;
        // A copy of the rows that any thread may read; inactive, with its
        // error, when the statement failed.
        QSqlQuery rows;
        // What the decoder made of the rows of a statement that did not fail.
        QVariant decoded;
        // Stopped on purpose (skipped, cancelled, the thread asked to end):
        // whatever the rows say then is no failure to tell.
        bool stopped = false;
    };

    // With a decoder the rows are also decoded on the reader's thread, so
    // that no decoding falls on the receiving thread.
    RowsReader(DataBaseSql *db, Decoder decode);

    // Runs `statement` on the calling thread, the reader's own, unless `stop`
    // is set; answers with answered().
    void read(int serial, const QString &statement, const StopFlag &stop);

signals:
    void answered(const RowsReader::Answer &answer);

private:
    Answer run(int serial, const QString &statement, const StopFlag &stop) const;

    DataBaseSql *m_pDB = nullptr;
    Decoder m_Decode;
};

Q_DECLARE_METATYPE(RowsReader::Answer)
