#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>

#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include "shell/modSkin.h"
#include "support/SkinnedWindows.h"

namespace {
using SkinLabelCoverTest = SkinnedWindowTest;

// The skin label that mirrors the plain label: same container, same caption.
SkinLabel *MirrorOf(const Label *label, const QList<SkinLabel *> &array) {
  for (SkinLabel *skin : array.mid(1))
    if (skin->Container() == label->Container() && skin->Caption() == label->Caption())
      return skin;
  return nullptr;
}

} // namespace

// A skin label in front of its plain label shows its own caption only, on the ground it stands
// on: the window's colour, or a frame's tint.
TEST_F(SkinLabelCoverTest, OnlyTheSkinLabelsCaptionShows) {
  Form1 &main = load();
  main.Show();
  main.mnuAboutItem->Item(0)->trigger();
  frmAbout &about = *Forms::Loaded<frmAbout>();
  QApplication::processEvents();
  const struct {
    Form *window;
    Label *label;
    const QList<SkinLabel *> &array;
  } cases[] = {
      {&about, about.Label2, about.SkinLabel1}, {&about, about.Label3, about.SkinLabel1},
      {&about, about.Label4, about.SkinLabel1}, {&main, main.Label1, main.SkinLabel2},
      {&main, main.Label7, main.SkinLabel2},    {&main, main.Label2, main.SkinLabel1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label->Caption().toStdString());
    SkinLabel *skin = MirrorOf(c.label, c.array);
    ASSERT_NE(skin, nullptr);
    const QImage both = ShownOnScreen(c.label);
    c.label->SetVisible(false);
    const QImage skinAlone = ShownOnScreen(c.label);
    skin->SetVisible(false);
    const QImage ground = ShownOnScreen(c.label);
    c.label->SetVisible(true);
    skin->SetVisible(true);

    EXPECT_EQ(both, skinAlone) << "the plain label shows through";
    EXPECT_NE(skinAlone, ground) << "the caption is drawn";
    // The caption is dark ink on the ground: no pixel is lighter than the ground, and right of
    // the caption the ground shows unchanged.
    for (int y = 0; y < ground.height(); ++y)
      for (int x = 0; x < ground.width(); ++x)
        ASSERT_LE(qGray(skinAlone.pixel(x, y)), qGray(ground.pixel(x, y))) << x << "," << y;
    const int captionEnd = QFontMetrics(skin->font()).horizontalAdvance(skin->Caption()) + 2;
    const QRect beyond(captionEnd, 0, ground.width() - captionEnd, ground.height());
    EXPECT_EQ(skinAlone.copy(beyond), ground.copy(beyond)) << "the skin label's ground";
  }
}
