#pragma once
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"

// Every test gets its own data folder, settings file and key file, and records message boxes and
// the end of the program instead of showing or carrying them out.
class TestEnv : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Path of a file in the temporary data folder, with "/" (for the test's own file access).
  QString dataPath(const QString &name) const;
  QByteArray readData(const QString &name) const;
  void writeData(const QString &name, const QByteArray &bytes) const;

  QTemporaryDir dataDir;
  QTemporaryDir configDir;
  MsgBoxRecorder boxes;
  Program::EndRecorder ends;
};
