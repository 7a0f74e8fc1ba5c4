#include "platform/WebBrowser.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>

#include "platform/EventQueue.h"

namespace {
// A window of its own that the program does not track; it goes when the user or its page closes it,
// and bears its page's title, as a browser's window does. It takes the size the page asks for; left
// to itself it would open with no size at all, so a page that names none gets one to read a page
// in.
WebBrowser *NewPopup(const QRect &requested) {
  auto *popup = new WebBrowser;
  popup->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(popup->page(), &QWebEnginePage::windowCloseRequested, popup, &QWidget::close);
  QObject::connect(popup->page(), &QWebEnginePage::titleChanged, popup, &QWidget::setWindowTitle);
  popup->resize(requested.isEmpty() ? QSize(800, 600) : requested.size());
  popup->show();
  return popup;
}
} // namespace

WebBrowser::WebBrowser(QWidget *parent) : QWebEngineView(parent), document(this) {
  connect(page(), &QWebEnginePage::newWindowRequested, this, &WebBrowser::NewWindowRequested);
  connect(page(), &QWebEnginePage::loadStarted, this,
          [this] { Deliver([this] { emit DownloadBegin(); }); });
  connect(page(), &QWebEnginePage::loadFinished, this,
          [this] { Deliver([this] { emit DownloadComplete(); }); });
  connect(page(), &QWebEnginePage::titleChanged, this,
          [this](const QString &title) { Deliver([this, title] { emit TitleChange(title); }); });
  connect(page(), &QWebEnginePage::linkHovered, this,
          [this](const QString &url) { Deliver([this, url] { emit StatusTextChange(url); }); });
}

void WebBrowser::Navigate(const QString &text) {
  const QUrl url = QUrl::fromUserInput(text);
  if (url.isValid())
    load(url);
}

void WebBrowser::GoBack() {
  if (history()->canGoBack())
    back();
}

void WebBrowser::GoForward() {
  if (history()->canGoForward())
    forward();
}

void WebBrowser::Stop() { stop(); }

void WebBrowser::Refresh() { reload(); }

QString WebBrowser::LocationURL() const { return QString::fromLatin1(url().toEncoded()); }

void WebBrowser::SetFocus() { setFocus(Qt::OtherFocusReason); }

HtmlDocument *WebBrowser::Document() { return &document; }

std::optional<QVariant> WebBrowser::RunScript(const QString &script, int timeoutMs) {
  // Shared with the callback, which may come after a timeout has ended the wait.
  struct Wait {
    QEventLoop *loop = nullptr;
    std::optional<QVariant> result;
  };
  auto wait = std::make_shared<Wait>();
  QEventLoop loop;
  wait->loop = &loop;
  const EventQueue::Hold hold;
  page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [wait](const QVariant &v) {
    wait->result = v;
    if (wait->loop)
      wait->loop->quit();
  });
  if (!wait->result) {
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  wait->loop = nullptr;
  return wait->result;
}

void WebBrowser::Deliver(std::function<void()> event) { EventQueue::Post(this, std::move(event)); }

bool WebBrowser::NewWindowAllowed() {
  bool cancel = false;
  emit NewWindow2(cancel);
  return !cancel;
}

void WebBrowser::NewWindowRequested(QWebEngineNewWindowRequest &request) {
  if (EventQueue::Holding()) {
    // The page cannot wait for the held handler, and a window handed to it now would load and run
    // before the handler could refuse it: the request is dropped, and only a window that the
    // handler allows opens afterwards, at the requested address.
    const QUrl url = request.requestedUrl();
    const QRect geometry = request.requestedGeometry();
    Deliver([this, url, geometry] {
      if (NewWindowAllowed())
        NewPopup(geometry)->load(url);
    });
    return;
  }
  // Nothing is held, so the handler runs now and its answer decides.
  bool allowed = false;
  EventQueue::Deliver(this, [this, &allowed] { allowed = NewWindowAllowed(); });
  if (allowed)
    request.openIn(NewPopup(request.requestedGeometry())->page());
}
