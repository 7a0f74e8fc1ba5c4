#include <QFile>
#include <QTest>

#include "common/Settings.h"
#include "support/MainWindow.h"
#include "support/WriteFailures.h"
#include "templates/frmCustom.h"

namespace {
const char *const Prefixes[] = {"html",   "ubb",    "ez",     "cust01",
                                "cust02", "cust03", "cust04", "cust05"};
const char *const FieldNames[] = {"Name", "LinkOpen01", "LinkOpen02", "LinkClose01", "MailCall01"};

// Every template field as a read of the settings gives it.
QStringList storedTemplates() {
  QStringList values;
  for (const char *prefix : Prefixes)
    for (const char *field : FieldNames)
      values << Settings::Get("data", QString(prefix) + field, "absent");
  return values;
}
} // namespace

// "Save and Close" on a disk that fills up midway through the settings file.
class TemplateSaveFailureTest : public MainWindowTest {
protected:
  void TearDown() override {
    Forms::Unload<frmCustom>();
    MainWindowTest::TearDown();
  }
  QByteArray iniBytes() const {
    QFile file(configDir.filePath("Postwright.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  frmCustom &options() {
    form().cmdOptions->click();
    return *Forms::Loaded<frmCustom>();
  }
  void saveAndClose(frmCustom &f) { QTest::mouseClick(f.Command1, Qt::LeftButton); }
};

// The window says so and keeps the edits; the file keeps every template, later reads give them,
// and a later save of something else does not carry the failed edits into the file.
TEST_F(TemplateSaveFailureTest, ASaveTheDiskCutsShortShowsTheBoxAndKeepsEveryTemplate) {
  load();
  frmCustom &f = options();
  QTest::keyClicks(f.txtName[3], "mine");
  saveAndClose(f);
  ASSERT_TRUE(boxes.boxes.isEmpty());
  ASSERT_FALSE(f.Visible());
  const QStringList stored = storedTemplates();
  ASSERT_EQ(stored[15], "mine");
  const QByteArray before = iniBytes();

  options();
  const QString edit(300, 'e');
  QTest::keyClicks(f.txtName[4], edit);
  QTest::keyClicks(f.txtMailCall[3], edit);
  {
    const FileSizeLimit limit(rlim_t(before.size()));
    saveAndClose(f);
  }

  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_TRUE(boxes.boxes[0].prompt.startsWith("There was an error saving your templates."))
      << boxes.boxes[0].prompt.toStdString();
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.txtName[4]->Text(), edit);
  EXPECT_EQ(iniBytes(), before);
  EXPECT_EQ(storedTemplates(), stored);

  const QString subject = form().txtSubject->Text();
  QTest::keyClick(form().txtSubject, Qt::Key_End);
  QTest::keyClicks(form().txtSubject, "!");
  EXPECT_EQ(Settings::Get("data", "lastSubject", "absent"), subject + "!");
  EXPECT_EQ(storedTemplates(), stored);
  EXPECT_FALSE(iniBytes().contains(edit.toUtf8()));
}
