#pragma once

#include <QFont>
#include <QString>

class QLabel;

// The title line above a page's table.
namespace PageTitle {

// Shows `text` in `title`, 14 pixels high, bold for a result's title.
void show(QLabel *title, const QString &text, bool bold);

// A title as it stood, to be put back when the query that replaced it
// shows nothing (cancelled or failed).
struct Saved
{
    QString text;
    QFont font;
};
Saved save(const QLabel *title);
void restore(QLabel *title, const Saved &saved);

} // namespace PageTitle
