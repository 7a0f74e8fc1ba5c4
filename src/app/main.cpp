#include <QApplication>
#include <QFont>

#include "platform/Form.h"
#include "shell/frmSplash.h"

int main(int argc, char **argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // The windows are designed for a small 8-point desktop font.
  QFont font = QApplication::font();
  font.setPointSize(8);
  QApplication::setFont(font);
  Forms::Show<frmSplash>();
  return app.exec();
}
