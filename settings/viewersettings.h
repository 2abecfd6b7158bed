#pragma once

#include "settings/databaselocation.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QSettings;

// The viewer's settings, `rimscan.ini`, read once, each key checked against
// its range.
//
// The file is the one in the folder the viewer is started from, or else the
// per-user one (QStandardPaths::AppConfigLocation). A value out of its range,
// negative or not a number is refused, never wrapped or clamped: the key
// counts as unset and problems() names it.
class ViewerSettings
{
    Q_DECLARE_TR_FUNCTIONS(ViewerSettings)

public:
    static constexpr char FileName[] = "rimscan.ini";
    // The ranges of the numeric keys; 0 turns their clean-up off.
    static constexpr qint64 MaxCleanupDays = 36500;
    static constexpr qint64 MaxLogKeep = 2147483647;
    static constexpr int MaxLanguageLength = 64;

    ViewerSettings();

    // The settings file in use: rimscan.ini in the working directory when
    // there is one, else the per-user one, which need not exist.
    static QString locate();
    QString fileName() const { return m_fileName; }
    bool fileExists() const { return m_bFileExists; }
    // Which settings file is in use, for the operator.
    QString fileNote() const;
    // What the operator should know about the settings: a file that could
    // not be read, each refused key, each database path that cannot be
    // used; one sentence each.
    QStringList problems() const { return m_problems; }

    // The interface language: "Chinese" without the key, empty (the
    // system's locale) with an empty value.
    QString language() const { return m_language; }
    // Days of production records kept and newest log records kept; 0 (that
    // clean-up off) when unset or refused.
    int cleanupDays() const { return m_nCleanupDays; }
    int logKeep() const { return m_nLogKeep; }

    // The detection database and the model list, as the settings name them
    // or beside the executable.
    const DatabaseLocation &database() const { return *m_database; }
    const DatabaseLocation &models() const { return *m_models; }
    // The viewer's own per-day roll-up file: beside the settings where that
    // folder can be written, else in the per-user data folder (made where
    // it is missing).
    QString rollupFile() const;
    // The quality page's tolerances and baselines, where the roll-up goes.
    QString toleranceFile() const;

    // Where --due-reports writes the shift reports (`reportFolder=`, relative
    // to the settings file's folder); empty when unset.
    QString reportFolder() const { return m_reportFolder; }

    // The folder of the last export; empty when unset.
    static QString exportFolder();
    // Keeps `folder` as the folder of the last export, in the settings file
    // in use.
    static void setExportFolder(const QString &folder);
    // The names of the columns hidden in `table` (a table of the window);
    // empty when none is.
    static QStringList hiddenColumns(const QString &table);
    static void setHiddenColumns(const QString &table, const QStringList &columns);

    // A choice the operator made on a page (`group`), kept in the settings
    // file in use so that the next start offers it again; invalid when none
    // was kept.
    static QVariant remembered(const QString &group, const QString &key);
    static void remember(const QString &group, const QString &key, const QVariant &value);

private:
    // A file of the viewer's own named `name`, as rollupFile() places it.
    QString ownFile(const QString &name) const;
    bool checkFile(const QSettings &settings);
    // What keeps the existing file `fileName` from being read as settings;
    // empty when nothing does.
    static QString fileProblem(const QString &fileName, const QSettings &settings);
    void readCleanup(const QSettings &settings);
    void readLanguage(const QSettings &settings);
    // The value of `key` when it is a whole number from 0 to `max`; else 0,
    // with the key's problem and its `consequence` noted when it is set.
    qint64 readCount(const QSettings &settings, const QString &key, qint64 max,
                     const QString &consequence);
    QString pathOf(const QSettings &settings, const QString &key) const;
    // The default database beside the executable may be made only by a
    // viewer run from its build tree, never in an installed program folder.
    bool mayCreateBesideExecutable() const;
    void locateDatabases();
    void note(const QString &problem);
    // Writes `value` at `key` of the settings file in use.
    static void store(const QString &key, const QVariant &value);

    QString m_fileName;
    bool m_bFileExists = false;
    bool m_bFileReadable = false;
    QStringList m_problems;
    QString m_language;
    int m_nCleanupDays = 0;
    int m_nLogKeep = 0;
    QString m_databasePath;
    QString m_modelsPath;
    QString m_reportFolder;
    std::optional<DatabaseLocation> m_database;
    std::optional<DatabaseLocation> m_models;
};
