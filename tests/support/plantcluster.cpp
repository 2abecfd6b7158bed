/*
 * Connects a test to a running PostgreSQL server whose folder comes from the environment. The
 * constructor registers a superuser connection without opening it; createDatabase() opens it on
 * demand and closes it again, so it holds no session while the server is stopped. Tests pass the
 * address they get from there to connect().
 */
#include "plantcluster.h"

#include "db/plantaddress.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString SuperConnection = QStringLiteral("plant-cluster-super");

} // namespace

PlantCluster::PlantCluster()
    : m_folder(qEnvironmentVariable("PLANT_CLUSTER"))
    , m_script(qEnvironmentVariable("PLANT_CLUSTER_SCRIPT"))
{
    QFile port(m_folder + QStringLiteral("/port"));
    if (m_folder.isEmpty() || !port.open(QIODevice::ReadOnly)) {
        // isValid() tests for an empty folder, so a missing variable and an unreadable port file
        // both end as invalid, with no connection registered.
        m_folder.clear();
        return;
    }
    m_port = port.readAll().trimmed().toInt();
    qputenv("PGPASSFILE", QFile::encodeName(passwordFile()));
    // The superuser reaches the server through its private socket.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), SuperConnection);
    // libpq takes a host that begins with a slash as a socket directory, so the folder must be an
    // absolute path.
    db.setHostName(m_folder + QStringLiteral("/socket"));
    db.setPort(m_port);
    db.setUserName(QStringLiteral("postgres"));
    db.setDatabaseName(QStringLiteral("postgres"));
}

PlantCluster::~PlantCluster()
{
    QSqlDatabase::removeDatabase(SuperConnection);
}

QString PlantCluster::passwordFile() const
{
    return m_folder + QStringLiteral("/pgpass");
}

QString PlantCluster::createDatabase()
{
    const QString name = QStringLiteral("case_%1").arg(++m_databases);
    QSqlDatabase db = QSqlDatabase::database(SuperConnection);
    QSqlQuery query(db);
    // A failure is only logged and the address is returned all the same. The first call makes
    // case_1, the second case_2.
    if (!query.exec(QStringLiteral("CREATE DATABASE %1 OWNER plant").arg(name)))
        qWarning() << "could not create" << name << query.lastError().text();
    db.close();
    return QStringLiteral("postgresql://plant@127.0.0.1:%1/%2").arg(m_port).arg(name);
}

QSqlDatabase PlantCluster::connect(const QString &address, const QString &connectionName) const
{
    QSqlDatabase db = PlantAddress::parse(address).addConnection(connectionName);
    if (!db.open())
        qWarning() << "could not connect to" << address << db.lastError().text();
    return db;
}

bool PlantCluster::runScript(const QString &command) const
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral("bash"), {m_script, command, m_folder});
    // False also covers a script that could not start or ran past two minutes; QProcess kills the
    // latter when it is destroyed here.
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit
        && script.exitCode() == 0;
}

bool PlantCluster::stopServer() const
{
    return runScript(QStringLiteral("stop"));
}

bool PlantCluster::startServer() const
{
    return runScript(QStringLiteral("start"));
}
