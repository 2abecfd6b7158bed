/*
 * Builds a complete demo data set in one folder: a model list, a detection database and a
 * tolerance file, all derived from the same model catalogue. write() first clears the targets,
 * then runs one step per file and stops at the first that fails. The steps take their rows from
 * the generators and bind them to prepared statements. A failing step leaves its message in
 * m_error and returns false, which passes up through the callers to write(), so errorString() is
 * worth reading only after write() has returned false.
 */
#include "tools/demodb/demodatawriter.h"

#include "db/detectdatadb.h"
#include "quality/tolerancetable.h"
#include "tools/demodb/loggenerator.h"
#include "tools/demodb/productiongenerator.h"
#include "tools/demodb/wheelpictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace {

const QString Driver = QStringLiteral("QSQLITE");
// The model list gets a named connection so that it does not take the place of the application's
// default one; writeModelList removes it under the same name.
const QString ModelConnection = QStringLiteral("rimscan-demo-models");

// The second seed keeps the log independent of the number of records.
constexpr quint32 LogSeedOffset = 1;

struct DemoShift
{
    QString name;
    QString start;
    QString end;
    int startType;
    int endType;   // 1: the shift ends on the day after it starts
};

// Builds an INSERT with one positional placeholder per column: for three columns "?,?,?," loses
// its last comma and becomes "?,?,?". Callers must bind values by index in the order of the list.
// Table and column names go into the text as they stand.
QString insertStatement(const QString &table, const QStringList &columns)
{
    const QString places = QStringLiteral("?,").repeated(columns.size()).chopped(1);
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(table, columns.join(QLatin1Char(',')), places);
}

} // namespace

DemoDataWriter::DemoDataWriter(const DemoOptions &options)
    : m_options(options)
    , m_models(DemoModel::catalogue())
{
}

QString DemoDataWriter::errorString() const
{
    return m_error;
}

QString DemoDataWriter::detectionPath() const
{
    return QDir(m_options.folder).filePath(QStringLiteral("wheelhubwf.db"));
}

QString DemoDataWriter::modelPath() const
{
    return QDir(m_options.folder).filePath(QStringLiteral("pattern/modelTemplate.db"));
}

QString DemoDataWriter::tolerancePath() const
{
    return QDir(m_options.folder).filePath(QLatin1String(ToleranceTable::FileName));
}

bool DemoDataWriter::write()
{
    // This failure returns before the clean-up below, because the files it may have found belong
    // to an earlier run and must survive a refusal.
    if (!prepareFolder())
        return false;
    if (writeModelList() && writeDetections() && writeTolerances())
        return true;
    // Half-written files would block the next run without --force.
    for (const QString &path : {detectionPath(), modelPath(), tolerancePath()})
        QFile::remove(path);
    return false;
}

// Every model's tolerances around its nominal measures; the match score and
// the inspection time are the same for all.
bool DemoDataWriter::writeTolerances()
{
    ToleranceTable table;
    for (const DemoModel &model : qAsConst(m_models)) {
        const auto add = [&](QualityMeasure::Kind measure, const Tolerance &tolerance) {
            table.set({model.name, QualityMeasure(measure), tolerance, std::nullopt});
        };
        // The arguments are the nominal value, the lower limit and the upper limit. A diameter of
        // 381.0 is accepted from 379.5 to 382.5, and a height of 185.0 from 183.8 to 186.2.
        add(QualityMeasure::Diameter, Tolerance(model.diameter, model.diameter - 1.5,
                                                model.diameter + 1.5));
        add(QualityMeasure::Height, Tolerance(model.height, model.height - 1.2, model.height + 1.2));
        add(QualityMeasure::MatchScore, Tolerance(95, 80, 100));
        add(QualityMeasure::InspectionTime, Tolerance(1.5, 0.5, 3));
    }
    QString problem;
    if (table.write(tolerancePath(), problem))
        return true;
    // The table reports its problem as plain text, not as a QSqlError, so it is stored directly
    // instead of through fail().
    m_error = problem;
    return false;
}

