#pragma once

class QLabel;
class QString;

// The title line above a page's table.
namespace PageTitle {

// Shows `text` in `title`, 14 pixels high, bold for a result's title.
void show(QLabel *title, const QString &text, bool bold);

} // namespace PageTitle
