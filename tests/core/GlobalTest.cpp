/*
 * Tests the global module's named timers on a clock the test moves by hand, plus its text routines
 * for IDs and numbers. The fixture starts the module and points the tick source at its own `now`
 * field. TearDown clears the source and then finalizes, so every test begins and ends with an
 * empty timer table. Each timer test registers names with AddTimer and then drives DoTick through
 * Tick, which reports whether the callback ran. The remaining tests are tables of inputs and
 * expected outputs, including the exact error text NormalizeIntText throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Global.h"
#include "platform/Error.h"

namespace {

// Timers on a clock the test moves by hand.
class TimersTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitializeGlobal();
    // The lambda reads `now` through `this`, so each later change to `now` is seen by the timers;
    // TearDown replaces it with an empty source before the fixture goes away.
    SetTickCountSource([this] { return now; });
  }
  void TearDown() override {
    SetTickCountSource({});
    FinalizeGlobal();
  }
  // Ticks the timer once and says whether it fired.
  bool Tick(std::uint32_t Interval, const std::string& Name = "FreeSounds") {
    bool fired = false;
    TTimers::DoTick(Interval, Name, [&] { fired = true; });
    return fired;
  }

  std::uint32_t now = 0;
};

TEST_F(TimersTest, FiresAtTheFirstTickThenOnlyAfterMoreThanItsInterval) {
  TTimers::AddTimer("FreeSounds");
  EXPECT_TRUE(Tick(1000));  // even on a clock that starts at 0
  now += 999;
  EXPECT_FALSE(Tick(1000));
  now += 1;  // exactly the interval is not more than it
  EXPECT_FALSE(Tick(1000));
  // 1001 ms after the last firing is more than 1000, so it fires and counts again from 1001; 500
  // ms on it stays quiet.
  now += 1;
  EXPECT_TRUE(Tick(1000));
  now += 500;
  EXPECT_FALSE(Tick(1000));
}

TEST_F(TimersTest, CountsFromTheTickReadAfterTheCall) {
  TTimers::AddTimer("aaa");
  TTimers::DoTick(50, "aaa", [&] { now += 40; });  // the call itself takes 40 ms
  // The callback moved the clock to 40, and the timer counts from that reading, so 90 is only 50
  // later and does not fire, while 91 does.
  now += 50;
  EXPECT_FALSE(Tick(50, "aaa"));
  now += 1;
  EXPECT_TRUE(Tick(50, "aaa"));
}

TEST_F(TimersTest, StaysRightAcrossTheClocksWrap) {
  TTimers::AddTimer("DropMobTicks");
  // 4096 ticks before the 32-bit wrap; unsigned subtraction then gives 3404 - 0xFFFFF000 = 3404 +
  // 4096 = 7500 elapsed at the next check.
  now = 0xFFFFF000u;
  EXPECT_TRUE(Tick(7500, "DropMobTicks"));
  now = 7500 - 4096;  // 7500 ms later, past the wrap: not more than the interval yet
  EXPECT_FALSE(Tick(7500, "DropMobTicks"));
  now += 1;
  EXPECT_TRUE(Tick(7500, "DropMobTicks"));
  now += 7000;
  EXPECT_FALSE(Tick(7500, "DropMobTicks"));
}

TEST_F(TimersTest, TimersAreIndependent) {
  TTimers::AddTimer("FreeSounds");
  TTimers::AddTimer("DropMobTicks");
  EXPECT_TRUE(Tick(1000, "FreeSounds"));
  now += 2000;
  // DropMobTicks fires on its first tick at 2000 and FreeSounds is 2000 past its own, so both
  // fire; at 3500 DropMobTicks is only 1500 along.
  EXPECT_TRUE(Tick(7500, "DropMobTicks"));
  EXPECT_TRUE(Tick(1000, "FreeSounds"));
  now += 1500;
  EXPECT_FALSE(Tick(7500, "DropMobTicks"));
}

TEST_F(TimersTest, DuplicateAndUnknownNamesFail) {
  TTimers::AddTimer("FreeSounds");
  EXPECT_THROW(TTimers::AddTimer("FreeSounds"), BrackenmoorError);
  bool called = false;
  // The lookup fails before the callback could run, which the flag checks.
  EXPECT_THROW(TTimers::DoTick(1000, "NoSuchTimer", [&] { called = true; }), BrackenmoorError);
  EXPECT_FALSE(called);
  // Names are compared exactly.
  EXPECT_THROW(Tick(1000, "freesounds"), BrackenmoorError);
}

TEST_F(TimersTest, StartUpAndShutDownEmptyTheModulesObjects) {
  TTimers::AddTimer("FreeSounds");
  GameFolder = "/games/sample";
  AvatarData["walk1"] = 4;
  DropData["delay"] = std::string("120");
  SoundList.push_back(std::make_unique<TBassHandler>(std::vector<std::uint8_t>{1, 2, 3}));
  // Finalizing empties the timer table, folder and sound list, so the timer registered above is
  // unknown afterwards.
  FinalizeGlobal();
  EXPECT_TRUE(TimerTicks.empty());
  EXPECT_TRUE(GameFolder.empty());
  EXPECT_TRUE(SoundList.empty());
  EXPECT_THROW(Tick(1000), BrackenmoorError);

  // Written after shutdown, so the start itself must clear the avatar data, not only the shutdown.
  AvatarData["walk1"] = 4;
  InitializeGlobal();
  EXPECT_TRUE(AvatarData.empty());
  TTimers::AddTimer("FreeSounds");  // registering again after a fresh start is allowed
  EXPECT_TRUE(Tick(1000));
}

TEST(IdRoutinesTest, IntToStrZeroPad) {
  struct Case {
    std::int32_t value;
    int digits;
    const char* expected;
  };
  // Longer values keep their last digits (1234567 at 4 gives 4567), 0 digits gives an empty
  // string, and -5 is padded as the text "-5", giving 0-5.
  for (const Case c : {Case{42, 7, "0000042"}, Case{1234567, 4, "4567"}, Case{1234567, 7, "1234567"}, Case{0, 3, "000"},
                       Case{5, 1, "5"}, Case{5, 0, ""}, Case{-5, 3, "0-5"}}) {
    EXPECT_EQ(IntToStrZeroPad(c.value, c.digits), c.expected) << c.value << " with " << c.digits;
  }
}

TEST(IdRoutinesTest, PadIDTo7) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1234", "0001234"},
      {"12345", "0012345"},
      {"123456", "0123456"},
      {"1234567", "1234567"},
      {"12345678", ""},
      {"123", ""},
      {"", ""},
  };
  // Only lengths 4 to 7 are padded; shorter, longer and empty text give an empty result.
  for (const auto& [text, expected] : cases) EXPECT_EQ(PadIDTo7(text), expected) << text;
}

TEST(IdRoutinesTest, PadIDTo9) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"5", "000000005"},
      {"12345", "000012345"},
      {"1234567", "001234567"},
      {"123456789", "123456789"},
      {"12", ""},
      {"123", ""},
      {"1234", ""},
      {"123456", ""},
      {"12345678", ""},
      {"1234567890", ""},
      {"", ""},
  };
  // From this table, lengths 1, 5, 7 and 9 are padded to nine characters; every other length,
  // empty included, gives an empty result.
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(PadIDTo9(text), expected) << text;
    if (!expected.empty()) {
      EXPECT_EQ(PadIDTo9(text).size(), 9u);
    }
  }
}

TEST(IdRoutinesTest, StripSeparators) {
  // Only dots, slashes, spaces, CR and LF are removed; hyphens, underscores and tabs stay.
  EXPECT_EQ(StripSeparators("a. b/c"), "abc");
  EXPECT_EQ(StripSeparators("Map/Obj.img\r\n 100"), "MapObjimg100");
  EXPECT_EQ(StripSeparators("a-b_c\t"), "a-b_c\t");
  EXPECT_EQ(StripSeparators("./ \r\n"), "");
}

// Signs, a lone leading or trailing point, exponents, surrounding spaces and leading zeros pass;
// hex, commas, nan, inf and doubled signs fail.
TEST(IdRoutinesTest, IsNumeric) {
  for (const char* text : {"0", "42", "-7", "+7", "3.25", ".5", "5.", "1e5", "1.5E-3", " 12 ", "0007"})
    EXPECT_TRUE(IsNumeric(text)) << text;
  for (const char* text : {"", " ", "abc", "12a", "1e", ".", "-", "1.2.3", "0x10", "1,5", "nan", "inf", "--1"})
    EXPECT_FALSE(IsNumeric(text)) << text;
}

TEST(IdRoutinesTest, NormalizeIntText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"007", "7"},
      {"0", "0"},
      {"-0", "0"},
      {"+15", "15"},
      {"-042", "-42"},
      {"2147483647", "2147483647"},
      {"-2147483648", "-2147483648"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(NormalizeIntText(text), expected) << text;

  // Unlike IsNumeric, a leading space fails here, as do decimals and values outside the 32-bit
  // range such as 2147483648.
  for (const char* text : {"", "abc", "12a", "1.5", "2147483648", "+-5", "-", " 7", "0x10"}) {
    try {
      NormalizeIntText(text);
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const BrackenmoorError& error) {
      // The message quotes the input exactly as it was passed.
      EXPECT_EQ(std::string(error.what()), std::string("'") + text + "' is not a valid integer value");
    }
  }
}

}  // namespace
