#pragma once
#include <QList>
#include <QVariant>
#include <QWebEngineView>
#include <functional>
#include <optional>

#include "platform/HtmlDocument.h"

// The embedded browser control. Its events are delivered on the UI thread; events that arrive
// while a document call waits for its script are held and delivered, in order, from the event
// loop once the call has returned, so a handler never runs inside another.
class WebBrowser : public QWebEngineView {
  Q_OBJECT
public:
  explicit WebBrowser(QWidget *parent = nullptr);

  void Navigate(const QString &text);
  void GoBack();
  void GoForward();
  void Stop();
  void Refresh();
  QString LocationURL() const;
  void SetFocus();
  HtmlDocument *Document();

  // Runs a script in the application world, out of reach of the page's own scripts, and waits
  // for its result: nothing when none comes in time; a script that throws gives an empty QVariant.
  std::optional<QVariant> RunScript(const QString &script, int timeoutMs = 5000);

signals:
  void DownloadBegin();
  void DownloadComplete();
  void TitleChange(const QString &title);
  void StatusTextChange(const QString &text);
  // Setting Cancel drops the request; otherwise the page opens in a separate top-level window.
  void NewWindow2(bool &Cancel);

private:
  class Page;
  QWebEnginePage *NewWindowRequested();
  bool Holding() const;
  void Deliver(std::function<void()> event);
  void DeliverHeld();

  HtmlDocument document;
  int waiting = 0;
  bool delivering = false;
  QList<std::function<void()>> held;
};
