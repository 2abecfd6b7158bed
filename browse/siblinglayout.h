#pragma once

class QWidget;

// Widgets the code adds to a form made in the designer.
namespace SiblingLayout {

// Puts `widget` right after `sibling`, in the place the sibling had in its
// layout.
void insertAfter(QWidget *sibling, QWidget *widget);

} // namespace SiblingLayout
