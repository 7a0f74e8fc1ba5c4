/*
 * Points the data folder and user settings at the test's own temporary folders for each test and
 * resets them afterwards; the file helpers work inside the data folder.
 */
#include "TestEnv.h"

#include <QFile>

#include "platform/DataFolder.h"
#include "platform/UserConfig.h"

void TestEnv::SetUp() {
  // An invalid temporary folder stops the test before anything is redirected.
  ASSERT_TRUE(dataDir.isValid());
  ASSERT_TRUE(configDir.isValid());
  DataFolder::SetForTesting(dataDir.path());
  UserConfig::SetForTesting(configDir.path());
}

void TestEnv::TearDown() {
  DataFolder::SetForTesting(QString());
  UserConfig::SetForTesting(QString());
}

QString TestEnv::dataPath(const QString &name) const { return dataDir.filePath(name); }

QByteArray TestEnv::readData(const QString &name) const {
  QFile f(dataPath(name));
  // A missing or unreadable file reads as an empty array, just like an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestEnv::writeData(const QString &name, const QByteArray &bytes) const {
  QFile f(dataPath(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}
