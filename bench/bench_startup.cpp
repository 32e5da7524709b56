// Start-up: the wall time from starting a process to its main window shown on the screen, for the
// program's main window (the modules' start-up, every form and the render window's set-up, as the
// program starts) and for an empty Qt main window with one OpenGL child, alternating in the same run.
//  - startup: the program's time / the empty window's time (the best of each's runs).
// Each run starts this program anew in a child mode; the child reports on a pipe once its window is
// exposed and its OpenGL child has drawn, and exits. Needs an X server (run under xvfb-run).
// Options: --runs=N starts each kind N times instead of 5.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/Startup.h"

namespace {

// Waits (up to 10 s) until the window is exposed and Ready() holds.
template <typename Ready>
bool WaitShown(QWidget& window, Ready ready) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (window.windowHandle() && window.windowHandle()->isExposed() && ready()) return true;
  }
  return false;
}

class PaintedGlWidget : public QOpenGLWidget {
public:
  using QOpenGLWidget::QOpenGLWidget;
  bool painted = false;

protected:
  void paintGL() override { painted = true; }
};

// The child modes: make the window, report on the pipe, leave.
int RunChild(const std::string& kind, int argc, char** argv, int reportFd) {
  bool shown = false;
  ConfigureGraphics();
  QApplication app(argc, argv);
  if (kind == "empty") {
    QMainWindow window;
    auto* gl = new PaintedGlWidget(&window);
    window.setCentralWidget(gl);
    window.resize(1024, 768);
    window.show();
    shown = WaitShown(window, [gl] { return gl->painted; });
  } else {
    QApplication::setApplicationName(QStringLiteral("Brackenmoor"));
    InitializeModules();
    {
      TMainForm window;
      window.show();
      shown = WaitShown(window, [] { return true; });
    }
    FinalizeModules();
  }
  const char byte = shown ? '1' : '0';
  if (write(reportFd, &byte, 1) != 1) return 1;
  return shown ? 0 : 1;
}

// Starts this program in a child mode; seconds from the start to its report, or a negative value.
double TimeChild(const char* self, const std::string& kind) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const auto begin = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string mode = "--child=" + kind;
    const std::string fd = "--report=" + std::to_string(fds[1]);
    execl(self, self, mode.c_str(), fd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char byte = '0';
  const bool reported = pid > 0 && read(fds[0], &byte, 1) == 1 && byte == '1';
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return reported ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  std::string child;
  int reportFd = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(arg.c_str() + 7));
    if (arg.rfind("--child=", 0) == 0) child = arg.substr(8);
    if (arg.rfind("--report=", 0) == 0) reportFd = std::atoi(arg.c_str() + 9);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!child.empty()) return RunChild(child, argc, argv, reportFd);

  std::vector<double> program, empty;
  for (int i = 0; i < runs; ++i) {
    for (const char* kind : {"empty", "main"}) {
      const double seconds = TimeChild("/proc/self/exe", kind);
      if (seconds < 0) {
        std::fprintf(stderr, "the %s window was not shown\n", kind);
        std::printf("ratio startup: unavailable\n");
        return 1;
      }
      (std::string(kind) == "main" ? program : empty).push_back(seconds);
      std::printf("run %d: %s window shown after %.0f ms\n", i + 1, kind, seconds * 1000);
    }
  }
  const double best = *std::min_element(program.begin(), program.end());
  const double baseline = *std::min_element(empty.begin(), empty.end());
  std::printf("ratio startup: %.3f   (real time main window %.0f ms / empty window with an OpenGL child %.0f ms)\n",
              best / baseline, best * 1000, baseline * 1000);
  std::fflush(stdout);
  return 0;
}
