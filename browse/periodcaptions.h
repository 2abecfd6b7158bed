#pragma once

class QLabel;

// The captions before a page's start and end values.
namespace PeriodCaptions {

// Gives both captions the width of the wider, so that the period values
// line up under each other in every language.
void align(QLabel *start, QLabel *end);

} // namespace PeriodCaptions
