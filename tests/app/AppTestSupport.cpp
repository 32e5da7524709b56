#include "tests/app/AppTestSupport.h"

#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "app/Startup.h"

QApplication& TestApp() { return *qApp; }

bool WaitExposed(QWidget& window) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (window.windowHandle() && window.windowHandle()->isExposed()) return true;
  }
  return false;
}

// The shell's tests run inside one application object and the modules' start-up, made before any
// test as the program makes them.
int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QSurfaceFormat::setDefaultFormat(format);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  InitializeModules();
  const int result = RUN_ALL_TESTS();
  FinalizeModules();
  return result;
}
