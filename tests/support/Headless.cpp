/*
 * Fills in headless Qt and browser settings only where the environment leaves them unset, and
 * turns on shared OpenGL contexts, which must precede the application object.
 */
#include "Headless.h"

#include <QCoreApplication>

void PrepareHeadless() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--no-sandbox --disable-gpu --disable-background-networking --disable-component-update "
            "--proxy-server=127.0.0.1:9");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
