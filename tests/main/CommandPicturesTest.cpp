/*
 * Checks on a skinned main window that each listed command button carries a picture no other
 * listed button shares, draws it at 24 by 24 unscaled, and shows its caption below it inside the
 * button. One helper scans a grab of the button for the picture pixel by pixel. A second helper
 * bounds the dark pixels left outside the found picture, which the test takes as the caption.
 */
#include <QApplication>
#include <QImage>
#include <optional>

#include "shell/frmSplash.h"
#include "shell/modLivrey.h"
#include "shell/modSkin.h"
#include "support/SkinnedWindows.h"

namespace {
// Where the picture lies in the image, drawn pixel for pixel: every opaque pixel of the picture
// is found unchanged there.
std::optional<QRect> Find(const QImage &image, const QImage &picture) {
  // Every placement where the picture fits wholly inside the image is tried, row by row from the
  // top, so the first match in reading order is returned.
  for (int top = 0; top + picture.height() <= image.height(); ++top)
    for (int left = 0; left + picture.width() <= image.width(); ++left) {
      bool found = true;
      for (int y = 0; found && y < picture.height(); ++y)
        for (int x = 0; found && x < picture.width(); ++x) {
          const QRgb p = picture.pixel(x, y);
          // Partly transparent picture pixels match anything, since blending changes them; the
          // grabbed pixel has its alpha forced opaque before it is compared with the picture's
          // opaque value.
          found = qAlpha(p) < 255 || (image.pixel(left + x, top + y) | 0xff000000) == p;
        }
      if (found)
        return QRect(QPoint(left, top), picture.size());
    }
  return std::nullopt;
}

// The dark pixels outside the picture: the caption.
QRect CaptionBounds(const QImage &image, const QRect &picture) {
  // A null QRect united with a one-pixel rect yields that rect, so the bounds grow from nothing
  // and stay empty when no dark pixel lies outside the picture.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!picture.contains(x, y) && qGray(image.pixel(x, y)) < 100)
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}
} // namespace

using CommandPicturesTest = SkinnedWindowTest;

TEST_F(CommandPicturesTest, EachCommandButtonShowsItsOwnPictureAboveItsCaption) {
  Form1 &f = load();
  f.Show();
  QApplication::processEvents();
  const struct {
    CommandButton *button;
    QString caption;
  } buttons[] = {
      {f.cmdMessage, "Auto-Insert"},
      {f.cmdPreview, "Preview"},
      {f.cmdCopy, "Copy"},
      {f.cmdSave, "Save"},
      {f.cmdLoad, "Load"},
      {f.cmdOptions, "Options"},
      {f.Command1, "Visit " + modLivrey::strWebsite},
  };
  QList<QImage> seen;
  for (const auto &b : buttons) {
    SCOPED_TRACE(b.caption.toStdString());
    EXPECT_EQ(b.button->Caption(), b.caption);
    ASSERT_FALSE(b.button->Picture().isNull());
    const QImage picture =
        b.button->Picture().pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
    // QImage compares by content, so this catches two buttons drawing the same picture.
    EXPECT_FALSE(seen.contains(picture)) << "a picture of its own";
    seen << picture;

    const QImage shot = b.button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const std::optional<QRect> at = Find(shot, picture);
    ASSERT_TRUE(at) << "the picture is drawn at its own size, unscaled";
    const QRect caption = CaptionBounds(shot, *at);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_GT(caption.top(), at->bottom()) << "the caption stands below the picture";
    // The one-pixel inset keeps the caption off the button's border.
    EXPECT_TRUE(b.button->rect().adjusted(1, 1, -1, -1).contains(caption)) << "the caption fits";
  }
}
