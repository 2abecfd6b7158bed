#pragma once

#include "tools/demodb/demomodel.h"
#include "tools/demodb/demooptions.h"

#include <QSqlDatabase>

class DetectDataDB;
class QSqlError;

// Writes a detection database `wheelhubwf.db`, a model list
// `pattern/modelTemplate.db` and the quality page's tolerance file for the
// demo line into a folder.
//
// The detection database gets its tables from DetectDataDB, exactly as the
// viewer creates them. The rows go in through one transaction and prepared
// statements, with the file's syncing and journal switched off for this
// connection only: the file is new and nobody else reads it yet.
class DemoDataWriter
{
public:
    explicit DemoDataWriter(const DemoOptions &options);

    bool write();
    QString errorString() const;

    QString detectionPath() const;
    QString modelPath() const;
    QString tolerancePath() const;

private:
    bool prepareFolder();
    bool writeModelList();
    bool fillModelList(QSqlDatabase db);
    bool writeDetections();
    bool writeShifts(DetectDataDB &detections);
    bool writeProduction(QSqlDatabase db);
    bool writeLogs(QSqlDatabase db);
    bool writeTolerances();
    QDateTime firstTime() const;
    bool fail(const QString &what, const QSqlError &error);

    DemoOptions m_options;
    QVector<DemoModel> m_models;
    QString m_error;
};
