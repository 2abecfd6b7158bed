/*
 * Measures both labels once their style is applied, since the hints depend on its font, and evens
 * them out.
 */
#include "browse/periodcaptions.h"

#include <QLabel>

namespace PeriodCaptions {

void align(QLabel *start, QLabel *end)
{
    start->ensurePolished();
    end->ensurePolished();
    const int width = qMax(start->sizeHint().width(), end->sizeHint().width());
    start->setMinimumWidth(width);
    end->setMinimumWidth(width);
}

} // namespace PeriodCaptions
