#pragma once

#include "quality/tolerancetable.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// Edits the tolerance of one model and measure, and imports or exports the
// whole table as CSV. It works on a copy: the page takes table() once the
// dialog is accepted. Bad input is said in the dialog and changes nothing.
class ToleranceDialog : public QDialog
{
    Q_OBJECT
public:
    ToleranceDialog(const ToleranceTable &table, const QString &model,
                    const QualityMeasure &measure, const QStringList &models,
                    QWidget *parent = nullptr);

    const ToleranceTable &table() const { return m_table; }
    // Imports `path`, as the import button does with the file chosen.
    bool importFile(const QString &path);
    bool exportFile(const QString &path);

    void accept() override;

private:
    void buildLayout();
    void showEntry();
    void say(const QString &text, bool isProblem);

    ToleranceTable m_table;
    QString m_model;
    QualityMeasure m_measure;
    QStringList m_models;
    QLineEdit *m_pNominal = nullptr;
    QLineEdit *m_pLower = nullptr;
    QLineEdit *m_pUpper = nullptr;
    QLabel *m_pNote = nullptr;
};
