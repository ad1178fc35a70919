#pragma once

class QPainter;
class QPalette;

namespace qv {

// The sunken one-pixel edge of the palette's drawn views: dark at the top and left, light at the
// bottom and right.
void drawSunkenBevel(QPainter& painter, const QPalette& colors, int width, int height);

} // namespace qv
