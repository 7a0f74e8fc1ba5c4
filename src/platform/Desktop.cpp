/*
 * Sends addresses to the desktop, or to the newest living recorder, which keeps them and reports
 * success.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>

namespace Desktop {
namespace {
OpenUrlRecorder *recorder = nullptr;
}

bool OpenUrl(const QUrl &url) {
  if (recorder) {
    recorder->urls.append(url);
    return true;
  }
  return QDesktopServices::openUrl(url);
}

OpenUrlRecorder::OpenUrlRecorder() { recorder = this; }

OpenUrlRecorder::~OpenUrlRecorder() {
  // An older recorder destroyed first leaves the newer one in place.
  if (recorder == this)
    recorder = nullptr;
}
} // namespace Desktop
