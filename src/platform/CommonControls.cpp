/*
 * Places the parts of the tab strip and the status bar by hand. A tab strip gives its bar the
 * height its tabs ask for, at most its own height, and puts the body below; it does so again when
 * its geometry, its tabs or the bar's layout change. A status bar keeps each panel's width in
 * twips and lays the panel labels end to end on its strip.
 */
#include "platform/CommonControls.h"

#include <QEvent>

int TabStripBar::NaturalHeight() const {
  int height = 0;
  for (int i = 0; i < count(); ++i)
    height = qMax(height, QTabBar::tabSizeHint(i).height());
  return height;
}

QSize TabStripBar::tabSizeHint(int index) const {
  QSize size = QTabBar::tabSizeHint(index);
  size.setHeight(qMin(size.height(), parentWidget()->height()));
  return size;
}

TabStrip::TabStrip(QWidget *container)
    : QFrame(container), Control(this), bar_(new TabStripBar(this)), body_(new QFrame(this)) {
  body_->setFrameShape(QFrame::StyledPanel);
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  connect(bar_, &QTabBar::currentChanged, this, [this](int) {
    // Adding the first tab makes it current and emits currentChanged; adding_ keeps that from
    // counting as a selection.
    if (!adding_)
      emit Click();
  });
}

void TabStrip::AddTab(const QString &caption, const QString &key) {
  adding_ = true;
  bar_->addTab(caption);
  adding_ = false;
  keys_ << key;
  placeParts();
}

void TabStrip::SelectTab(int index) {
  // Selecting the tab already current changes nothing in the bar: SelectTab(2) with index 1
  // current raises Click here, since setCurrentIndex(1) would emit nothing.
  if (index - 1 == bar_->currentIndex())
    emit Click();
  else
    bar_->setCurrentIndex(index - 1);
}

void TabStrip::ApplyGeometry() {
  Control::ApplyGeometry();
  placeParts();
}

// The bar asks for a new layout when its tabs change size: another font or style.
bool TabStrip::event(QEvent *event) {
  if (event->type() == QEvent::LayoutRequest)
    placeParts();
  return QFrame::event(event);
}

// The bar takes the height its tabs need, so it is placed again whenever they change.
void TabStrip::placeParts() {
  const int tabHeight = qMin(bar_->NaturalHeight(), height());
  bar_->setGeometry(0, 0, width(), tabHeight);
  // The body overlaps the bar's bottom row by one pixel: a 300-pixel strip with 25-pixel tabs gets
  // a body at y 24, 276 high.
  body_->setGeometry(0, tabHeight - 1, width(), qMax(0, height() - tabHeight + 1));
}

// The panels lie on a strip of their own, placed by hand, so that panels wider than the window
// never make the window grow.
StatusBar::StatusBar(QWidget *window) : QStatusBar(window), Control(this), strip_(new QWidget) {
  setSizeGripEnabled(false);
  strip_->setMinimumSize(0, 0);
  strip_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  addWidget(strip_, 1);
  AddPanel();
}

void StatusBar::AddPanel() {
  auto *label = new QLabel(strip_);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->show();
  // A new panel starts 1440 twips wide, 96 pixels at 15 twips to the pixel.
  panels_.append({label, 1440.0f});
  placePanels();
}

void StatusBar::placePanels() {
  // Two panels of 1440 twips put the second at pixel 96, 96 wide, and each fills the strip's
  // height.
  for (int i = 1; i <= panels_.size(); ++i)
    panels_[i - 1].label->setGeometry(TwipsToPixels(PanelLeft(i)), 0, TwipsToPixels(PanelWidth(i)),
                                      strip_->height());
}

void StatusBar::resizeEvent(QResizeEvent *event) {
  QStatusBar::resizeEvent(event);
  placePanels();
}

QString StatusBar::PanelText(int index) const {
  return index >= 1 && index <= panels_.size() ? panels_[index - 1].label->text() : QString();
}

void StatusBar::SetPanelText(int index, const QString &text) {
  if (index >= 1 && index <= panels_.size())
    panels_[index - 1].label->setText(text);
}

float StatusBar::PanelWidth(int index) const {
  return index >= 1 && index <= panels_.size() ? panels_[index - 1].width : 0.0f;
}

void StatusBar::SetPanelWidth(int index, float twips) {
  if (index < 1 || index > panels_.size())
    return;
  panels_[index - 1].width = twips;
  placePanels();
}

float StatusBar::PanelLeft(int index) const {
  float left = 0;
  for (int i = 1; i < index && i <= panels_.size(); ++i)
    left += panels_[i - 1].width;
  return left;
}

void StatusBar::ApplyGeometry() { setFixedHeight(TwipsToPixels(Height())); }
