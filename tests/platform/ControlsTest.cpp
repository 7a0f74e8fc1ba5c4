#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "platform/CommonControls.h"
#include "platform/Controls.h"
#include "platform/Form.h"

namespace {
class Window : public Form {
public:
  Window() { SetClientSize(6000, 4000); }
  int loads = 0;
  int unloads = 0;
  int cancel = 0;

protected:
  void Form_Load() override { ++loads; }
  void Form_Unload(int &Cancel) override {
    ++unloads;
    Cancel = cancel;
  }
};
} // namespace

TEST(ControlsTest, GeometryIsKeptInTwips) {
  QWidget container;
  TextBox box(&container);
  box.Move(60, 240, 1695.5f, 315);
  EXPECT_FLOAT_EQ(box.Width(), 1695.5f);
  EXPECT_EQ(box.geometry(), QRect(4, 16, 113, 21));
  box.SetHeight(std::abs(1465.0f - 1500 - 200));
  EXPECT_FLOAT_EQ(box.Height(), 235);
}

TEST(ControlsTest, TextBoxChangeComesOnlyWhenTheTextChanges) {
  QWidget container;
  TextBox box(&container);
  QSignalSpy changes(&box, &TextBox::Change);
  box.SetText("a");
  box.SetText("a");
  box.SetText("");
  EXPECT_EQ(changes.count(), 2);

  int seen = 0;
  QObject::connect(&box, &TextBox::KeyPress, [&](int &KeyAscii) {
    seen = KeyAscii;
    if (KeyAscii == 'x')
      KeyAscii = 0;
  });
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(&box, &x);
  EXPECT_EQ(seen, 'x');
  EXPECT_EQ(box.Text(), "");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(&box, &enter);
  EXPECT_EQ(seen, 13);
}

TEST(ControlsTest, MultiLineTextGivesAndTakesCrLf) {
  QWidget container;
  MultiLineTextBox box(&container);
  QSignalSpy changes(&box, &MultiLineTextBox::Change);
  box.SetText("one\r\ntwo\r\n");
  EXPECT_EQ(box.Text(), "one\r\ntwo\r\n");
  box.SetText("one\r\ntwo\r\n");
  EXPECT_EQ(changes.count(), 1);
}

TEST(ControlsTest, TextBoxesKeepEveryCharacterTheyAreGiven) {
  QWidget container;
  TextBox line(&container);
  ComboBox combo(&container);
  MultiLineTextBox multi(&container);
  container.show();
  const QString longText = QString(100000, 'x') + "end";
  QString stored;
  QObject::connect(&line, &TextBox::Change, [&] { stored = line.Text(); });
  line.SetText(longText);
  EXPECT_EQ(line.Text(), longText);
  EXPECT_EQ(stored, longText);
  combo.SetText(longText);
  EXPECT_EQ(combo.Text(), longText);
  // One long line, as a stored message may be, among short ones.
  const QString lines = "short line\r\n" + longText + "\r\n";
  multi.SetText(lines);
  QApplication::processEvents();
  EXPECT_EQ(multi.Text(), lines);
}

TEST(ControlsTest, ListBoxSelection) {
  QWidget container;
  ListBox list(&container);
  QSignalSpy clicks(&list, &ListBox::Click);
  for (const char *item : {"a", "b", "c"})
    list.AddItem(item);
  EXPECT_EQ(list.ListIndex(), -1);
  list.SetListIndex(1);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.Text(), "b");
  list.RemoveItem(1);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Items(), QStringList({"a", "c"}));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.List(5), "");
}

TEST(ControlsTest, ComboBoxTypedTextSelectsNoItem) {
  QWidget container;
  ComboBox combo(&container);
  QSignalSpy clicks(&combo, &ComboBox::Click);
  combo.AddItem("text");
  combo.AddItem("html");
  combo.SetListIndex(1);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(combo.Text(), "html");
  EXPECT_EQ(combo.ListIndex(), 1);

  combo.lineEdit()->selectAll();
  QKeyEvent u(QEvent::KeyPress, Qt::Key_U, Qt::NoModifier, "u");
  QApplication::sendEvent(combo.lineEdit(), &u);
  EXPECT_EQ(combo.Text(), "u");
  EXPECT_EQ(combo.ListIndex(), -1);

  combo.SetListIndex(-1);
  EXPECT_EQ(combo.Text(), "");
  EXPECT_EQ(combo.ListIndex(), -1);
}

TEST(ControlsTest, CheckBoxValueFromCodeRaisesClick) {
  QWidget container;
  CheckBox check(&container);
  QSignalSpy clicks(&check, &CheckBox::Click);
  check.SetValue(1);
  check.SetValue(1);
  EXPECT_EQ(check.Value(), 1);
  check.SetValue(2);
  EXPECT_EQ(check.Value(), 2);
  EXPECT_EQ(clicks.count(), 2);
}

TEST(ControlsTest, TabStripSelectionFromCodeRaisesClick) {
  QWidget container;
  TabStrip strip(&container);
  strip.AddTab("Show All", "all");
  strip.AddTab("New Replies ", "replies");
  QSignalSpy clicks(&strip, &TabStrip::Click);
  EXPECT_EQ(strip.SelectedIndex(), 1);
  strip.SelectTab(2);
  EXPECT_EQ(strip.SelectedCaption(), "New Replies ");
  EXPECT_EQ(strip.TabKey(2), "replies");
  strip.SelectTab(2);
  EXPECT_EQ(clicks.count(), 2);
}

TEST(ControlsTest, StatusBarPanels) {
  QWidget window;
  StatusBar bar(&window);
  bar.AddPanel();
  bar.AddPanel();
  EXPECT_EQ(bar.PanelCount(), 3);
  bar.SetPanelWidth(1, 3735);
  bar.SetPanelWidth(2, 65);
  EXPECT_FLOAT_EQ(bar.PanelLeft(2), 3735);
  EXPECT_FLOAT_EQ(bar.PanelLeft(3), 3800);
  bar.SetPanelText(2, "Connecting");
  EXPECT_EQ(bar.PanelText(2), "Connecting");
  bar.SetPanelText(4, "nowhere");
  EXPECT_EQ(bar.PanelText(4), "");
}

TEST(FormsTest, AWindowIsLoadedOnceAndUnloadedByItsCloseBox) {
  Window &w = Forms::Load<Window>();
  EXPECT_EQ(w.loads, 1);
  Window &again = Forms::Show<Window>();
  EXPECT_EQ(&again, &w);
  EXPECT_EQ(w.loads, 1);

  w.cancel = 1;
  EXPECT_FALSE(w.close());
  EXPECT_EQ(Forms::Loaded<Window>(), &w);

  w.cancel = 0;
  EXPECT_TRUE(w.close());
  EXPECT_EQ(Forms::Loaded<Window>(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  Window &fresh = Forms::Load<Window>();
  EXPECT_EQ(fresh.loads, 1);
  Forms::Unload<Window>();
  EXPECT_EQ(Forms::Loaded<Window>(), nullptr);
}

TEST(FormsTest, OuterSizeInTwipsReadsBackWhatWasSet) {
  Window &w = Forms::Load<Window>();
  w.SetWidth(7000);
  w.SetHeight(5000);
  EXPECT_FLOAT_EQ(w.Width(), 7000);
  EXPECT_FLOAT_EQ(w.Height(), 5000);
  w.resize(600, 400);
  EXPECT_FLOAT_EQ(w.Width(), 600 * 15);
  Forms::Unload<Window>();
}
