// The command button's picture; the rest of the button is with the other controls.
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "platform/Controls.h"

void CommandButton::SetPicture(const QIcon &picture) {
  picture_ = picture;
  update();
}

// The style draws the button without caption or icon; the picture and the caption go on it, the
// picture at the smallest size it comes in (drawn for that size, so sharp) unless it must shrink.
void CommandButton::paintEvent(QPaintEvent *event) {
  if (picture_.isNull()) {
    QPushButton::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButton, option);

  QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  if (option.state & (QStyle::State_On | QStyle::State_Sunken))
    content.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                      style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  const int captionHeight = text().isEmpty() ? 0 : fontMetrics().height();
  const int gap = captionHeight > 0 ? 2 : 0;
  const QList<QSize> sizes = picture_.availableSizes();
  QSize size =
      sizes.isEmpty()
          ? content.size()
          : *std::min_element(sizes.begin(), sizes.end(),
                              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
  const QSize room(content.width(), std::max(0, content.height() - captionHeight - gap));
  if (size.width() > room.width() || size.height() > room.height())
    size.scale(room, Qt::KeepAspectRatio);

  const int top = content.top() + (content.height() - size.height() - gap - captionHeight) / 2;
  const QRect pictureRect(content.left() + (content.width() - size.width()) / 2, top, size.width(),
                          size.height());
  picture_.paint(&painter, pictureRect, Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
  const QRect captionRect(content.left(), pictureRect.bottom() + 1 + gap, content.width(),
                          captionHeight);
  style()->drawItemText(&painter, captionRect,
                        Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                        isEnabled(), text(), QPalette::ButtonText);
}
