#pragma once

// The help F1 shows from the game window and from every player: one window
// for the program, its sections' headings as headings and each of their
// lines a paragraph, wrapped to a width that reads well (some 65 average
// characters, never narrower than its longest word), with the same margin
// on every side, scrolling where the screen is too small for it. It pauses
// nothing; Esc or Ctrl+W closes it. It keeps the program from ending no
// more than a tooltip would: closing the last other window ends it.

class QWidget;

namespace kullerfeld::qt {

// The help opened, or brought to the front where it is open.
void showHelp();

// The help window where it is open, for tests.
[[nodiscard]] QWidget* openHelp();

}  // namespace kullerfeld::qt
