#pragma once

#include <QObject>
#include <QString>

#include <optional>

class JobThread;
class QComboBox;

// The plant's "line" box beside a page's model box: one line or all lines
// ("all lines" is the first entry's missing data, so a line of any name can
// be chosen). Its lines are read by a job on the page's thread; where they
// cannot be read the box keeps the lines it has, and the page's own query
// tells the operator what is wrong.
class LineBox : public QObject
{
    Q_OBJECT

public:
    // Puts the box after `modelBox`, in its place in the form.
    LineBox(QComboBox *modelBox, JobThread *thread, QObject *parent);

    // Reads the plant's lines into the box; the line chosen stays chosen.
    void fill();
    // The line chosen; none for all lines.
    std::optional<QString> chosenLine() const;
    // Chooses `line` (none: all lines); a line the box does not offer yet is
    // added, as another page knows it.
    void choose(const std::optional<QString> &line);
    QComboBox *box() const { return m_pBox; }

private:
    void show(const QStringList &lines);

    QComboBox *m_pBox = nullptr;
    JobThread *m_pThread = nullptr;
    int m_nStream = 0;
};
