#pragma once

class QWidget;

namespace modOnTop {
// Puts the window into the band of windows that stay above the others, or takes it out. The
// window keeps its place, size and visibility; a hidden window is on top once it is shown. While
// it is shown, the windows the program opens come up above it.
void MakeTopmost(QWidget &window, bool onTop);
} // namespace modOnTop
