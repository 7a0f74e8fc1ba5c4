#pragma once
#include <QApplication>

#include "LocalHttpServer.h"
#include "TestEnv.h"
#include "main/Form1.h"

// A test with the main window loaded on its own data folder and settings.
class MainWindowTest : public TestEnv {
protected:
  void TearDown() override {
    Forms::Unload<Form1>();
    TestEnv::TearDown();
  }
  Form1 &load() { return Forms::Load<Form1>(); }
  Form1 &form() { return *Forms::Loaded<Form1>(); }
  // Lets the first page (the website, out of reach here) finish loading, so that the browser
  // writes no more to the address box or the status bar.
  void settle() {
    ASSERT_TRUE(WaitUntil([&] { return form().StatusBar1->PanelText(1) == "Complete"; }));
  }
  void loadSettled() {
    load();
    settle();
  }
  // Loaded, shown and active, as the user has it.
  Form1 &show() {
    Form1 &f = load();
    f.Show();
    activate(f);
    return f;
  }
  static void activate(QWidget &w) {
    w.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &w; }));
  }
};
