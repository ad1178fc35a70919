#pragma once

class QWidget;

namespace qv {

// Whether Escape closes a window as well as Ctrl+W: it closes dialogs, sheets and panels, never a
// main window, which a stray Escape (meant for a field) would otherwise hide.
enum class EscapeKey { Closes, Ignored };

// The standard close keys close the window: Ctrl+W (and the platform's other close keys) and,
// unless told otherwise, Escape, which acts only when the widget with the focus has no use for
// it. They work with or without a window manager, so a window with no close button of its own
// can still be closed. A dialog closed this way is rejected, as by its Cancel button.
void closeWithStandardKeys(QWidget* window, EscapeKey escape = EscapeKey::Closes);

} // namespace qv
