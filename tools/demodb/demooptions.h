#pragma once

#include <QDateTime>
#include <QString>

// What one run of the demo database tool writes.
struct DemoOptions
{
    QString folder;              // receives wheelhubwf.db and pattern/modelTemplate.db
    int records = 20000;         // production records
    int days = 7;                // calendar days the records are spread over
    int logs = 2000;             // log records of the three kinds together
    bool images = true;          // a JPEG per production record, or NULL
    bool cameraPictures = false; // the JPEGs 1024 x 768 grey of about 44 KB, as a camera's
    bool force = false;          // replace existing databases
    quint32 seed = 1;            // same seed, same data
    QDateTime end;               // time of the newest record
};
