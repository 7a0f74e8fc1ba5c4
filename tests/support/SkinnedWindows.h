#pragma once
#include <QImage>
#include <QScreen>
#include <QWidget>

#include "main/Form3.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include "shell/modSkin.h"
#include "support/MainWindow.h"
#include "templates/frmCustom.h"

// Windows drawn with the program's skin, as after start-up; every window a test opens is closed
// after it.
class SkinnedWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Forms::Load<frmSplash>(); // the program's skin
  }
  void TearDown() override {
    Forms::Unload<frmCustom>();
    Forms::Unload<Form3>();
    Forms::Unload<frmAbout>();
    Forms::Unload<frmSplash>();
    modSkin::objSkin = nullptr;
    MainWindowTest::TearDown();
  }
};

// What the screen shows of a part of the control, painted as its window paints itself.
inline QImage ShownOnScreen(const QWidget *control, const QRect &part) {
  QWidget *window = control->window();
  window->repaint();
  const QPoint at = control->mapTo(window, part.topLeft());
  return window->screen()
      ->grabWindow(window->winId(), at.x(), at.y(), part.width(), part.height())
      .toImage();
}

inline QImage ShownOnScreen(const QWidget *control) {
  return ShownOnScreen(control, control->rect());
}
