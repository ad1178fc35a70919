#pragma once

#include <QIcon>

class QPalette;
class QString;

namespace qv {

// Whether the palette is a dark one: light text on a dark window.
bool isDarkPalette(const QPalette& palette);

// A picture of black strokes (the toolbar's), in its light form on a dark palette, so that it
// reads on the window it is drawn on.
QIcon pictureForPalette(const QString& path, const QPalette& palette);

} // namespace qv
