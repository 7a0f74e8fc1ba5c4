#pragma once
#include <QByteArray>
#include <QString>

// Cases that need a real X server (the selection, which the headless platform lacks) are named
// DISABLED_..., so that a plain run passes them by; this runs the ones that filter names in a
// child of the test program on an Xvfb server of its own, and ends both. It gives the child's
// exit code, or -1 when the server or the child did not run to their end; output takes what
// the child printed. With a window manager, openbox runs on the server too, on settings and files
// of its own, so that windows are framed as on a desktop.
enum class WindowManager { None, Openbox };
int RunUnderX(const QString &filter, QByteArray *output,
              WindowManager windowManager = WindowManager::None);
