#pragma once
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

#include "platform/Control.h"

class QMenu;

// The items of one menu, numbered from 0; Click carries the item's index.
class MenuItemArray : public QObject {
  Q_OBJECT
public:
  MenuItemArray(QMenu *menu, const QStringList &captions);
  QAction *Item(int index) const { return items_.value(index); }
  int Count() const { return items_.size(); }
signals:
  void Click(int Index);

private:
  QList<QAction *> items_;
};

// A window of the program. Its size is kept in twips and is the outer size; its controls lie
// on its client area. A window is loaded once (Form_Load runs then) and lives until it is
// unloaded: by its close box, unless Form_Unload cancels, or by Forms::Unload.
class Form : public QMainWindow {
  Q_OBJECT
public:
  explicit Form(Qt::WindowFlags flags = Qt::WindowFlags());

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString &caption) { setWindowTitle(caption); }
  float Width() const;
  float Height() const;
  void SetWidth(float twips);
  void SetHeight(float twips);
  // Sizes the client area, as a window's design gives it.
  void SetClientSize(float width, float height);
  bool Minimized() const { return windowState() & Qt::WindowMinimized; }
  bool Visible() const { return isVisible(); }
  void Show();
  void Hide() { hide(); }
  void CenterOnScreen();

  // Controls in the order they were made, frames' contents included.
  const QList<Control *> &Controls() const { return controls_; }
  QWidget *Client() const { return centralWidget(); }

  // Makes a control in a container of this window and places it.
  template <class C> C *Add(QWidget *container, float left, float top, float width, float height) {
    auto *c = new C(container);
    c->Move(left, top, width, height);
    controls_.append(c);
    return c;
  }

  // Used by Forms: runs Form_Load, and the unloading that follows a close.
  void RunLoad() { Form_Load(); }
  std::function<void()> OnUnloaded;

protected:
  virtual void Form_Load() {}
  virtual void Form_Unload(int &Cancel) { Q_UNUSED(Cancel); }
  virtual void Form_Resize() {}
  virtual void Form_Paint() {}

  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  float outerTwips(int pixels, const std::optional<float> &kept) const;
  QList<Control *> controls_;
  bool closing_ = false;
  // What code set last, while the window has that pixel size.
  std::optional<float> width_, height_;
};

// The one instance of each window class.
namespace Forms {
template <class F> struct Slot { static inline QPointer<F> form; };

template <class F> F *Loaded() { return Slot<F>::form.data(); }

template <class F> F &Load() {
  if (!Slot<F>::form) {
    F *f = new F;
    Slot<F>::form = f;
    f->OnUnloaded = [] { Slot<F>::form = nullptr; };
    f->RunLoad();
  }
  return *Slot<F>::form;
}

template <class F> F &Show() {
  F &f = Load<F>();
  f.Show();
  return f;
}

// Unloads without running any code of the window.
template <class F> void Unload() {
  if (F *f = Slot<F>::form.data()) {
    Slot<F>::form = nullptr;
    delete f;
  }
}
} // namespace Forms
