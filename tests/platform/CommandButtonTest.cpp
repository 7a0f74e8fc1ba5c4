#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Controls.h"

namespace {
const QColor PictureColour(230, 0, 0), CaptionColour(0, 0, 230);

QPixmap Solid(int size, const QColor &colour) {
  QPixmap pixmap(size, size);
  pixmap.fill(colour);
  return pixmap;
}

// The smallest rectangle holding every pixel of the image that passes the test.
QRect Bounds(const QImage &image, const std::function<bool(QColor)> &test) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (test(image.pixelColor(x, y)))
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}

bool IsPicture(QColor c) { return c.red() > 200 && c.green() < 40 && c.blue() < 40; }
// Caption pixels, antialiased edges included: blue well above the other channels.
bool IsCaption(QColor c) { return c.blue() - std::max(c.red(), c.green()) > 60; }

struct Rendered {
  QRect picture, caption, button;
  QImage image;
};

Rendered Render(float width, float height, const QIcon &picture, bool enabled = true) {
  QWidget container;
  container.resize(300, 200);
  CommandButton button(&container);
  button.Move(150, 150, width, height);
  button.SetCaption("Save");
  button.SetForeColor(CaptionColour);
  button.SetPicture(picture);
  button.SetEnabled(enabled);
  container.show();
  const QImage image = button.grab().toImage();
  return {Bounds(image, IsPicture), Bounds(image, IsCaption), button.rect(), image};
}
} // namespace

// The command row's buttons: square, and the Auto-Insert button twice as wide.
TEST(CommandButtonTest, APictureIsDrawnCentredAboveTheCaption) {
  const struct {
    const char *name;
    float width, height;
    int pictureSize, drawnSize;
  } cases[] = {
      {"square button", 795, 795, 24, 24},
      {"wide button", 1590, 795, 24, 24},
      {"picture too large: shrunk to leave the caption room", 795, 795, 64, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Rendered r = Render(c.width, c.height, QIcon(Solid(c.pictureSize, PictureColour)));
    ASSERT_FALSE(r.picture.isEmpty());
    ASSERT_FALSE(r.caption.isEmpty());
    if (c.drawnSize > 0)
      EXPECT_EQ(r.picture.size(), QSize(c.drawnSize, c.drawnSize));
    else
      EXPECT_LT(r.picture.height(), c.pictureSize);
    EXPECT_EQ(r.picture.width(), r.picture.height());
    EXPECT_LT(r.picture.bottom(), r.caption.top()) << "the picture stands above the caption";
    EXPECT_TRUE(r.button.contains(r.picture));
    EXPECT_TRUE(r.button.adjusted(1, 1, -1, -1).contains(r.caption)) << "the caption fits";
    EXPECT_NEAR(r.picture.center().x(), r.button.center().x(), 1);
    EXPECT_NEAR(r.caption.center().x(), r.button.center().x(), 2);
  }
}

// A picture that comes in several sizes is drawn at its own smallest size, not scaled from a
// larger one, so it stays sharp.
TEST(CommandButtonTest, APictureIsDrawnAtItsSmallestSize) {
  QIcon picture;
  picture.addPixmap(Solid(48, Qt::green));
  picture.addPixmap(Solid(24, PictureColour));
  const Rendered r = Render(795, 795, picture);
  EXPECT_EQ(r.picture.size(), QSize(24, 24));
}

TEST(CommandButtonTest, ADisabledButtonGreysItsPicture) {
  const Rendered red = Render(795, 795, QIcon(Solid(24, PictureColour)), false);
  const Rendered green = Render(795, 795, QIcon(Solid(24, Qt::green)), false);
  EXPECT_TRUE(red.picture.isEmpty()) << "no colour of the picture shows";
  // Still drawn: two pictures of different colours leave different greys in the same place.
  QRect differs;
  for (int y = 0; y < red.image.height(); ++y)
    for (int x = 0; x < red.image.width(); ++x)
      if (red.image.pixel(x, y) != green.image.pixel(x, y))
        differs |= QRect(x, y, 1, 1);
  EXPECT_EQ(differs.size(), QSize(24, 24));
}

TEST(CommandButtonTest, WithoutAPictureTheCaptionIsCentred) {
  const Rendered r = Render(795, 795, QIcon());
  EXPECT_TRUE(r.picture.isEmpty());
  ASSERT_FALSE(r.caption.isEmpty());
  EXPECT_NEAR(r.caption.center().y(), r.button.center().y(), 2);
}
