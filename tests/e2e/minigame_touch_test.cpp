// The hair game of the first level in the real program, reached by touch
// (playthrough/minigame_hair.txt): the level offers it to the second actress
// at the hair station, the heroine serves her there, and the game opens over
// the running floor. Checked through the game probe: the open modal, the
// level's clock, the game's look and wish, the booked score events and the
// actress's hearts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/game_screen_run.h"
#include "e2e/playthrough_run.h"

namespace {

using e2e::Has;
using e2e::Probed;

// Each probe also reports the open hair and makeup game (its look against
// the wish, its mood, the time it has left, the shown choice buttons'
// centres in screen points) and every actor's place, state and half hearts.
const char kMinigameProbe[] = R"(
local probed = 0
local probe = PlaythroughProbe
function PlaythroughProbe()
  probe()
  local tag = 'probe ' .. probed .. ': '
  probed = probed + 1
  local m = game_probe.femaleMinigame()
  if m then
    print(tag .. 'minigame mode ' .. m.mode .. ' look ' .. m.hair .. ',' .. m.hairColor .. ' wanted ' ..
          m.wantedHair .. ',' .. m.wantedHairColor .. ' mood ' .. m.mood .. ' finished ' .. tostring(m.finished))
    print(tag .. 'time-left ' .. m.timeLeft)
    local buttons = {}
    for _, side in ipairs({ 'Left', 'Right' }) do
      for i = 0, 4 do
        local w = game_probe.window('btnMinigameFemale' .. side .. i)
        if w and w.visible then
          table.insert(buttons, string.format('%s%d %d,%d', side, i, (w.left + w.right) / 4, (w.top + w.bottom) / 4))
        end
      end
    end
    print(tag .. 'choices ' .. table.concat(buttons, '; '))
  else
    print(tag .. 'minigame none')
  end
  local actors = {}
  for _, t in ipairs(game_probe.floor() or {}) do
    if t.what == 'actor' then table.insert(actors, t.x .. ',' .. t.y .. ' ' .. t.state .. ' ' .. t.hearts) end
  end
  print(tag .. 'actors ' .. table.concat(actors, '; '))
end
)";

// The input seats the second actor at the hair station first, so that the
// level's offer (every second actor there) goes to the actress who follows
// him; the heroine serves her while the input still drags the second actor
// to the makeup station, which the game waits for. The wished look and the
// buttons' shuffled places come from the fixed seed; the probe lines show
// them when they move.
TEST(MinigameTouch, AWishedLookByTapsScoresAndTheGameClosesOverTheRunningFloor) {
  e2e::PlaythroughRun run;
  run.AfterMain(std::string(e2e::kPlaythroughLua) + kMinigameProbe);
  const e2e::RunResult result = run.Play("minigame_hair.txt", e2e::FramesUntil(42500));
  ASSERT_EQ(result.status, 0) << result.output;
  run.KeepScreenshot("minigame_hair");
  EXPECT_EQ(e2e::Errors(result), std::vector<std::string>{}) << result.output;
  // Served at the hair station (event 1) while the drag is held: no game yet.
  EXPECT_EQ(Probed(result, 10, "top"), "game") << result.output;
  EXPECT_TRUE(Has(Probed(result, 10, "events"), ",1,")) << result.output;
  // The drag ends at 34000; the game opens half a second later.
  const int opened = e2e::OpenedAt(e2e::ScreensOpened(result), "minigame_female.lua");
  EXPECT_GE(opened, 34000 + 480) << result.output;
  EXPECT_LE(opened, 34000 + 600) << result.output;
  // Open with her own look against the wish, the input's buttons where the
  // input taps them.
  EXPECT_EQ(Probed(result, 11, "top"), "minigame_female") << result.output;
  EXPECT_EQ(Probed(result, 11, "minigame"), "mode 0 look 5,5 wanted 2,4 mood 3 finished false") << result.output;
  const std::string choices = Probed(result, 11, "choices");
  EXPECT_TRUE(Has(choices, "Left2 45,100;") && Has(choices, "Right4 435,265")) << choices;
  // The two taps make the wished look; the floor's clock runs beneath the
  // game, and so does the game's own.
  EXPECT_EQ(Probed(result, 12, "minigame"), "mode 0 look 2,4 wanted 2,4 mood 0 finished false") << result.output;
  EXPECT_GT(std::atoi(Probed(result, 12, "level-time").c_str()), std::atoi(Probed(result, 11, "level-time").c_str()) + 1000)
      << result.output;
  EXPECT_LT(std::atoi(Probed(result, 12, "time-left").c_str()), std::atoi(Probed(result, 11, "time-left").c_str()))
      << result.output;
  // Done books the perfect look (event 23) once; the result still plays.
  const std::string events = Probed(result, 13, "events");
  EXPECT_EQ(events.substr(events.size() - 3), ",23") << events;
  EXPECT_EQ(Probed(result, 13, "top"), "minigame_female") << result.output;
  EXPECT_TRUE(Has(Probed(result, 13, "minigame"), "mood 0 finished true")) << result.output;
  // Then the game has closed, the floor is on top again and its clock goes
  // on; the actress keeps her full hearts (a result short of the wish would
  // take one away).
  EXPECT_EQ(Probed(result, 14, "top"), "game") << result.output;
  EXPECT_EQ(Probed(result, 14, "minigame"), "none") << result.output;
  EXPECT_EQ(Probed(result, 16, "events"), events) << result.output;
  EXPECT_GT(std::atoi(Probed(result, 16, "level-time").c_str()), std::atoi(Probed(result, 14, "level-time").c_str()))
      << result.output;
  EXPECT_TRUE(Has(Probed(result, 14, "actors"), "62,174 5 10;")) << result.output;
}

}  // namespace