bool DemoDataWriter::prepareFolder()
{
    // Creating the model list's subfolder also creates the output folder above it; mkpath succeeds
    // when the folders already exist.
    if (!QDir().mkpath(QFileInfo(modelPath()).path())) {
        m_error = QStringLiteral("cannot create the folder %1").arg(QFileInfo(modelPath()).path());
        return false;
    }
    for (const QString &path : {detectionPath(), modelPath(), tolerancePath()}) {
        if (!QFileInfo::exists(path))
            continue;
        // Without force the loop returns at the first file it finds, and by then it has removed
        // nothing.
        if (!m_options.force) {
            m_error = QStringLiteral("%1 already exists; use --force to replace it").arg(path);
            return false;
        }
        if (!QFile::remove(path)) {
            m_error = QStringLiteral("cannot remove %1").arg(path);
            return false;
        }
    }
    return true;
}

bool DemoDataWriter::writeModelList()
{
    // The result lives outside the inner block because the connection can be removed only once no
    // QSqlDatabase or query uses it. The block ends the life of db, and the copy and the query in
    // fillModelList are gone when that call returns.
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, ModelConnection);
        db.setDatabaseName(modelPath());
        written = db.open() ? fillModelList(db)
                            : fail(QStringLiteral("cannot open %1").arg(modelPath()), db.lastError());
    }
    QSqlDatabase::removeDatabase(ModelConnection);
    return written;
}

bool DemoDataWriter::fillModelList(QSqlDatabase db)
{
    QSqlQuery query(db);
    const QString create = DataBaseSql::createTableSql(
        QStringLiteral("modelTable"), QStringLiteral("uid"),
        QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"),
        {{QStringLiteral("model"), QStringLiteral("VARCHAR(32)")}});
    if (!query.exec(create)
        || !query.prepare(insertStatement(QStringLiteral("modelTable"), {QStringLiteral("model")})))
        return fail(QStringLiteral("cannot create %1").arg(modelPath()), query.lastError());
    // The reject name goes in first and so gets uid 1 in the new table; the catalogue follows in
    // its own order, with W15-4H100 as uid 2.
    QStringList names{DemoModel::rejectName()};
    for (const DemoModel &model : qAsConst(m_models))
        names << model.name;
    for (const QString &name : qAsConst(names)) {
        // The statement is prepared once and run again for each name with only the bound value
        // replaced.
        query.bindValue(0, name);
        if (!query.exec())
            return fail(QStringLiteral("cannot write %1").arg(modelPath()), query.lastError());
    }
    return true;
}

bool DemoDataWriter::writeDetections()
{
    DetectDataDB detections(detectionPath(), Driver);
    if (!detections.openDataBase())
        return fail(QStringLiteral("cannot open %1").arg(detectionPath()),
                    detections.database().lastError());
    QSqlDatabase db = detections.database();
    // Nobody else uses the new file yet, so this connection neither syncs nor
    // keeps a journal; neither setting stays with the file.
    db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    // Both settings must be made before the transaction starts, since SQLite does not change them
    // inside one.
    db.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    if (!db.transaction())
        return fail(QStringLiteral("cannot start writing"), db.lastError());
    const bool written = writeShifts(detections) && writeProduction(db) && writeLogs(db);
    if (!written) {
        db.rollback();
        return false;
    }
    // fail() returns false, so a failed commit makes the whole expression false and records the
    // reason.
    return db.commit() || fail(QStringLiteral("cannot commit"), db.lastError());
}

