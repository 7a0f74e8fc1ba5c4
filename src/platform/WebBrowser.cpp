#include "platform/WebBrowser.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <memory>

#include "platform/EventQueue.h"

namespace {
// A window of its own that the program does not track; it goes when the user or its page closes it.
WebBrowser *NewPopup() {
  auto *popup = new WebBrowser;
  popup->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(popup->page(), &QWebEnginePage::windowCloseRequested, popup, &QWidget::close);
  return popup;
}
} // namespace

class WebBrowser::Page : public QWebEnginePage {
public:
  explicit Page(WebBrowser *browser)
      : QWebEnginePage(QWebEngineProfile::defaultProfile(), browser), browser(browser) {}

protected:
  QWebEnginePage *createWindow(WebWindowType) override { return browser->NewWindowRequested(); }

private:
  WebBrowser *browser;
};

WebBrowser::WebBrowser(QWidget *parent) : QWebEngineView(parent), document(this) {
  setPage(new Page(this));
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

QString WebBrowser::LocationURL() const { return url().toString(); }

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

QWebEnginePage *WebBrowser::NewWindowRequested() {
  if (EventQueue::Holding()) {
    // The page needs its answer now; the held handler decides later whether the window stays.
    QPointer<WebBrowser> popup(NewPopup());
    Deliver([this, popup] {
      bool cancel = false;
      emit NewWindow2(cancel);
      if (popup && cancel)
        popup->deleteLater();
      else if (popup)
        popup->show();
    });
    return popup->page();
  }
  // Nothing is held, so the handler runs now and its answer decides.
  bool cancel = false;
  EventQueue::Deliver(this, [this, &cancel] { emit NewWindow2(cancel); });
  if (cancel)
    return nullptr;
  WebBrowser *popup = NewPopup();
  popup->show();
  return popup->page();
}
