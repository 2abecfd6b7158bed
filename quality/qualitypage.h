#pragma once

#include "browse/periodchoice.h"
#include "db/databasesql.h"
#include "db/recordselection.h"
#include "quality/qualityanalysis.h"
#include "quality/qualityrequest.h"
#include "quality/tolerancetable.h"

#include <QMessageBox>
#include <QPicture>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class JobRunner;
class JobThread;
class LineBox;
class PeriodPresetBox;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QualityCharts;
class RecordDatabase;
class StatisticsRollup;

// The quality page: one model's measure over a period and shift, in
// subgroups of an hour or of a number of records, with its summary and
// capability indices, its charts and the run rules' hits, against the
// tolerances and baselines kept in the viewer's tolerance file. A subgroup's
// point or hit opens its records on the production page. Over the plant it
// has a line box, and reads one line or all lines.
//
// It owns its period and shift, its choices, its job thread, the tolerance
// table and the result shown with the request it was read for.
class QualityPage : public QWidget
{
    Q_OBJECT
public:
    explicit QualityPage(QWidget *parent = nullptr);
    ~QualityPage() override;

    // `db` is a line's file or the plant's database, whose lines the page
    // then lets the operator choose from. `rollupFile`: the per-day roll-up
    // the runs over a line's file take the days that are over from; empty
    // for none.
    void setUp(RecordDatabase *db, JobRunner *jobs, DataBaseSql::FileCheck fileCheck,
               const QString &toleranceFile, const QString &rollupFile);
    void setShifts(const ShiftMap &shifts);
    void setModelList(const QStringList &names);
    void showPeriod(const QDateTime &start, const QDateTime &end);

    // How often the roll-up's stored days and readings are checked between
    // runs, one day's at a time.
    static constexpr int RollupCheckEverySecs = 5;

    bool isReading() const;
    // The query button: the measure of the choices made.
    void query();
    // Reads `request` as a job of the page's thread and shows its answer.
    void startRun(const QualityRequest &request);
    // The tolerance button; the dialog's answer is kept in the tolerance file.
    void editTolerances();
    // Fixes the result shown as the baseline of its model and measure.
    void fixBaseline();
    // The export button: the subgroup table of the result shown as CSV.
    void exportSubgroups();
    // Opens the records of the shown result's subgroup `index`.
    void openSubgroup(int index);

    const std::optional<QualityAnalysis> &analysisShown() const { return m_shown; }
    const ToleranceTable &tolerances() const { return m_tolerances; }
    // The buttons the window's keys press.
    QPushButton *queryButton() const { return m_pQuery; }
    QPushButton *exportButton() const { return m_pExport; }
    // The result shown as a page of the PDF report; null while none is shown.
    QPicture reportPage() const;

signals:
    void promptRequested(QMessageBox::Icon icon, const QString &text);
    // The records of a subgroup, for the production page; over the plant
    // of the shown result's line (none: all lines).
    void recordsRequested(const RecordSelection &selection, const QString &shiftName,
                          const std::optional<QString> &line);

private:
    QLayout *choicesRow();
    QLayout *measureRow();
    QLayout *subgroupRow();
    QLayout *limitsRow();
    QLayout *actionsRow();
    QWidget *resultArea();
    void connectControls();
    std::optional<QualityRequest> requestOfChoices();
    QualityMeasure chosenMeasure() const;
    void showResult(const QualityRequest &request, const QualityResult &result);
    std::optional<Baseline> baselineInUse(const QualityRequest &request) const;
    void showAnalysis();
    void fillSummary(const QualityAnalysis &analysis);
    void fillHits(const QualityAnalysis &analysis);
    void keepTolerances();
    void checkRollup();

    DataBaseSql::FileCheck m_fileCheck;
    JobThread *m_pJobThread = nullptr;
    // Used on the job thread only; it drops its file when the thread ends.
    std::shared_ptr<StatisticsRollup> m_pRollup;
    int m_nRunStream = 0;
    int m_nCheckStream = 0;
    QTimer m_RollupChecks;
    PeriodChoice *m_pPeriod = nullptr;
    // The plant's line box; null over a line's file.
    LineBox *m_pLines = nullptr;
    QString m_toleranceFile;
    ToleranceTable m_tolerances;
    QStringList m_models;

    QLabel *m_pStart = nullptr;
    QLabel *m_pEnd = nullptr;
    QPushButton *m_pSetStart = nullptr;
    QPushButton *m_pSetEnd = nullptr;
    PeriodPresetBox *m_pPreset = nullptr;
    QComboBox *m_pShift = nullptr;
    QComboBox *m_pModel = nullptr;
    QComboBox *m_pMeasure = nullptr;
    QComboBox *m_pSubgroup = nullptr;
    QSpinBox *m_pSubgroupSize = nullptr;
    QDoubleSpinBox *m_pThreshold = nullptr;
    QCheckBox *m_pUseBaseline = nullptr;
    QPushButton *m_pQuery = nullptr;
    QPushButton *m_pTolerances = nullptr;
    QPushButton *m_pFixBaseline = nullptr;
    QPushButton *m_pExport = nullptr;
    QLabel *m_pNote = nullptr;
    QTableWidget *m_pSummary = nullptr;
    QListWidget *m_pHits = nullptr;
    QualityCharts *m_pCharts = nullptr;

    // The result shown and the request it was read for.
    QualityRequest m_requestShown;
    QString m_shiftShown;
    std::optional<QualityAnalysis> m_shown;
};