bool DemoDataWriter::writeShifts(DetectDataDB &detections)
{
    // The two shifts cover the day without a gap. The night shift ends at 08:00, earlier on the
    // clock than its start at 20:00, so its endType is 1.
    const QVector<DemoShift> shifts{
        {QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00"), 0, 0},
        {QStringLiteral("夜班"), QStringLiteral("20:00:00"), QStringLiteral("08:00:00"), 0, 1}};
    for (const DemoShift &shift : shifts) {
        const bool inserted = detections.insertData(
            QStringLiteral("wftimetable_2"),
            {{QStringLiteral("type"), shift.name},
             {QStringLiteral("starttime"), shift.start},
             {QStringLiteral("endtime"), shift.end},
             {QStringLiteral("startType"), shift.startType},
             {QStringLiteral("EndType"), shift.endType}});
        if (!inserted)
            return fail(QStringLiteral("cannot write the shifts"),
                        detections.database().lastError());
    }
    return true;
}

bool DemoDataWriter::writeProduction(QSqlDatabase db)
{
    // Stays empty when images are switched off, so no pictures are prepared. Pictures and
    // generator get the same model list, which lets a record's modelIndex select the picture
    // below.
    std::optional<WheelPictures> pictures;
    if (m_options.images)
        pictures.emplace(m_models, ProductionGenerator::Channels, m_options.cameraPictures);
    QSqlQuery insert(db);
    const QStringList columns{QStringLiteral("time"),     QStringLiteral("model"),
                              QStringLiteral("correlate"), QStringLiteral("detecttime"),
                              QStringLiteral("diameter"),  QStringLiteral("hight"),
                              QStringLiteral("channel"),   QStringLiteral("pic")};
    if (!insert.prepare(insertStatement(QStringLiteral("wftable"), columns)))
        return fail(QStringLiteral("cannot prepare the production records"), insert.lastError());

    ProductionGenerator production(m_models, firstTime(), m_options.end, m_options.records,
                                   m_options.seed);
    for (int i = 0; i < m_options.records; ++i) {
        const ProductionRecord record = production.next();
        // The indexes follow the order of columns above; moving a column means renumbering these
        // calls.
        insert.bindValue(0, record.time);
        insert.bindValue(1, record.model);
        insert.bindValue(2, record.correlate);
        insert.bindValue(3, record.detectTime);
        insert.bindValue(4, record.diameter);
        insert.bindValue(5, record.height);
        insert.bindValue(6, record.channel);
        // A null QVariant is stored as SQL NULL, which is how a record without a picture is
        // written.
        insert.bindValue(7, pictures ? QVariant(pictures->picture(record.modelIndex, record.channel,
                                                                  record.rejected))
                                     : QVariant());
        if (!insert.exec())
            return fail(QStringLiteral("cannot write the production records"), insert.lastError());
    }
    return true;
}

bool DemoDataWriter::writeLogs(QSqlDatabase db)
{
    QSqlQuery insert(db);
    const QStringList columns{QStringLiteral("class"), QStringLiteral("message"),
                              QStringLiteral("time")};
    if (!insert.prepare(insertStatement(QStringLiteral("warningtable"), columns)))
        return fail(QStringLiteral("cannot prepare the log records"), insert.lastError());

    // The log covers the same span as the production records. With seed 1 it is generated from
    // seed 2; the sum is unsigned, so the largest seed wraps round to 0.
    LogGenerator log(m_models, firstTime(), m_options.end, m_options.logs,
                     m_options.seed + LogSeedOffset);
    for (int i = 0; i < m_options.logs; ++i) {
        const LogRecord record = log.next();
        insert.bindValue(0, record.logClass);
        insert.bindValue(1, record.message);
        insert.bindValue(2, record.time);
        if (!insert.exec())
            return fail(QStringLiteral("cannot write the log records"), insert.lastError());
    }
    return true;
}

// Midnight at the start of the first of the days the data covers.
QDateTime DemoDataWriter::firstTime() const
{
    // The last day counts as one of the days, hence the 1: with 7 days and an end on the 10th, the
    // data starts on the 4th, and with 1 day it starts on the end's own date.
    return QDateTime(m_options.end.date().addDays(1 - m_options.days), QTime(0, 0));
}

// Records the message and returns false, so that a caller can report and leave in one return
// statement. The database's text is appended only when there is an actual error.
bool DemoDataWriter::fail(const QString &what, const QSqlError &error)
{
    m_error = error.isValid() ? QStringLiteral("%1: %2").arg(what, error.text()) : what;
    return false;
}
