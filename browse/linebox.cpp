/*
 * Builds a labelled combo box beside the model box and fills it from a job, which hands a plain
 * list of names to show(). Each line's entry carries its name as item data and the first entry
 * carries none; the choice is read and set by that data, not by the text shown.
 */
#include "browse/linebox.h"

#include "browse/siblinglayout.h"
#include "db/plantrecords.h"
#include "db/recorddatabase.h"
#include "jobs/jobcontext.h"
#include "jobs/jobthread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

LineBox::LineBox(QComboBox *modelBox, JobThread *thread, QObject *parent)
    : QObject(parent)
    , m_pThread(thread)
    , m_nStream(thread->newStream())
{
    auto *pair = new QWidget(modelBox->parentWidget());
    // The label stays beside its box where the row has room to spare.
    pair->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("产线"), pair);
    m_pBox = new QComboBox(pair);
    m_pBox->setObjectName(QStringLiteral("comboBox_Line"));
    m_pBox->setStyleSheet(modelBox->styleSheet());
    m_pBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(m_pBox);
    row->addWidget(label);
    row->addWidget(m_pBox);
    SiblingLayout::insertAfter(modelBox, pair);
    // An empty list still adds the entry for all lines, so index 0 exists before the first fill().
    show({});
}

void LineBox::fill()
{
    m_pThread->run(
        JobSpec{tr("读取产线"), QString(), false, m_nStream},
        [](JobContext &context) {
            QSqlQuery rows = context.database()->fetchDetached(PlantRecords::linesStatement(), {});
            if (rows.lastError().isValid())
                context.fail(QString());
            QStringList lines;
            while (rows.next())
                lines << rows.value(0).toString();
            return lines;
        },
        [this](const QStringList &lines) { show(lines); });
}

void LineBox::show(const QStringList &lines)
{
    // Taken before clear(), which drops the entry the choice is read from.
    const std::optional<QString> chosen = chosenLine();
    m_pBox->clear();
    m_pBox->addItem(tr("全部产线"));
    for (const QString &line : lines)
        m_pBox->addItem(line, line);
    // With B chosen and a new list of A and C, findData() gives -1, which becomes 0: all lines.
    if (chosen)
        m_pBox->setCurrentIndex(qMax(0, m_pBox->findData(*chosen)));
}

std::optional<QString> LineBox::chosenLine() const
{
    const QVariant line = m_pBox->currentData();
    if (!line.isValid())
        return std::nullopt;
    return line.toString();
}

void LineBox::choose(const std::optional<QString> &line)
{
    if (!line) {
        m_pBox->setCurrentIndex(0);
        return;
    }
    // A line added here lasts until the next show(), which rebuilds the box from its own list.
    if (m_pBox->findData(*line) < 0)
        m_pBox->addItem(*line, *line);
    m_pBox->setCurrentIndex(m_pBox->findData(*line));
}
