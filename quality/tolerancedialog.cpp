/*
 * Runs the tolerance editor over its own table, m_table. showEntry() copies the entry of the model
 * and measure into the three text fields, and accept() parses the texts and stores them back.
 * Import replaces m_table and refills the fields; export writes m_table as it stands. say() shows
 * the outcome or the problem in the note under the fields.
 */
#include "quality/tolerancedialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An unset tolerance shows as empty text rather than 0, and toleranceOf() reads three empty texts
// back as unset, so accepting an untouched dialog keeps it unset.
QString textOf(double value, bool isSet)
{
    return isSet ? ToleranceTable::numberText(value) : QString();
}

} // namespace

ToleranceDialog::ToleranceDialog(const ToleranceTable &table, const QString &model,
                                 const QualityMeasure &measure, const QStringList &models,
                                 QWidget *parent)
    : QDialog(parent)
    , m_table(table)
    , m_model(model)
    , m_measure(measure)
    , m_models(models)
{
    setObjectName(QStringLiteral("toleranceDialog"));
    setWindowTitle(tr("公差 - %1 - %2").arg(model, measure.name()));
    // buildLayout() has to come first: it creates the line edits that showEntry() fills.
    buildLayout();
    showEntry();
}

void ToleranceDialog::buildLayout()
{
    auto *form = new QFormLayout;
    m_pNominal = new QLineEdit(this);
    m_pLower = new QLineEdit(this);
    m_pUpper = new QLineEdit(this);
    m_pNominal->setObjectName(QStringLiteral("nominal"));
    m_pLower->setObjectName(QStringLiteral("lower"));
    m_pUpper->setObjectName(QStringLiteral("upper"));
    form->addRow(tr("名义值"), m_pNominal);
    form->addRow(tr("下限"), m_pLower);
    form->addRow(tr("上限"), m_pUpper);
    m_pNote = new QLabel(this);
    m_pNote->setObjectName(QStringLiteral("note"));
    m_pNote->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // For buttons with ActionRole the box emits neither accepted nor rejected, so the dialog stays
    // open after an import or export.
    QPushButton *import = buttons->addButton(tr("导入CSV"), QDialogButtonBox::ActionRole);
    QPushButton *exportButton = buttons->addButton(tr("导出CSV"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ToleranceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ToleranceDialog::reject);
    connect(import, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("导入公差"), QString(),
                                                          tr("CSV 文件 (*.csv)"));
        // The path is empty when the file choice is cancelled.
        if (!path.isEmpty())
            importFile(path);
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, tr("导出公差"), QString(),
                                                          tr("CSV 文件 (*.csv)"));
        if (!path.isEmpty())
            exportFile(path);
    });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pNote);
    layout->addWidget(buttons);
}

void ToleranceDialog::showEntry()
{
    const Tolerance tolerance = m_table.entry(m_model, m_measure).tolerance;
    m_pNominal->setText(textOf(tolerance.nominal(), tolerance.isSet()));
    m_pLower->setText(textOf(tolerance.lower(), tolerance.isSet()));
    m_pUpper->setText(textOf(tolerance.upper(), tolerance.isSet()));
}

bool ToleranceDialog::importFile(const QString &path)
{
    QString problem;
    QStringList skipped;
    // A failed read leaves m_table unchanged, and the fields keep what was typed. A successful one
    // replaces the whole table, and showEntry() then overwrites the typed texts.
    if (!m_table.read(path, problem, m_models, &skipped)) {
        say(problem, true);
        return false;
    }
    showEntry();
    say(skipped.isEmpty() ? tr("已导入 %1 条公差").arg(m_table.entries().size())
                          : tr("已导入 %1 条公差；型号列表中已没有的型号未导入：%2")
                                .arg(m_table.entries().size())
                                .arg(skipped.join(QStringLiteral("、"))),
        false);
    return true;
}

// Texts typed but not yet accepted are not in the file, since only accept() moves them into
// m_table.
bool ToleranceDialog::exportFile(const QString &path)
{
    QString problem;
    const bool written = m_table.write(path, problem);
    say(written ? tr("已导出到 %1").arg(path) : problem, !written);
    return written;
}

void ToleranceDialog::accept()
{
    Tolerance tolerance;
    QString problem;
    if (!ToleranceTable::toleranceOf(m_pNominal->text(), m_pLower->text(), m_pUpper->text(),
                                     tolerance, problem)) {
        // Returning without QDialog::accept() keeps the dialog open, with the texts still there to
        // correct.
        say(problem, true);
        return;
    }
    // Starting from the stored entry keeps its baseline; only the tolerance is replaced.
    ToleranceEntry entry = m_table.entry(m_model, m_measure);
    entry.tolerance = tolerance;
    m_table.set(entry);
    QDialog::accept();
}

void ToleranceDialog::say(const QString &text, bool isProblem)
{
    // An empty style sheet clears the red of an earlier problem.
    m_pNote->setStyleSheet(isProblem ? QStringLiteral("color: #c0392b;") : QString());
    m_pNote->setText(text);
}
