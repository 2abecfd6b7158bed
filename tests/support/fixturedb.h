#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

// A detection database `wheelhubwf.db` for a test, created by
// DetectDataDB::openDataBase() so that it holds the viewer's own schema, and
// optionally a model list `pattern/modelTemplate.db` beside it.
//
// Rows go in through a private connection with prepared statements; every
// value is a QVariant, so a test can store NULL (QVariant(), and also a null
// QString or QByteArray) or text where a number belongs.
//
// Where the files live:
// - FixtureDb() makes them in a temporary folder of its own.
// - FixtureDb(folder) makes them in `folder`, replacing files left there, and
//   removes them again when it goes. The window reads its databases from
//   QCoreApplication::applicationDirPath(), and every test executable is
//   built into a folder of its own, so a window test writes
//   `FixtureDb db(QCoreApplication::applicationDirPath());` before it creates
//   the window; rows added later are seen by the running window.
class FixtureDb
{
public:
    // One row of `wftable`; fields not set keep these plausible values.
    struct Record
    {
        Record(const QVariant &time = QVariant(), const QVariant &model = QStringLiteral("A"))
            : time(time)
            , model(model)
        {
        }

        QVariant time;
        QVariant model;
        QVariant correlate = 0.95;
        QVariant detecttime = 1.25;
        QVariant diameter = 432;
        QVariant hight = 215;
        QVariant channel = 1;
        QVariant pic;
    };

    FixtureDb();
    explicit FixtureDb(const QString &folder);
    ~FixtureDb();

    FixtureDb(const FixtureDb &) = delete;
    FixtureDb &operator=(const FixtureDb &) = delete;

    bool isValid() const;
    QString folder() const;
    QString path() const;        // wheelhubwf.db
    QString modelPath() const;   // pattern/modelTemplate.db
    QSqlDatabase database() const;

    // Each returns the new row's uid, or -1 (with a warning) on failure.
    qint64 addRecord(const Record &record);
    qint64 addLog(const QVariant &logClass, const QVariant &message, const QVariant &time);
    qint64 addShift(const QVariant &name, const QVariant &start, const QVariant &end,
                    const QVariant &startType = 0, const QVariant &endType = 0);

    // Runs `work` inside one transaction, which makes thousands of add...()
    // calls fast; false when the transaction could not be committed.
    bool transaction(const std::function<void()> &work);
    // Adds `count` records made by `make(index)` in one transaction.
    bool addRecords(int count, const std::function<Record(int index)> &make);

    // Writes pattern/modelTemplate.db with a `modelTable` holding `names` in
    // this order; a null QVariant is stored as NULL.
    bool writeModels(const QVariantList &names);

    // An image of `size` filled with `color`, encoded as `format` ("JPG", "PNG").
    static QByteArray image(const QSize &size, const QColor &color = Qt::darkCyan,
                            const char *format = "JPG");
    // The `index`th record of today from 08:00, one a second, with values as
    // long as the station writes them and a picture.
    static Record longRecord(int index);

private:
    void create();
    void removeFiles() const;

    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_folder;
    QString m_connection;
    QSqlQuery m_recordInsert;
    QSqlQuery m_logInsert;
    QSqlQuery m_shiftInsert;
};
