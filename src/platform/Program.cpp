/*
 * Ends the program, or only counts the request while an EndRecorder exists.
 */
#include "platform/Program.h"

#include <QApplication>
#include <QWidget>

#include "platform/EventQueue.h"

namespace {
Program::EndRecorder *recorder = nullptr;
}

namespace Program {

void End() {
  if (recorder) {
    ++recorder->ends;
    return;
  }
  EventQueue::Close();
  for (QWidget *window : QApplication::topLevelWidgets()) {
    window->hide();
    // Hiding and deleting a window does not pass through closeEvent, so no Form_Unload runs.
    window->deleteLater();
  }
  QCoreApplication::exit(0);
}

EndRecorder::EndRecorder() { recorder = this; }

EndRecorder::~EndRecorder() {
  if (recorder == this)
    recorder = nullptr;
}

} // namespace Program
