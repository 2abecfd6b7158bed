#pragma once

#include "db/plantaddress.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

class QSettings;

// The shipper's settings file (INI):
//
//   [plant]
//   database=postgresql://user@host:port/dbname
//   shipPictures=ng          ; none, ng (the NG records' pictures) or all
//   plantKeepDays=0          ; days the plant keeps; 0 keeps every day
//   pollMs=500               ; how often a following shipper looks
//   [lines]
//   A=/srv/line-a/wheelhubwf.db
//
// The password is never a setting: the driver reads it from ~/.pgpass.
class ShipSettings
{
    Q_DECLARE_TR_FUNCTIONS(ShipSettings)

public:
    enum class Pictures { None, Ng, All };

    struct Line
    {
        QString name;
        QString path;
    };

    // Reads `path`; an invalid value (see error()) when the file is missing
    // or a setting is out of its range, naming which.
    static ShipSettings load(const QString &path);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    PlantAddress plant() const { return m_plant; }
    Pictures pictures() const { return m_pictures; }
    int keepDays() const { return m_keepDays; }
    int pollMs() const { return m_pollMs; }
    QVector<Line> lines() const { return m_lines; }

private:
    void readPlant(const QSettings &file);
    void readLines(QSettings &file);
    int readNumber(const QSettings &file, const QString &key, int fallback, int lowest, int highest);

    PlantAddress m_plant;
    Pictures m_pictures = Pictures::Ng;
    int m_keepDays = 0;
    int m_pollMs = 500;
    QVector<Line> m_lines;
    QString m_error;
};
