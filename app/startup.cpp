// zrReport: the settings and the databases at start-up.
#include "app/zrreport.h"

#include "app/startupwork.h"
#include "browse/linebox.h"
#include "db/detectdatadb.h"
#include "db/modeldb.h"
#include "db/plantdatabase.h"
#include "quality/qualitypage.h"
#include "settings/viewersettings.h"
#include "ui_zrreport.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QtConcurrent>

#include <memory>
#include <optional>

namespace {

const QString SqliteDriver = QStringLiteral("QSQLITE");

} // namespace

// A path that is no database (a folder, a device, another file) is never
// opened, so no job reads zeros from it; the notes say why. Returns the
// models of the model list.
QStringList zrReport::openDatabases(const ViewerSettings &settings)
{
    const DatabaseLocation &detect = settings.database();
    m_pDetectDB = new DetectDataDB(detect.path(), SqliteDriver);
    m_pDetectDB->setParent(this);
    // Opens the file only: its tables are listed on the start-up worker.
    if (detect.mayOpen())
        m_pDetectDB->DataBaseSql::openDataBase();
    if (detect.state() == DatabaseLocation::State::Plant) {
        m_pPlantDB = new PlantDatabase(detect.plantAddress());
        m_pPlantDB->setParent(this);
    }

    const DatabaseLocation &models = settings.models();
    m_pModelDB = new ModelDB(models.path(), SqliteDriver);
    m_pModelDB->setParent(this);
    if (!models.mayOpen() || !m_pModelDB->openDataBase())
        return QStringList();
    return m_pModelDB->getModelList();
}

// The table listing, any missing table and the shift list are read by a job,
// so that a lock held by the station never keeps the window from showing.
void zrReport::startStartupWork(const ViewerSettings &settings)
{
    const DatabaseLocation &detect = settings.database();
    const bool plant = detect.state() == DatabaseLocation::State::Plant;
    if (!plant && !detect.mayOpen())
        return;
    auto *startup = new StartupWork(plant ? nullptr : m_pDetectDB, m_pWindowJobs,
                                    detect.state() != DatabaseLocation::State::ReadOnly, this);
    connect(startup, &StartupWork::shiftsRead, this, &zrReport::takeShifts);
    connect(startup, &StartupWork::plantRead, this, &zrReport::takePlant);
    connect(startup, &StartupWork::note, this,
            [this](const QString &text) { statusBar()->showMessage(text); });
    if (plant)
        checkPlant(detect.plantAddress(), startup);
    else
        startup->start();
}

// The plant's server is reached off the window's thread, which a server
// that does not answer would otherwise hold for seconds; the status bar
// then says whether it can be read or what to do, and a plant that can be
// read is read by `startup`.
void zrReport::checkPlant(const PlantAddress &address, StartupWork *startup)
{
    auto *check = new QFutureWatcher<QString>(this);
    connect(check, &QFutureWatcher<QString>::finished, this, [this, check, address, startup] {
        const QString problem = check->result();
        statusBar()->showMessage(
            problem.isEmpty()
                ? tr("已连接工厂数据库 %1；每个页面都可按产线查看")
                      .arg(address.text())
                : problem);
        if (problem.isEmpty())
            startup->start();
        check->deleteLater();
    });
    check->setFuture(QtConcurrent::run([address] {
        PlantDatabase plant(address);
        return plant.open() ? QString() : plant.problem();
    }));
}

// The lines' shifts and the plant's models, read once the plant is connected.
void zrReport::takePlant(const StartupPlantReader::Result &plant)
{
    m_PlantShifts = plant.shifts;
    offerPlantShifts();
    setModelList(plant.models);
}

// Each page offers the shifts of the line its line box names, again each
// time another is chosen (the log page in its period presets); the quality
// page those of every line.
void zrReport::offerPlantShifts()
{
    const auto follow = [this](LineBox *lines, QComboBox *shiftBox, auto *page) {
        // The line whose shifts the page offers; none until the first offer.
        struct Offered
        {
            bool any = false;
            std::optional<QString> line;
        };
        auto offered = std::make_shared<Offered>();
        const auto offer = [this, lines, shiftBox, page, offered] {
            const std::optional<QString> line = lines->chosenLine();
            if (offered->any && offered->line == line)
                return;
            *offered = {true, line};
            // The shift chosen stays chosen where the line has it, and so does the period.
            const QSignalBlocker blocker(shiftBox);
            const QVariant chosen = shiftBox ? shiftBox->currentData() : QVariant();
            page->setShifts(m_PlantShifts.ofLine(line));
            if (chosen.isValid())
                shiftBox->setCurrentIndex(qMax(0, shiftBox->findData(chosen)));
        };
        offer();
        // Queued: a line box filled anew passes through other entries on its way back to the line chosen.
        connect(lines->box(), QOverload<int>::of(&QComboBox::currentIndexChanged), this, offer,
                Qt::QueuedConnection);
    };
    follow(productionPage()->lineBox(), ui->comboBox_Banci, productionPage());
    follow(statisticsPage()->lineBox(), ui->comboBox_Banci_Calculate, statisticsPage());
    follow(logPage()->lineBox(), nullptr, logPage());
    m_pQualityPage->setShifts(m_PlantShifts.ofLine(std::nullopt));
}

RecordDatabase *zrReport::recordDatabase() const
{
    if (m_pPlantDB)
        return m_pPlantDB;
    return m_pDetectDB;
}

DataBaseSql::FileCheck zrReport::productionCheck()
{
    if (m_pPlantDB)
        return [] { return DataBaseSql::FileState::Same; };
    return [this] { return checkDatabaseFile(); };
}

// The shifts arrive after the boxes have chosen the whole day: filling them
// keeps that choice and the periods the operator may have set meanwhile.
void zrReport::takeShifts(const ShiftMap &shifts)
{
    const QSignalBlocker production(ui->comboBox_Banci);
    const QSignalBlocker statistics(ui->comboBox_Banci_Calculate);
    productionPage()->setShifts(shifts);
    statisticsPage()->setShifts(shifts);
    logPage()->setShifts(shifts);
    m_pQualityPage->setShifts(shifts);
}

// The status bar says which settings file is in use and what is wrong with
// it, until the next note.
void zrReport::showSettingsNotes(const ViewerSettings &settings)
{
    statusBar()->showMessage(
        (QStringList{settings.fileNote()} + settings.problems()).join(QStringLiteral("；")));
}
