#pragma once

class QWidget;

// The band of windows that stay above all others, the program's and other programs' alike. While
// a window the program put there is shown, every other window the program shows joins the band
// as it shows, so that none comes up hidden under that window; once no such window is shown any
// more, the windows that joined leave the band again, staying where they are.
namespace TopBand {
// Puts the window into the band or takes it out. A shown window stays shown, where it is.
void Set(QWidget &window, bool inBand);

// The window never joins the band: the band's windows stay above it.
void StayUnder(QWidget &window);
} // namespace TopBand
