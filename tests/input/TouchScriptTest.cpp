/*
 * Drives the touch hub of a loaded scene and compares the order in which its handlers run with an
 * exact expected list. Pointer input goes in as frames through the event system, or straight into
 * the hub's OnPointerDown and OnPointerUp where only the handler list matters. Handlers append
 * words to a journal, so one vector comparison checks order, count and absence at once. Each test
 * calls Load() before it takes the hub and subscribes. The log's level and sink are process-wide,
 * so the fixture puts them back after a test that swapped them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/InputScene.h"
#include "platform/core/Log.h"

namespace input_tests {
namespace {

// Writes what it hears, and the hub's log lines, into one journal, in order.
struct Listener {
  std::vector<std::string> journal;
  // Compared by address only and never read through, so it may outlive the record it points to.
  const platform::PointerEventData* lastRecord = nullptr;

  void Click() { journal.push_back("click"); }
  void Down() { journal.push_back("down"); }
  void Up() { journal.push_back("up"); }
  void Drag() { journal.push_back("drag"); }
  void DragEnd() { journal.push_back("drag end"); }
  void ClickData(const platform::PointerEventData& data) { Note("click+data", data); }
  void DownData(const platform::PointerEventData& data) { Note("down+data", data); }
  void UpData(const platform::PointerEventData& data) { Note("up+data", data); }
  void DragData(const platform::PointerEventData& data) { Note("drag+data", data); }
  void DragEndData(const platform::PointerEventData& data) { Note("drag end+data", data); }
  // Keeps the address of the reference it was given, which lets a test tell the event system's own
  // record from a copy with equal contents.
  void Note(const char* what, const platform::PointerEventData& data) {
    journal.push_back(what);
    lastRecord = &data;
  }

  // Registers one handler on each of the five plain events and one on each of their with-data
  // twins. The handlers write into this object, so it has to stay alive for as long as the hub may
  // still raise them.
  void SubscribeAll(TouchScript& hub) {
    using Event = TouchScript::TouchEvent;
    using EventWithData = TouchScript::TouchEventWithEventData;
    // With-data first: the order of raising must not follow the order of subscribing.
    hub.OnClick_eventData += EventWithData(*this, &Listener::ClickData);
    hub.OnMouseDown_eventData += EventWithData(*this, &Listener::DownData);
    hub.OnMouseUp_eventData += EventWithData(*this, &Listener::UpData);
    hub.OnDragStart_eventData += EventWithData(*this, &Listener::DragData);
    hub.OnDragEnd_eventData += EventWithData(*this, &Listener::DragEndData);
    hub.OnClick += Event(*this, &Listener::Click);
    hub.OnMouseDown += Event(*this, &Listener::Down);
    hub.OnMouseUp += Event(*this, &Listener::Up);
    hub.OnDragStart += Event(*this, &Listener::Drag);
    hub.OnDragEnd += Event(*this, &Listener::DragEnd);
  }
};

// Holds the listener and, for tests that ask for it, the log settings to restore. Journalling is
// opt-in: a test that never calls JournalTheLog() leaves the global log untouched, both here and
// in the destructor.
class TouchHub : public InputScene {
 protected:
  // Sends the hub's debug lines to the listener's journal while the test runs.
  void JournalTheLog() {
    // Read before the next line overwrites it, since the destructor needs the old level.
    previousLevel_ = platform::Log::MinimumLevel();
    platform::Log::SetMinimumLevel(platform::LogLevel::Debug);
    // The lambda captures this fixture, so the sink must not stay installed after the fixture is
    // gone; the destructor swaps the previous one back in.
    previousSink_ = platform::Log::SetSink([this](platform::LogLevel level, std::string_view line) {
      // Lines of other levels are dropped, so a stray warning cannot upset the exact journal
      // comparison.
      if (level == platform::LogLevel::Debug) listener_.journal.push_back("log: " + std::string(line));
    });
    sinkSwapped_ = true;
  }
  // Without the early return, a test that never swapped the sink would install the empty
  // previousSink_ and the placeholder level over the real settings.
  ~TouchHub() override {
    if (!sinkSwapped_) return;
    platform::Log::SetSink(previousSink_);
    platform::Log::SetMinimumLevel(previousLevel_);
  }

  Listener listener_;
  platform::Log::Sink previousSink_;
  platform::LogLevel previousLevel_ = platform::LogLevel::Info;
  bool sinkSwapped_ = false;
};

TEST_F(TouchHub, ATapRaisesDownUpAndClickEachFollowedAtOnceByItsTwinWithTheEventSystemsRecord) {
  Load();
  listener_.SubscribeAll(hub());
  Frame({InputEvent::PointerDown({100, 100})});
  // Checked straight after the press, while lastRecord can only come from the "down+data" handler.
  EXPECT_EQ(listener_.lastRecord, &platform::EventSystem::current()->pointerEventData())
      << "the record is passed through, not copied";
  // Released 4 px right and 3 px below or above the press, 5 px away in a straight line, which
  // still counts as a tap and so ends in a click.
  Frame({InputEvent::PointerUp({104, 97})});
  EXPECT_EQ(listener_.journal,
            (std::vector<std::string>{"down", "down+data", "up", "up+data", "click", "click+data"}));
}

TEST_F(TouchHub, ADragRaisesDragStartOncePerMovementAndNothingAtItsBeginOrEnd) {
  Load();
  listener_.SubscribeAll(hub());
  Frame({InputEvent::PointerDown({100, 100})});
  Frame({InputEvent::PointerMove({105, 100})});  // within the drag threshold: no drag yet
  // 30 px from the press, past the threshold, so the first drag pair is raised here.
  Frame({InputEvent::PointerMove({130, 100})});
  // A frame without movement must add nothing: the three moves beyond the threshold give three
  // drag pairs, not four.
  Frame();  // held still
  Frame({InputEvent::PointerMove({160, 100})});
  Frame({InputEvent::PointerMove({190, 120})});
  Frame({InputEvent::PointerUp({190, 120})});
  // "drag end" is subscribed and yet absent, and so is "click", because the press turned into a
  // drag.
  EXPECT_EQ(listener_.journal, (std::vector<std::string>{"down", "down+data", "drag", "drag+data", "drag", "drag+data",
                                                         "drag", "drag+data", "up", "up+data"}));
}

TEST_F(TouchHub, TracesEachForwardedNotificationBeforeItsHandlersOnlyWhenDebugIsOn) {
  debugEnable_ = true;
  Load();
  listener_.SubscribeAll(hub());
  // Hooked up after Load(), so debug lines written while the scene loads stay out of the journal.
  JournalTheLog();
  Frame({InputEvent::PointerDown({100, 100})});
  Frame({InputEvent::PointerMove({130, 100})});
  // This release ends a 30 px drag and gives no click; the one two frames later is at the place of
  // its press and does. The five frames make six notifications of three entries each, 18 in all.
  Frame({InputEvent::PointerUp({130, 100})});
  Frame({InputEvent::PointerDown({100, 100})});
  Frame({InputEvent::PointerUp({100, 100})});
  EXPECT_EQ(listener_.journal,
            (std::vector<std::string>{"log: Pointer Down", "down", "down+data", "log: Drag", "drag", "drag+data",
                                      "log: Pointer Up", "up", "up+data", "log: Pointer Down", "down", "down+data",
                                      "log: Pointer Up", "up", "up+data", "log: Pointer Click", "click",
                                      "click+data"}));
}

TEST_F(TouchHub, StaysSilentOnTheLogWithDebugOffAndForwardsToEmptyListsWithoutFailing) {
  Load();
  // Created after Load(), so only what the gestures below log is captured. Nothing is subscribed,
  // which makes every raise run over an empty list.
  platform::LogCapture log;
  Frame({InputEvent::PointerDown({100, 100})});
  Frame({InputEvent::PointerMove({130, 100})});
  Frame({InputEvent::PointerUp({130, 100})});
  Frame({InputEvent::PointerDown({100, 100})});
  Frame({InputEvent::PointerUp({100, 100})});
  EXPECT_TRUE(log.Lines().empty());
}

// Says its name into a journal that several voices share.
struct Voice {
  std::string name;
  // A reference, so that voices interleave in one list; the vector must be declared before the
  // voices and outlive them.
  std::vector<std::string>& journal;
  void Speak() { journal.push_back(name); }
  void Whisper() { journal.push_back(name + " whispers"); }
};

TEST_F(TouchHub, AHandlerSubscribedTwiceRunsTwiceAndOneUnsubscribeTakesTheLatestRegistration) {
  Load();
  std::vector<std::string> journal;
  Voice a{"a", journal};
  Voice b{"b", journal};
  TouchScript& events = hub();
  events.OnMouseDown += TouchScript::TouchEvent(a, &Voice::Speak);
  events.OnMouseDown += TouchScript::TouchEvent(b, &Voice::Speak);
  events.OnMouseDown += TouchScript::TouchEvent(a, &Voice::Speak);
  // A blank record is enough, because the hub is called directly and the handlers here take no
  // data.
  platform::PointerEventData record;
  events.OnPointerDown(record);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"}));

  // Handlers that are not registered (same method on another object, or the reverse) change nothing.
  Voice c{"c", journal};
  // A registration is matched on object and method together: c with Speak shares only the method,
  // a with Whisper only the object.
  events.OnMouseDown -= TouchScript::TouchEvent(c, &Voice::Speak);
  events.OnMouseDown -= TouchScript::TouchEvent(a, &Voice::Whisper);
  // The list a, b, a becomes a, b. Had the earlier registration gone, the next raise would give b,
  // a, which is why b stands between the two.
  events.OnMouseDown -= TouchScript::TouchEvent(a, &Voice::Speak);
  journal.clear();
  events.OnPointerDown(record);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"})) << "the later of a's two registrations went";
}

// Unsubscribes a neighbour and subscribes a newcomer in the middle of a raise.
struct Meddler {
  TouchScript* hub = nullptr;
  Listener* victim = nullptr;
  Listener* newcomer = nullptr;
  // Runs as a handler of OnMouseUp and edits that same list while it is being walked.
  void Meddle() {
    hub->OnMouseUp -= TouchScript::TouchEvent(*victim, &Listener::Up);
    hub->OnMouseUp += TouchScript::TouchEvent(*newcomer, &Listener::Up);
  }
};

TEST_F(TouchHub, ARaiseUnderWayKeepsTheListItStartedWith) {
  Load();
  Listener newcomer;
  Meddler meddler{&hub(), &listener_, &newcomer};
  // Must be subscribed before listener_: the meddler then runs first, and the victim is already
  // unsubscribed when its turn comes.
  hub().OnMouseUp += TouchScript::TouchEvent(meddler, &Meddler::Meddle);
  hub().OnMouseUp += TouchScript::TouchEvent(listener_, &Listener::Up);
  platform::PointerEventData record;
  hub().OnPointerUp(record);
  EXPECT_EQ(listener_.journal.size(), 1u) << "unsubscribed during the raise, still called in it";
  EXPECT_TRUE(newcomer.journal.empty()) << "subscribed during the raise, not called in it";

  // With the meddler gone the list holds only newcomer, so the second raise brings newcomer to one
  // entry and leaves listener_ at one.
  hub().OnMouseUp -= TouchScript::TouchEvent(meddler, &Meddler::Meddle);
  hub().OnPointerUp(record);
  EXPECT_EQ(listener_.journal.size(), 1u);
  EXPECT_EQ(newcomer.journal.size(), 1u);
}

}  // namespace
}  // namespace input_tests
