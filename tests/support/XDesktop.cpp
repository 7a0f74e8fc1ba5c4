/*
 * Reads and drives an X desktop over its own XCB connection, the way a task bar and a user would.
 * Properties of the root and client windows give stacking order, focus and state; client messages
 * to the root ask the window manager to minimise, activate or close; XTEST injects pointer clicks.
 * Calls that change something end with a round trip, so the server has taken them before the
 * caller checks the outcome. OtherProgram opens a separate connection to put up a plain window the
 * window manager treats as another program's.
 */
#include "XDesktop.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace XDesktop {
namespace {
// XCB replies are malloc'd and owned by the caller, so free releases them; a null reply on error
// makes an empty Owned.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> Owned<Reply> own(Reply *reply) { return Owned<Reply>(reply, &std::free); }

xcb_connection_t *connection() {
  // One connection, made from DISPLAY on the first call, is shared by every helper for the life of
  // the process.
  static xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  return c;
}

xcb_window_t rootOf(xcb_connection_t *c) {
  // Only the first screen's root is used.
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
  // only_if_exists is 0, so the server creates the atom when it has none by that name.
  const auto reply =
      own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
  return reply ? reply->atom : XCB_ATOM_NONE;
}

// Once the server has answered, it has taken every request sent before.
void roundTrip(xcb_connection_t *c) {
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The items of a property of 32-bit items.
QList<quint32> property(xcb_window_t window, const char *name) {
  xcb_connection_t *c = connection();
  const auto reply = own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
      nullptr));
  QList<quint32> items;
  // A missing property, or one of 8- or 16-bit items, gives an empty list.
  if (!reply || reply->format != 32)
    return items;
  const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
  for (uint32_t i = 0; i < reply->value_len; ++i)
    items << values[i];
  return items;
}

// What a task bar sends the window manager about a window.
void ask(Window window, const char *message, std::initializer_list<quint32> data) {
  xcb_connection_t *c = connection();
  // Zeroed first, so unused data words go out as 0.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom(c, message);
  int i = 0;
  for (quint32 item : data)
    event.data.data32[i++] = item;
  // The request goes to the root with the substructure redirect and notify masks, where EWMH has
  // the window manager listen for it.
  xcb_send_event(c, 0, rootOf(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char *>(&event));
  roundTrip(c);
}

// ICCCM IconicState: the WM_STATE value for a minimised window, and what WM_CHANGE_STATE asks for.
constexpr quint32 iconicState = 3;
// EWMH source indication marking the request as coming from a pager or task bar rather than an
// application.
constexpr quint32 fromTaskBar = 2;
} // namespace

Window Of(const QWidget &widget) {
  const QWindow *native = widget.windowHandle();
  // A widget with no native window yet gives 0.
  return native ? static_cast<Window>(native->winId()) : 0;
}

QList<Window> Stacking() { return property(rootOf(connection()), "_NET_CLIENT_LIST_STACKING"); }

// Position in the bottom-to-top stacking list; -1 when the window manager does not list the
// window.
int Level(Window window) { return Stacking().indexOf(window); }

Window Active() {
  const QList<quint32> active = property(rootOf(connection()), "_NET_ACTIVE_WINDOW");
  // 0 when no window is active or the property is absent.
  return active.isEmpty() ? 0 : active.first();
}

bool Above(Window window) {
  return property(window, "_NET_WM_STATE").contains(atom(connection(), "_NET_WM_STATE_ABOVE"));
}

QRect FramePlace(Window window) {
  xcb_connection_t *c = connection();
  const xcb_window_t root = rootOf(c);
  // The frame is the window's ancestor right under the root.
  xcb_window_t frame = window;
  // Walks up parents until the one whose parent is the root; a window directly under the root is
  // its own frame.
  for (;;) {
    const auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
    // A failed query, or reaching a window with no parent, gives an empty rectangle.
    if (!tree || tree->parent == XCB_WINDOW_NONE)
      return QRect();
    if (tree->parent == root)
      break;
    frame = tree->parent;
  }
  const auto attributes =
      own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, frame), nullptr));
  const auto place = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
  // An unmapped frame, as while minimised, counts as not shown.
  if (!attributes || !place || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
    return QRect();
  // The border counts on both sides: a 400x300 frame with border 1 gives 402x302.
  return QRect(place->x, place->y, place->width + 2 * place->border_width,
               place->height + 2 * place->border_width);
}

bool Minimised(Window window) {
  const QList<quint32> state = property(window, "WM_STATE");
  // Both must hold: the iconic state and no viewable frame, so a window still on screen while its
  // state changes is not counted.
  return !state.isEmpty() && state.first() == iconicState && FramePlace(window).isEmpty();
}

void Minimise(Window window) { ask(window, "WM_CHANGE_STATE", {iconicState}); }

void Activate(Window window) {
  ask(window, "_NET_ACTIVE_WINDOW", {fromTaskBar, XCB_CURRENT_TIME, 0});
}

void Close(Window window) { ask(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, fromTaskBar}); }

void Click(QPoint global) {
  xcb_connection_t *c = connection();
  const xcb_window_t root = rootOf(c);
  // The pointer moves to the absolute root position first; press and release then use button 1
  // wherever the pointer is.
  xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, global.x(), global.y(), 0);
  xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
  xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
  // The round trip makes sure the server has processed the fake input before the caller checks its
  // effect.
  roundTrip(c);
}

QPoint Showing(const QRect &area, const QList<QRect> &covers) {
  // Samples a grid every 8 pixels, starting 4 in from the edges, row by row from the top, and
  // gives the first point no cover contains; for area (0,0,100,100) x runs 4, 12, … 92. (-1,-1)
  // when every sample is covered.
  for (int y = area.top() + 4; y < area.bottom() - 4; y += 8)
    for (int x = area.left() + 4; x < area.right() - 4; x += 8)
      if (std::none_of(covers.begin(), covers.end(),
                       [&](const QRect &cover) { return cover.contains(x, y); }))
        return QPoint(x, y);
  return QPoint(-1, -1);
}

OtherProgram::OtherProgram(const QRect &place)
    : connection_(xcb_connect(nullptr, nullptr)), window_(xcb_generate_id(connection_)) {
  xcb_connection_t *c = connection_;
  const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  // A background pixel lets the server paint the window white without the client drawing.
  const quint32 background = screen->white_pixel;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, place.x(), place.y(),
                    place.width(), place.height(), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL, &background);
  const char name[] = "another program";
  // sizeof name - 1 leaves out the terminating null.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof name - 1, name);
  // The user placed it: the window manager keeps it where it asks to be.
  quint32 hints[18] = {};
  hints[0] = 1 | 2; // USPosition | USSize
  // The next four items are the x, y, width and height fields of the size hints, set to the wanted
  // place.
  hints[1] = place.x();
  hints[2] = place.y();
  hints[3] = place.width();
  hints[4] = place.height();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
  xcb_map_window(c, window_);
  // flush sends the requests without waiting, so the window may not be mapped yet when the
  // constructor returns.
  xcb_flush(c);
}

OtherProgram::~OtherProgram() {
  xcb_destroy_window(connection_, window_);
  xcb_disconnect(connection_);
}

QRect OtherProgram::geometry() const {
  xcb_connection_t *c = connection_;
  // Translating to the root gives the window's position on screen inside any frame; the size comes
  // from the window's own geometry.
  const auto at = own(xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, window_, rootOf(c), 0, 0), nullptr));
  const auto size = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window_), nullptr));
  // An empty rectangle when either query fails.
  return at && size ? QRect(at->dst_x, at->dst_y, size->width, size->height) : QRect();
}
} // namespace XDesktop
