#include "graphics/screen.h"

#include <gtest/gtest.h>

#include "graphics/recording_screen.h"

namespace graphics {
namespace {

TEST(Screen, RectanglesFillInTheChosenPatternAndTextsInWhite) {
  const struct {
    FillPattern pattern;
    uint8_t colour;
    uint8_t filled;
  } cases[] = {
      {FillPattern::Empty, Black, Black},
      {FillPattern::Empty, 4, Black},
      {FillPattern::Solid, 4, 4},
  };
  for (const auto& c : cases) {
    RecordingScreen screen;
    screen.Open(" ");
    screen.SetFillStyle(FillPattern::Solid, 9);
    screen.FillRect(0, 0, 20, 20);
    screen.SetFillStyle(c.pattern, c.colour);
    screen.FillRect(2, 3, 12, 13);
    screen.DrawText(4, 4, "-");
    EXPECT_EQ(screen.frame().At(2, 3), c.filled);
    EXPECT_EQ(screen.frame().At(12, 13), c.filled);
    EXPECT_EQ(screen.frame().At(13, 13), 9) << "outside the rectangle";
    EXPECT_EQ(screen.frame().At(5, 7), White) << "the minus, in the drawing colour";
    EXPECT_EQ(screen.frame().At(4, 6), c.filled) << "the glyph's background stays";
    EXPECT_EQ(screen.rectangles(), 2);
    EXPECT_EQ(screen.emptyFills(), c.pattern == FillPattern::Empty && c.colour == Black ? 1 : 0);
    ASSERT_EQ(screen.texts().size(), 1u);
    EXPECT_EQ(screen.texts()[0].text, "-");
  }
}

TEST(Screen, PixelWritesHave64Bits) {
  // A long has 32 bits on a 32-bit machine, which a run without a step
  // limit passes within seconds.
  RecordingScreen screen;
  EXPECT_EQ(sizeof(screen.pixelWrites()), 8u);
}

TEST(ScriptedKeyboard, PollsLeftOutStopBeforeThePollThatFindsAPress) {
  ScriptedKeyboard keyboard;
  keyboard.Press(10, "ab");
  EXPECT_EQ(keyboard.QuietPolls(), 9);
  // Brings the count to 9 without releasing keys; the CharWaiting that follows is poll 10.
  keyboard.SkipPolls(9);
  EXPECT_TRUE(keyboard.CharWaiting()) << "poll 10 finds the press";
  EXPECT_EQ(keyboard.QuietPolls(), 0) << "a character is waiting";
  EXPECT_EQ(keyboard.ReadChar(), 'a');
  EXPECT_EQ(keyboard.ReadChar(), 'b');
  // With no press left, the limit is pollEvery_ - 1, and pollEvery_ starts as AnyPolls.
  EXPECT_EQ(keyboard.QuietPolls(), Keyboard::AnyPolls - 1) << "nothing more to come";
  keyboard.PollAtLeastEvery(100);
  EXPECT_EQ(keyboard.QuietPolls(), 99);
  EXPECT_EQ(keyboard.polls(), 10);
  EXPECT_EQ(keyboard.waits(), 0);
}

}  // namespace
}  // namespace graphics
