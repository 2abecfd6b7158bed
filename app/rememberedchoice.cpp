/*
 * Restores a box's remembered value first, then connects the signal that stores the operator's
 * later choices.
 */
#include "app/rememberedchoice.h"

#include "settings/viewersettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace RememberedChoice {

void keep(QComboBox *box, const QString &group, const QString &key)
{
    const int kept = box->findText(ViewerSettings::remembered(group, key).toString());
    if (kept >= 0)
        box->setCurrentIndex(kept);
    // activated comes only from the operator, so a setCurrentIndex() by the program is not stored.
    QObject::connect(box, QOverload<int>::of(&QComboBox::activated), box, [box, group, key] {
        ViewerSettings::remember(group, key, box->currentText());
    });
}

void keep(QLineEdit *box, const QString &group, const QString &key)
{
    QString kept = ViewerSettings::remembered(group, key).toString();
    int position = 0;
    const QValidator *validator = box->validator();
    // Text that is merely Intermediate is dropped too: under an integer validator from 10 to 99, a
    // kept "5" is not restored.
    if (!kept.isEmpty() && (!validator || validator->validate(kept, position) == QValidator::Acceptable))
        box->setText(kept);
    QObject::connect(box, &QLineEdit::editingFinished, box, [box, group, key] {
        ViewerSettings::remember(group, key, box->text());
    });
}

} // namespace RememberedChoice
