#pragma once

class QLabel;
class QString;

// Room kept for a label whose text changes with the data shown.
namespace ReservedWidth {

// Keeps `label` at least as wide as it would be showing `widestText`, so that
// the label and its neighbours stay where they are while shorter texts come
// and go.
void reserve(QLabel *label, const QString &widestText);

} // namespace ReservedWidth
