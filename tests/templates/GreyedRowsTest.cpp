#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "platform/Skin.h"
#include "shell/frmSplash.h"
#include "shell/modSkin.h"
#include "support/SkinnedWindows.h"
#include "templates/frmCustom.h"

namespace {
using GreyedRowsTest = SkinnedWindowTest;

// How a box shows inside its frame: its ground (the commonest colour) and its darkest ink.
struct Look {
  QRgb ground, ink;
};

Look LookOf(QWidget *box) {
  const QImage shown = ShownOnScreen(box, box->rect().adjusted(4, 4, -4, -4));
  QHash<QRgb, int> counts;
  QRgb ink = qRgb(255, 255, 255);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb pixel = shown.pixel(x, y);
      ++counts[pixel];
      if (qGray(pixel) < qGray(ink))
        ink = pixel;
    }
  QRgb ground = 0;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > counts.value(ground))
      ground = it.key();
  return {ground, ink};
}
} // namespace

// Under the skin, a locked built-in box shows greyed, as a disabled desktop box does; ticking the
// check box unlocks it, and it shows in the skin's colours like the custom rows. A skin without a
// style sheet passes its window's colours down to the controls, so it is tried too.
TEST_F(GreyedRowsTest, LockedBuiltInBoxesShowGreyedAndTakeTheSkinColoursWhenUnlocked) {
  writeData("plain-skin.ini", "[Skin]\nBackColor=255, 255, 255\nForeColor=0, 0, 0\n"
                              "PanelColor=235, 235, 235\nStyle=Fusion\n");
  Skin plain(nullptr, dataPath("plain-skin.ini"));
  const struct {
    const char *name;
    Skin *skin;
  } skins[] = {{"the program's skin", modSkin::objSkin}, {"a skin without a style sheet", &plain}};
  Form1 &main = load();
  for (const auto &c : skins) {
    SCOPED_TRACE(c.name);
    Forms::Unload<frmCustom>();
    modSkin::objSkin = c.skin;
    main.cmdOptions->click();
    frmCustom &editor = *Forms::Loaded<frmCustom>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    TextBox *builtIn = editor.txtLinkOpen01[0];
    TextBox *custom = editor.txtLinkOpen01[3];
    custom->SetText(builtIn->Text());

    const Look locked = LookOf(builtIn);
    const Look editable = LookOf(custom);
    QTest::mouseClick(editor.Check1, Qt::LeftButton, {}, QPoint(5, editor.Check1->height() / 2));
    ASSERT_TRUE(builtIn->Enabled());
    const Look unlocked = LookOf(builtIn);

    const QRgb back = c.skin->BackColor().rgb();
    EXPECT_EQ(editable.ground, back);
    EXPECT_EQ(unlocked.ground, back);
    EXPECT_EQ(unlocked.ink, editable.ink);
    EXPECT_NE(locked.ground, back) << "a greyed ground";
    EXPECT_GT(qGray(locked.ink), qGray(editable.ink)) << "greyed text";
  }
}
