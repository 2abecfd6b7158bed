#pragma once

class QWidget;

// Widgets the code adds to a form made in the designer.
namespace SiblingLayout {

// Puts `widget` right after `sibling` in the box layout that holds it, with
// the sibling's parent.
void insertAfter(QWidget *sibling, QWidget *widget);

} // namespace SiblingLayout
