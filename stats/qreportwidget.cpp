/*
 * Shows a title above a table of names and counts. SetData(), AddItem() and Clear() change only
 * the stored map and the list of extra rows; the table follows when UpdateView() rebuilds its
 * model from both, so that call comes last. The map's rows stand in key order, the extra rows in
 * the order they were added.
 */
#include "stats/qreportwidget.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

QReportWidget::QReportWidget(QString title, QWidget *parent)
    : QWidget(parent)
    , m_pTitleLabel(new QLabel(title, this))
    , m_pTableView(new QTableView(this))
    , m_pItemModel(new QStandardItemModel)
{
    m_pTableView->setAlternatingRowColors(true);
    m_pTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTableView->setWordWrap(true);
    m_pTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTableView->setMinimumHeight(100);

    QFont font;
    font.setPixelSize(14);
    m_pTitleLabel->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitleLabel);
    layout->addWidget(m_pTableView);
}

QReportWidget::~QReportWidget()
{
    // The view goes before the model it shows; the model has no parent, so it is deleted here by
    // hand.
    delete m_pTableView;
    m_pItemModel->clear();
    delete m_pItemModel;
}

void QReportWidget::Clear()
{
    m_ExtraItems.clear();
    m_DataMap.clear();
}

void QReportWidget::SetTitle(QString text)
{
    m_pTitleLabel->setText(text);
}

void QReportWidget::SetData(QMap<QString, int> &m_strMap)
{
    m_DataMap = m_strMap;
}

void QReportWidget::AddItem(QString name, int value, bool keep)
{
    // Without `keep` the new row replaces the extra rows added before; with it, it follows them.
    if (!keep)
        m_ExtraItems.clear();
    m_ExtraItems.append({name, value});
    update();
}

void QReportWidget::UpdateView()
{
    // An empty model stands in while the rows are filled, so that the view does not react to each
    // one; it can go once the real model is back.
    auto *detached = new QStandardItemModel;
    m_pTableView->setModel(detached);

    m_pItemModel->clear();
    m_pItemModel->setHorizontalHeaderLabels({tr("型号"), tr("数量")});
    const auto appendRow = [this](const QString &name, int value) {
        m_pItemModel->appendRow({new QStandardItem(name),
                                 new QStandardItem(QString::number(value, 10))});
    };
    for (auto it = m_DataMap.cbegin(); it != m_DataMap.cend(); ++it)
        appendRow(it.key(), it.value());
    for (const ReportItem &item : qAsConst(m_ExtraItems))
        appendRow(item.name, item.value);

    m_pTableView->setModel(m_pItemModel);
    delete detached;
}
