/*
 * Pushes hand-made events into SDL's queue and checks what a real window reports once it has read
 * them: whether it is active, whether waiting should go on, and whether the debug view is on. Each
 * test gets a fresh window whose start-up events are already pumped, so the state it sees comes
 * from its own events.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/SdlWindow.h"

namespace {

// Runs under Xvfb through tests/system/window_render.sh.
class WindowEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    platform::WindowSettings settings;
    settings.vsync = false;
    window_ = std::make_unique<platform::SdlWindow>(settings);
    // The X server's own first events (mapping, focus) come first, not among ours.
    for (int i = 0; i < 20; ++i) {
      window_->PumpEvents();
      SDL_Delay(10);
    }
  }
  void Deliver(SDL_Event event) {
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. A failed assertion here leaves only this helper, not the test that called
    // it.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    window_->PumpEvents();
  }
  void DeliverWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window_->sdlWindow());
    event.window.event = static_cast<Uint8>(id);
    Deliver(event);
  }
  void PressF1() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F1;
    Deliver(event);
  }

  std::unique_ptr<platform::SdlWindow> window_;
};

TEST_F(WindowEventsTest, TheWindowIsInactiveWhileInTheBackgroundMinimisedOrHidden) {
  EXPECT_TRUE(window_->active());
  const std::pair<SDL_WindowEventID, SDL_WindowEventID> awayAndBack[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
      {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
      {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
  for (const auto& [away, back] : awayAndBack) {
    DeliverWindowEvent(away);
    EXPECT_FALSE(window_->active()) << "after event " << away;
    DeliverWindowEvent(back);
    EXPECT_TRUE(window_->active()) << "after event " << back;
  }
  // Lost focus and being minimised count separately: restoring undoes only the second.
  DeliverWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  DeliverWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  DeliverWindowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(window_->active()) << "restored, but another window still has the focus";
}

TEST_F(WindowEventsTest, WaitingForEventsReturnsWithTheEventThatCame) {
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = SDL_GetWindowID(window_->sdlWindow());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Queued before the wait begins, so the wait need not use up its 5000 ms.
  SDL_PushEvent(&focus);
  EXPECT_TRUE(window_->WaitForEvents(5000));
  EXPECT_FALSE(window_->active());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window_->WaitForEvents(5000)) << "a quit while waiting ends the run";
}

TEST_F(WindowEventsTest, F1SwitchesTheDebugViewOnlyWhereItIsAllowed) {
  // The refused press must leave no trace: had it switched the view unseen, the next press would
  // switch it off.
  window_->AllowDebugView(false);
  PressF1();
  EXPECT_FALSE(window_->debugViewEnabled());
  window_->AllowDebugView(true);
  PressF1();
  EXPECT_TRUE(window_->debugViewEnabled());
}

}  // namespace
