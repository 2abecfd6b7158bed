#pragma once

#include "db/detectdatadb.h"
#include "tests/support/fixturedb.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// What an export test works on, made anew for each test function: a
// fixture database, the viewer's database object open on it, and a folder
// for the files the exports write.
class ExportCase
{
public:
    ExportCase();

    bool isValid() const;
    // A file of the exports' folder.
    QString target(const QString &name) const { return files.filePath(name); }

    FixtureDb fixture;
    // A test that opens the file through a database of its own resets it.
    std::unique_ptr<DetectDataDB> db;
    QTemporaryDir files;

private:
    bool m_bOpened = false;
};
