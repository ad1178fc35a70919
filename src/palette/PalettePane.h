#pragma once

class QWidget;

namespace qv {

// What every palette pane answers. The shown pane may hear paletteDidSelectPane before it has
// been prepared, so that call must not rely on preparePane.
class PalettePane {
  public:
    virtual ~PalettePane() = default;
    // Once, after launching: restore places and settings, start timers and downloads.
    virtual void preparePane() = 0;
    // Once, at quit: store the state, stop timers and observers.
    virtual void disposePane() = 0;
    // Stores the state and stops nothing: the desktop session's save, which the user may yet
    // cancel, so that a session manager ending the program after it loses none of it.
    virtual void storePane() = 0;
    // Each time the pane is shown, with the pane's view that the palette now shows.
    virtual void paletteDidSelectPane(QWidget* shownView) = 0;
};

} // namespace qv
