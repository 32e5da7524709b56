// The program: the desktop forms and the message loop.
#include <QApplication>
#include <QSurfaceFormat>

#include "app/MainForm.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QSurfaceFormat::setDefaultFormat(format);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brackenmoor"));

  InitializeModules();
  int result = 0;
  {
    TMainForm mainForm;
    mainForm.show();
    result = QApplication::exec();
  }
  FinalizeModules();
  return result;
}
