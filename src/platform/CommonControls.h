#pragma once
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QTabBar>

#include "platform/Control.h"

// The row of tabs of a tab strip. A tab is never taller than the strip that the window's design
// sizes, so it shows whole.
class TabStripBar : public QTabBar {
public:
  using QTabBar::QTabBar;
  // The height the tabs ask for, before the strip limits it.
  int NaturalHeight() const;

protected:
  QSize tabSizeHint(int index) const override;
};

// A tab strip: a row of tabs over a body on which other controls of the window may lie.
// Tabs count from 1. Selecting a tab, by the user or from code, raises Click.
class TabStrip : public QFrame, public Control {
  Q_OBJECT
public:
  explicit TabStrip(QWidget *container);
  QString TypeName() const override { return QStringLiteral("TabStrip"); }
  void AddTab(const QString &caption, const QString &key = QString());
  int TabCount() const { return bar_->count(); }
  QString TabCaption(int index) const { return bar_->tabText(index - 1); }
  QString TabKey(int index) const { return keys_.value(index - 1); }
  int SelectedIndex() const { return bar_->currentIndex() + 1; }
  QString SelectedCaption() const { return TabCaption(SelectedIndex()); }
  void SelectTab(int index);
  QTabBar *Bar() const { return bar_; }
signals:
  void Click();

protected:
  void ApplyGeometry() override;
  bool event(QEvent *event) override;

private:
  void placeParts();
  TabStripBar *bar_;
  QFrame *body_;
  QStringList keys_;
  bool adding_ = false;
};

// A status bar along the bottom of its window, with panels of settable width (in twips);
// panels count from 1.
class StatusBar : public QStatusBar, public Control {
  Q_OBJECT
public:
  explicit StatusBar(QWidget *window);
  QString TypeName() const override { return QStringLiteral("StatusBar"); }
  int PanelCount() const { return panels_.size(); }
  void AddPanel();
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString &text);
  float PanelWidth(int index) const;
  void SetPanelWidth(int index, float twips);
  // Where the panel starts: the end of the panels before it.
  float PanelLeft(int index) const;

protected:
  // The window places the bar; only its height is the control's own.
  void ApplyGeometry() override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void placePanels();
  QWidget *strip_;
  struct Panel {
    QLabel *label;
    float width;
  };
  QList<Panel> panels_;
};
