#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

// A page's box whose choice the settings keep from one start to the next:
// what the operator chooses (not what the program sets) is remembered in
// `group`/`key`, and offered again at once where it is still valid.
namespace RememberedChoice {

// An entry of `box`, by its text; one no longer listed is not offered.
void keep(QComboBox *box, const QString &group, const QString &key);
// The text of `box`, as far as its validator accepts it.
void keep(QLineEdit *box, const QString &group, const QString &key);

} // namespace RememberedChoice
