#include <QApplication>
#include <QImage>
#include <QScreen>

#include "main/Form3.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include "shell/modSkin.h"
#include "support/SkinnedWindows.h"
#include "templates/frmCustom.h"

namespace {
using SkinLabelWrapTest = SkinnedWindowTest;

// The runs of pixel rows on which the caption leaves ink on the ground: its lines of text.
int InkedLines(const QImage &shown, const QImage &ground) {
  int lines = 0;
  bool inLine = false;
  for (int y = 0; y < shown.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < shown.width() && !ink; ++x)
      ink = shown.pixel(x, y) != ground.pixel(x, y);
    lines += ink && !inLine;
    inLine = ink;
  }
  return lines;
}

// The skin label that covers the plain label.
SkinLabel *MirrorOf(const Form &window, const Label *label) {
  for (Control *control : window.Controls())
    if (control->TypeName() == "SkinLabel" && control->Container() == label->Container() &&
        control->Widget()->geometry() == label->geometry())
      return static_cast<SkinLabel *>(control);
  return nullptr;
}
} // namespace

// Each shown, skinned window: the skin label in front of each plain label lays out the caption
// just as the plain label does, in as many lines, a wrapped caption included. Each caption is
// looked at alone, the window's other labels hidden, as labels of a window may overlap.
TEST_F(SkinLabelWrapTest, ASkinLabelShowsItsCaptionInTheLinesOfThePlainLabel) {
  writeData("messages.txt", "a message|a subject\r\n");
  Form1 &main = load();
  main.Show();
  main.cmdOptions->click();
  main.cmdLoad->click();
  main.mnuAboutItem->Item(0)->trigger();
  QApplication::processEvents();
  const QList<Form *> windows = {&main, Forms::Loaded<frmCustom>(), Forms::Loaded<Form3>(),
                                 Forms::Loaded<frmAbout>()};
  QMap<const Label *, int> linesOf;
  for (Form *window : windows) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    QList<QWidget *> captions;
    for (Control *control : window->Controls())
      if (control->TypeName().endsWith("Label") && control->Visible())
        captions << control->Widget();
    for (QWidget *caption : captions)
      caption->hide();
    for (Control *control : window->Controls()) {
      if (control->TypeName() != "Label" || !captions.contains(control->Widget()))
        continue;
      auto *label = static_cast<Label *>(control);
      SCOPED_TRACE(label->Caption().toStdString());
      SkinLabel *skin = MirrorOf(*window, label);
      ASSERT_NE(skin, nullptr);
      const QImage ground = ShownOnScreen(label);
      label->SetVisible(true);
      const QImage plain = ShownOnScreen(label);
      skin->SetVisible(true);
      const QImage skinned = ShownOnScreen(label);
      label->SetVisible(false);
      skin->SetVisible(false);

      EXPECT_EQ(skinned, plain);
      const int lines = InkedLines(plain, ground);
      EXPECT_EQ(InkedLines(skinned, ground), lines);
      linesOf[label] = lines;
    }
    for (QWidget *caption : captions)
      caption->show();
  }
  EXPECT_GT(linesOf.value(Forms::Loaded<frmCustom>()->Label6), 1) << "the editor's instruction";
}
