/*
 * Opens the branded website in the browser when the window loads with the link mode "Website",
 * then clears the mode. Its timer starts in the constructor, so the window unloads ten seconds
 * after it is built.
 */
#include "shell/frmWebsite.h"

#include <QUrl>

#include "platform/Desktop.h"
#include "shell/modLivrey.h"

frmWebsite::frmWebsite() {
  Timer1 = new Timer(this);
  Timer1->SetInterval(10000);
  Timer1->SetEnabled(true);
  connect(Timer1, &Timer::Tick, this, &frmWebsite::Timer1_Timer);
}

QString frmWebsite::Link(const QString &website) {
  if (website.contains(QLatin1String("https://"), Qt::CaseInsensitive) ||
      website.contains(QLatin1String("http://"), Qt::CaseInsensitive))
    return website;
  return QStringLiteral("http://") + website;
}

void frmWebsite::Form_Load() {
  modLivrey::InitBranding();
  if (modLivrey::strLinkMode != QLatin1String("Website"))
    return;
  Desktop::OpenUrl(QUrl(Link(modLivrey::strWebsite)));
  // With the mode cleared, the next load returns early until something sets the mode again.
  modLivrey::strLinkMode = QString();
}

void frmWebsite::Timer1_Timer() {
  // No second tick may close a later opener.
  Timer1->SetEnabled(false);
  close();
}
