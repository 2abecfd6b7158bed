#pragma once

#include "db/plantaddress.h"

#include <QCoreApplication>
#include <QString>

// Where a database of the settings is (`database=`, `models=`) and what is
// found there, looked at once at start-up: a file that is no database, a
// folder or a device is never opened, so that no job reads zeros from it,
// and a missing file is made only where that is allowed.
class DatabaseLocation
{
    Q_DECLARE_TR_FUNCTIONS(DatabaseLocation)

public:
    enum class State {
        Ready,        // a database file (or an empty file) that can be written
        ReadOnly,     // a database file that can only be read
        ToCreate,     // no file yet; it is made at start-up
        Missing,      // no file, and none is made
        Folder,       // a folder
        NotAFile,     // a device, a pipe or a socket
        Unreadable,   // a file that cannot be read
        NotDatabase,  // a file that holds no database
        Plant,        // the plant's database server, by its address
        BadAddress,   // an address of the plant's server that cannot be used
    };

    // `key`: the settings key that names the path; `named`: whether the
    // settings name it (else it is the default beside the executable);
    // `mayCreate`: whether a missing file may be made in an existing folder.
    // A path of the form postgresql://… is the plant's server, never a file.
    DatabaseLocation(const QString &key, const QString &path, bool named, bool mayCreate);

    QString key() const { return m_key; }
    QString path() const { return m_path; }
    bool isNamed() const { return m_bNamed; }
    State state() const { return m_state; }
    // The plant's address, where the state is Plant or BadAddress.
    const PlantAddress &plantAddress() const { return m_plant; }
    // Whether the database file is opened at all.
    bool mayOpen() const;
    // A folder, a device, a file that cannot be read or holds no database.
    bool isNoDatabase() const;
    // What is wrong with the path, naming the key and the path; empty when
    // nothing is, or when a default file is simply not there.
    QString problem() const;

private:
    State lookAtFile(bool mayCreate);
    State lookAtMissingFile(bool mayCreate) const;

    QString m_key;
    QString m_path;
    bool m_bNamed = false;
    State m_state = State::Missing;
    QString m_readError;
    PlantAddress m_plant;
};
