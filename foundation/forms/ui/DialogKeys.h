#pragma once

class QKeyEvent;
class QWidget;

namespace tolvex {

// Enter in the boxes of a dialog that is no root window (the start-up and
// account-set dialogs): on a push button it presses the button; in an edit,
// a drop-down list, a check or radio box or a spin box it moves the focus to
// the next control in tab order, as the root windows do. Boxes that use Enter
// themselves (multi-line texts, grids, trees) are left alone. Called from the
// dialog's keyPressEvent (the boxes pass Enter on to their dialog); true when
// the key was used.
bool dialogEnterKey(QWidget *dialog, QKeyEvent *event);

} // namespace tolvex
