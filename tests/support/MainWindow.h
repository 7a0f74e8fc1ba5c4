#pragma once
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
};
