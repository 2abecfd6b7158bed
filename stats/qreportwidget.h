#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QLabel;
class QStandardItemModel;
class QTableView;

// The statistics view: a title line above a two-column table of models and
// their record counts, followed by extra rows such as the total.
class QReportWidget : public QWidget
{
    Q_OBJECT
public:
    QReportWidget(QString title, QWidget *parent);
    ~QReportWidget() override;

    // Empties the table's data; the title shown stays.
    void Clear();
    // Shows `text` as the title at once.
    void SetTitle(QString text);
    void AddItem(QString name, int value, bool keep);
    void UpdateView();

public slots:
    void SetData(QMap<QString, int> &m_strMap);

private:
    // One extra row of the table, shown after the per-model rows.
    struct ReportItem
    {
        QString name;
        int value = 0;
    };

    QMap<QString, int> m_DataMap;
    QList<ReportItem> m_ExtraItems;
    QLabel *m_pTitleLabel = nullptr;
    QTableView *m_pTableView = nullptr;
    QStandardItemModel *m_pItemModel = nullptr;
};
