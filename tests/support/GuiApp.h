#pragma once
// The GUI application that GL and text tests need. It is destroyed at the end of the test run,
// before static destruction (its destructor needs Qt's font cache, which static destruction may
// already have taken down). Header-only, so suites that link no support library can use it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

class GuiApp : public ::testing::Environment {
public:
  // Makes the application when there is none; false when another kind of Qt application runs.
  static bool Ensure() {
    if (auto* app = QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(app) != nullptr;
    static int argc = 1;
    static char name[] = "brackenmoor-test";
    static char* argv[] = {name, nullptr};
    auto env = std::make_unique<GuiApp>();
    env->app_ = std::make_unique<QGuiApplication>(argc, argv);
    ::testing::AddGlobalTestEnvironment(env.release());
    return true;
  }
  void TearDown() override { app_.reset(); }

private:
  std::unique_ptr<QGuiApplication> app_;
};
