#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Where the plant's PostgreSQL database is: `postgresql://user@host:port/dbname`.
// The address never carries a password: the driver (libpq) reads it from
// ~/.pgpass or from the file PGPASSFILE names, so it is written nowhere else.
class PlantAddress
{
    Q_DECLARE_TR_FUNCTIONS(PlantAddress)

public:
    static constexpr int DefaultPort = 5432;

    // Parses `text`; an invalid address (see error()) when it is not of the
    // form above or carries a password.
    static PlantAddress parse(const QString &text);
    // Whether `text` names a plant at all (its scheme), valid or not.
    static bool isPlantForm(const QString &text);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString user() const { return m_user; }
    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString databaseName() const { return m_database; }
    // The address as given, for messages.
    QString text() const;

    // Adds a QPSQL connection named `connectionName` to this address (not
    // opened), waiting at most a few seconds for the server.
    QSqlDatabase addConnection(const QString &connectionName) const;
    // What a failed open or statement means for whoever runs the program,
    // naming what to do.
    QString describe(const QSqlError &error) const;

private:
    QString m_user;
    QString m_host;
    int m_port = DefaultPort;
    QString m_database;
    QString m_error;
};
