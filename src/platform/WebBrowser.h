#pragma once
#include <QVariant>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>
#include <functional>
#include <optional>

#include "platform/HtmlDocument.h"

// The embedded browser control. Its events reach the program through the event queue, so events
// that arrive while a document call waits for its script are delivered after it.
class WebBrowser : public QWebEngineView {
  Q_OBJECT
public:
  explicit WebBrowser(QWidget *parent = nullptr);

  void Navigate(const QString &text);
  void GoBack();
  void GoForward();
  void Stop();
  void Refresh();
  // The address in the browser's encoded form (percent escapes kept), as it goes on the wire.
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
  // Nothing of a cancelled window is loaded or run.
  void NewWindow2(bool &Cancel);

private:
  void NewWindowRequested(QWebEngineNewWindowRequest &request);
  bool NewWindowAllowed();
  void Deliver(std::function<void()> event);

  HtmlDocument document;
};
