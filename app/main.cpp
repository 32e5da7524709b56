// The program: the desktop forms and the message loop.
#include <QApplication>

#include "app/MainForm.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
  ConfigureGraphics();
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
