#include "db/recordtext.h"

#include <QLatin1Char>

#include <limits>

namespace RecordText {

QString decimal(double value)
{
    return QString::number(value, 'f', 3);
}

QString percent(double correlate)
{
    if (!(correlate < std::numeric_limits<double>::max()))
        correlate = 0;
    return decimal(correlate * 100) + QLatin1Char('%');
}

} // namespace RecordText
