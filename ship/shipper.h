#pragma once

#include "ship/lineshipper.h"
#include "ship/shipsettings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

#include <memory>
#include <vector>

// Ships every line of the settings into the plant database: a chunk of each
// line in turn until all are up to date. Once, or following the lines (a
// look every poll interval), backing off while the plant cannot be reached
// and reconnecting.
class Shipper : public QObject
{
    Q_OBJECT
public:
    explicit Shipper(const ShipSettings &settings, QObject *parent = nullptr);
    ~Shipper() override;

    // Ships what the lines hold and returns the exit code: 0 when every line
    // is in the plant, 1 when the plant or a line failed (said on stderr).
    int shipOnce();
    // Starts following; emits finished() only on a failure no retry mends
    // (a schema newer than this program).
    void follow();

signals:
    void finished(int exitCode);

private:
    enum class Pass { Shipped, UpToDate, Failed };

    bool connectPlant();
    void disconnectPlant();
    // One chunk of every line; lines that fail are said and skipped.
    Pass pass(bool &lineFailed);
    void step();
    void backOff();
    // Bounds the plant to its days kept, at most once an hour; false when it failed.
    bool applyKeepDays();

    ShipSettings m_settings;
    QSqlDatabase m_plant;
    std::vector<std::unique_ptr<LineShipper>> m_lines;
    QTimer m_timer;
    QElapsedTimer m_sinceRetention;
    int m_backOffMs;
    bool m_fatal = false;
    QString m_error;
};
