#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

class QWidget;
struct xcb_connection_t;

// The X desktop as the window manager keeps it, over a connection of the test's own: what the
// manager reports of a window, what a task bar asks of it, and the user's mouse.
namespace XDesktop {
using Window = quint32;

// The X window of a shown window, or 0 when it has none.
Window Of(const QWidget &widget);

// The managed windows, bottom to top.
QList<Window> Stacking();
// Where a window is in that order, or -1 when the manager does not (or no longer) manage it.
int Level(Window window);
Window Active();
// Kept above the others by the window manager.
bool Above(Window window);
// Where the window manager's frame of the window shows on the screen, or an empty rectangle
// while it does not. Minimising and restoring, the frame moves on its own for a moment.
QRect FramePlace(Window window);
// Iconic, and off the screen once the window manager has shown it going.
bool Minimised(Window window);

// What a task bar asks of the window manager.
void Minimise(Window window);
void Activate(Window window);
void Close(Window window);

// A press and release of the left mouse button at a point of the screen, as the user's mouse
// makes them.
void Click(QPoint global);
// A point of the area that none of the rectangles covers, or (-1, -1) when it is all covered.
QPoint Showing(const QRect &area, const QList<QRect> &covers);

// A plain window of another program, where it asks to be, on a connection of its own.
class OtherProgram {
public:
  explicit OtherProgram(const QRect &place);
  ~OtherProgram();
  OtherProgram(const OtherProgram &) = delete;
  OtherProgram &operator=(const OtherProgram &) = delete;

  Window window() const { return window_; }
  QRect geometry() const; // its client area on the screen

private:
  xcb_connection_t *connection_;
  Window window_;
};
} // namespace XDesktop
