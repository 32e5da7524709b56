// What the program asks of the graphics stack before the first OpenGL context exists.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include "app/Startup.h"

namespace {

// Puts the variable back as it was when the test ends.
class RasterizerThreadsTest : public ::testing::Test {
protected:
  void SetUp() override {
    wasSet_ = qEnvironmentVariableIsSet("LP_NUM_THREADS");
    saved_ = qgetenv("LP_NUM_THREADS");
  }
  void TearDown() override {
    if (wasSet_) {
      qputenv("LP_NUM_THREADS", saved_);
    } else {
      qunsetenv("LP_NUM_THREADS");
    }
  }

private:
  bool wasSet_ = false;
  QByteArray saved_;
};

struct ThreadsCase {
  unsigned cores;
  const char* chosen;
};

TEST_F(RasterizerThreadsTest, AtMostTwoWorkersAndNoneOnOneCore) {
  const ThreadsCase cases[] = {{0, "0"}, {1, "0"}, {2, "2"}, {3, "2"}, {8, "2"}, {64, "2"}};
  for (const ThreadsCase& c : cases) {
    SCOPED_TRACE(c.cores);
    qunsetenv("LP_NUM_THREADS");
    ChooseSoftwareRasterizerThreads(c.cores);
    EXPECT_EQ(qgetenv("LP_NUM_THREADS"), QByteArray(c.chosen));
  }
}

TEST_F(RasterizerThreadsTest, ACountTheUserSetStands) {
  for (const char* set : {"7", "0", ""}) {
    SCOPED_TRACE(set);
    qputenv("LP_NUM_THREADS", set);
    ChooseSoftwareRasterizerThreads(8);
    EXPECT_EQ(qgetenv("LP_NUM_THREADS"), QByteArray(set));
  }
}

// The test program sets up the graphics as the program does, before its application object; the
// environment it was started with is the one the process image holds.
TEST(GraphicsSetUp, ChoosesTheRasterizerThreads) {
  QFile start(QStringLiteral("/proc/self/environ"));
  ASSERT_TRUE(start.open(QIODevice::ReadOnly));
  for (const QByteArray& entry : start.readAll().split('\0'))
    if (entry.startsWith("LP_NUM_THREADS=")) GTEST_SKIP() << "the count was set before the start";
  ASSERT_TRUE(qEnvironmentVariableIsSet("LP_NUM_THREADS"));
  bool number = false;
  const int threads = qEnvironmentVariableIntValue("LP_NUM_THREADS", &number);
  EXPECT_TRUE(number);
  EXPECT_GE(threads, 0);
  EXPECT_LE(threads, 2);
}

}  // namespace
