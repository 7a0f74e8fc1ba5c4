#pragma once
#include <QList>
#include <QUrl>

// The desktop's services: an address is handed to the desktop's handler for its scheme (the
// default web browser for web addresses) as an address, never as a command line.
namespace Desktop {
// False when the desktop has no handler or the handler failed to start.
bool OpenUrl(const QUrl &url);

// While one exists, addresses are recorded instead of opened.
class OpenUrlRecorder {
public:
  OpenUrlRecorder();
  ~OpenUrlRecorder();
  OpenUrlRecorder(const OpenUrlRecorder &) = delete;
  OpenUrlRecorder &operator=(const OpenUrlRecorder &) = delete;

  QList<QUrl> urls;
};
} // namespace Desktop
