#pragma once

class QWidget;

// The band of windows that stay above all others, the program's and other programs' alike. The
// band is up while a window the program put there is on the screen: shown and not minimised.
// While it is up, every other window of the program joins it as it shows or as the user brings
// it forward, so that none stays hidden under that window; once the band is down, the windows
// that joined leave it again, staying where they are, until they show or come forward again.
namespace TopBand {
// Puts the window into the band or takes it out. A shown window stays shown, where it is.
void Set(QWidget &window, bool inBand);

// The window never joins the band: the band's windows stay above it.
void StayUnder(QWidget &window);
} // namespace TopBand
