/*
 * Drives the line shippers over one shared plant connection. shipOnce() repeats passes until one
 * ships nothing, while follow() hands the same work to a timer whose step() connects, makes one
 * pass and picks the next delay. Retention is considered only after a pass that shipped nothing.
 * m_error carries the latest plant-side failure from the helpers to the caller that logs it.
 */
#include "ship/shipper.h"

#include "db/plantschema.h"
#include "ship/plantretention.h"
#include "ship/shiplog.h"

#include <QDate>
#include <QSqlQuery>

namespace {

const QString PlantConnectionName = QStringLiteral("rimscan-ship-plant");
constexpr int FirstBackOffMs = 500;
constexpr int LongestBackOffMs = 60000;
// No statement of the shipper waits longer for the server.
constexpr int StatementTimeoutMs = 60000;
constexpr qint64 RetentionIntervalMs = 3600 * 1000;

} // namespace

Shipper::Shipper(const ShipSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_plant(settings.plant().addConnection(PlantConnectionName))
    , m_backOffMs(FirstBackOffMs)
{
    for (const ShipSettings::Line &line : settings.lines())
        m_lines.push_back(std::make_unique<LineShipper>(line, settings.pictures(), m_plant));
    // Single shot, because step() sets the next delay itself on each path but the fatal one, which
    // leaves the timer stopped.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Shipper::step);
}

Shipper::~Shipper()
{
    // The line shippers were given this connection, so they go first. Resetting m_plant then drops
    // this object's own handle, as removeDatabase() expects the connection to be out of use.
    m_lines.clear();
    m_plant.close();
    m_plant = QSqlDatabase();
    QSqlDatabase::removeDatabase(PlantConnectionName);
}

// A schema newer than this program is refused before anything is written.
bool Shipper::connectPlant()
{
    if (m_plant.isOpen())
        return true;
    if (!m_plant.open()) {
        m_error = m_settings.plant().describe(m_plant.lastError());
        return false;
    }
    QSqlQuery timeout(m_plant);
    timeout.exec(QStringLiteral("SET statement_timeout = %1").arg(StatementTimeoutMs));
    PlantSchema schema(m_plant);
    if (!schema.upgrade()) {
        // Only a stored version above this program's is fatal; after other upgrade failures step()
        // retries. Disconnecting matters for that retry: an open connection would make
        // connectPlant() return early and skip the schema check.
        m_fatal = schema.storedVersion() > PlantSchema::Version;
        m_error = schema.error();
        disconnectPlant();
        return false;
    }
    qCInfo(shipLog) << "connected to" << m_settings.plant().text();
    return true;
}

void Shipper::disconnectPlant()
{
    m_plant.close();
}

Shipper::Pass Shipper::pass(bool &lineFailed)
{
    Pass result = Pass::UpToDate;
    for (const std::unique_ptr<LineShipper> &line : m_lines) {
        switch (line->shipChunk()) {
        case LineShipper::Result::Shipped:
            qCInfo(shipLog) << "line" << line->name() << "shipped" << line->shippedRecords() << "records";
            // One shipped chunk is enough to ask for another pass; a later line that is up to date
            // or fails does not lower the result.
            result = Pass::Shipped;
            break;
        case LineShipper::Result::UpToDate:
            break;
        case LineShipper::Result::LineFailed:
            if (line->isNewError())
                qCWarning(shipLog).noquote() << tr("产线 %1：%2").arg(line->name(), line->error());
            lineFailed = true;
            break;
        case LineShipper::Result::PlantFailed:
            m_error = m_settings.plant().describe(QSqlError(QString(), line->error()));
            // A plant failure ends the pass for the remaining lines too, and closing makes the
            // next step() reconnect.
            disconnectPlant();
            return Pass::Failed;
        }
    }
    return result;
}

int Shipper::shipOnce()
{
    if (!connectPlant()) {
        qCWarning(shipLog).noquote() << m_error;
        return 1;
    }
    bool lineFailed = false;
    // Starts as Shipped so that the loop runs at least once. pass() only ever sets lineFailed, so
    // a failure in an early pass still reaches the exit code.
    Pass result = Pass::Shipped;
    while (result == Pass::Shipped)
        result = pass(lineFailed);
    const bool kept = result != Pass::Failed && applyKeepDays();
    if (!kept)
        qCWarning(shipLog).noquote() << m_error;
    return !kept || lineFailed ? 1 : 0;
}

void Shipper::follow()
{
    // The zero delay lets follow() return before the event loop runs the first step().
    m_timer.start(0);
}

void Shipper::step()
{
    if (!connectPlant()) {
        qCWarning(shipLog).noquote() << m_error;
        if (m_fatal)
            emit finished(1);
        else
            backOff();
        return;
    }
    bool lineFailed = false;
    const Pass result = pass(lineFailed);
    if (result == Pass::Failed) {
        qCWarning(shipLog).noquote() << m_error;
        backOff();
        return;
    }
    m_backOffMs = FirstBackOffMs;
    if (result == Pass::UpToDate && !applyKeepDays()) {
        qCWarning(shipLog).noquote() << m_error;
        disconnectPlant();
        backOff();
        return;
    }
    // Lines with more to ship go on at once; up-to-date ones are looked at again later.
    m_timer.start(result == Pass::Shipped ? 0 : m_settings.pollMs());
}

void Shipper::backOff()
{
    // Successive waits are 500, 1000, 2000 and so on to 32000 ms, then stay at 60000, where the
    // doubled 64000 is capped.
    m_timer.start(m_backOffMs);
    m_backOffMs = std::min(m_backOffMs * 2, LongestBackOffMs);
}

bool Shipper::applyKeepDays()
{
    // An invalid timer means no run has succeeded yet, so the first call goes through. The timer
    // starts only after a success, so a failed run is tried again without waiting out the hour.
    if (m_settings.keepDays() == 0
        || (m_sinceRetention.isValid() && m_sinceRetention.elapsed() < RetentionIntervalMs))
        return true;
    PlantRetention retention(m_plant, m_settings.keepDays());
    if (!retention.run(QDate::currentDate())) {
        m_error = retention.error();
        return false;
    }
    m_sinceRetention.start();
    qCInfo(shipLog) << "the plant keeps the days from" << QDate::currentDate().addDays(-m_settings.keepDays());
    return true;
}
