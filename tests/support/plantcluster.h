#pragma once

#include <QSqlDatabase>
#include <QString>

// The throwaway PostgreSQL cluster scripts/pgcluster.sh runs a test in
// (PLANT_CLUSTER names its folder): a database of the test's own for each
// case, the plant role's password file, and stopping and starting the server.
class PlantCluster
{
public:
    PlantCluster();
    ~PlantCluster();

    PlantCluster(const PlantCluster &) = delete;
    PlantCluster &operator=(const PlantCluster &) = delete;

    // False when the test does not run inside the cluster script.
    bool isValid() const { return !m_folder.isEmpty(); }
    int port() const { return m_port; }
    // The plant role's password file, for PGPASSFILE.
    QString passwordFile() const;
    // Makes a new empty database owned by the plant role and returns its
    // address, postgresql://plant@127.0.0.1:port/name.
    QString createDatabase();
    // A connection of the plant role to the database of `address`, opened.
    QSqlDatabase connect(const QString &address, const QString &connectionName) const;

    bool stopServer() const;
    bool startServer() const;

private:
    bool runScript(const QString &command) const;

    QString m_folder;
    QString m_script;
    int m_port = 0;
    int m_databases = 0;
};
