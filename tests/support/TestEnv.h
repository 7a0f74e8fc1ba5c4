#pragma once
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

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

  // From here on message boxes show as the user meets them; `boxes` records no more and is not
  // to be used.
  void showBoxes() { recorder.reset(); }

  QTemporaryDir dataDir;
  QTemporaryDir configDir;

private:
  std::optional<MsgBoxRecorder> recorder{std::in_place};

protected:
  MsgBoxRecorder &boxes = *recorder;
  Program::EndRecorder ends;
};
