/*
 * Turns a text script into input events sorted by frame. Load reads a whole file and passes it to
 * Parse, which cuts it into lines, strips comments and gives each line to a LineReader. The reader
 * hands out words one after another, so calls must follow the order of the fields: frame, event
 * name, then the event's arguments. The first bad line throws an InputScriptError that names the
 * source and line, and no events are returned.
 */
#include "platform/headless/InputScript.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Far beyond any screen, and small enough that the difference of two points
// stays a finite float.
constexpr float kFarthestCoordinate = 1'000'000;
constexpr float kMostWheelNotches = 1'000;
// Finger ids are parsed as long long and then cast to int; this cap keeps the cast from changing
// the value.
constexpr long long kHighestFingerId = INT32_MAX;

class LineReader {
 public:
  LineReader(std::string_view line, std::string where) : where_(std::move(where)) {
    std::istringstream words{std::string(line)};
    for (std::string word; words >> word;) words_.push_back(word);
  }
  bool empty() const { return words_.empty(); }
  [[noreturn]] void Fail(const std::string& problem) const { throw InputScriptError(where_ + ": " + problem); }

  std::string Word(const char* what) {
    if (next_ >= words_.size()) Fail(std::string("missing ") + what);
    return words_[next_++];
  }
  // from_chars stops at the first character it cannot use, so the end check is what rejects "12x".
  // Without an upper bound the message says "0 or more", which fits only a lowest value of 0.
  long long WholeNumber(const char* what, long long lowest, long long highest = LLONG_MAX) {
    const std::string word = Word(what);
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < lowest || value > highest)
      Fail(std::string("expected ") + what + " as a whole number" +
           (highest < LLONG_MAX ? " from " + std::to_string(lowest) + " to " + std::to_string(highest)
                                : std::string(" of 0 or more")) +
           ", found '" + Excerpt(word) + "'");
    return value;
  }
  float Number(const char* what, float largest) {
    const std::string word = Word(what);
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also accepts "inf" and "nan". The isfinite test is needed because NaN compares
    // false with any limit and would pass the size check.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
        std::fabs(value) > largest)
      Fail(std::string("expected ") + what + " as a number from -" + std::to_string(static_cast<long>(largest)) +
           " to " + std::to_string(static_cast<long>(largest)) + ", found '" + Excerpt(word) + "'");
    return value;
  }
  Vector2 Point() {
    const float x = Number("x", kFarthestCoordinate);
    const float y = Number("y", kFarthestCoordinate);
    return {x, y};
  }
  static std::string Excerpt(const std::string& word) { return word.size() > 40 ? word.substr(0, 40) + "..." : word; }
  void ExpectEnd() const {
    if (next_ < words_.size()) Fail("unexpected '" + Excerpt(words_[next_]) + "' after the event");
  }

 private:
  std::string where_;
  std::vector<std::string> words_;
  std::size_t next_ = 0;
};

InputEvent ReadEvent(LineReader& line) {
  const std::string verb = line.Word("event");
  if (verb == "down") return InputEvent::PointerDown(line.Point());
  if (verb == "move") return InputEvent::PointerMove(line.Point());
  if (verb == "up") return InputEvent::PointerUp(line.Point());
  if (verb == "wheel") return InputEvent::Wheel(line.Number("wheel notches", kMostWheelNotches));
  if (verb == "key") {
    const std::string key = line.Word("key name");
    if (key == "back") return InputEvent::KeyDown(Key::Back);
    if (key == "hint") return InputEvent::KeyDown(Key::Hint);
    line.Fail("unknown key '" + LineReader::Excerpt(key) + "' (back, hint)");
  }
  if (verb == "touch-down" || verb == "touch-move" || verb == "touch-up") {
    const int finger = static_cast<int>(line.WholeNumber("finger id", 0, kHighestFingerId));
    const Vector2 at = line.Point();
    if (verb == "touch-down") return InputEvent::TouchDown(finger, at);
    if (verb == "touch-move") return InputEvent::TouchMove(finger, at);
    return InputEvent::TouchUp(finger, at);
  }
  // Fail never returns, so this path needs no return value.
  line.Fail("unknown event '" + verb + "' (down, move, up, touch-down, touch-move, touch-up, wheel, key)");
}

}  // namespace

std::vector<ScriptedInputEvent> InputScript::Parse(std::string_view text, std::string_view sourceName) {
  std::vector<ScriptedInputEvent> events;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  // With "a\nb" (size 3), start goes 0, 2, 4 and the loop ends. Since end + 1 passes the size
  // after the last line, <= still terminates, even for empty text.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view content = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so error messages match the line numbers of the
    // source.
    ++lineNumber;
    // Without a '#', find gives npos and substr keeps the whole line.
    content = content.substr(0, content.find('#'));
    LineReader line(content, std::string(sourceName) + ":" + std::to_string(lineNumber));
    if (line.empty()) continue;
    ScriptedInputEvent scripted;
    scripted.frame = line.WholeNumber("a frame number", 0);
    scripted.event = ReadEvent(line);
    line.ExpectEnd();
    events.push_back(scripted);
  }
  // Stable, so events of one frame keep their order in the text, such as a down before its up.
  // HeadlessInput stops at the first event that is not yet due and so needs this order.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
  return events;
}

std::vector<ScriptedInputEvent> InputScript::Load(const std::string& path) {
  struct stat status {};
  // Reading a FIFO or a device would never end.
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    throw InputScriptError(path + ": not a regular file (a FIFO or a device?), not an input script");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw InputScriptError(path + ": cannot read the input script");
  std::ostringstream text;
  // An empty file sets the fail state on text, but str() still gives an empty string, which parses
  // to no events.
  text << file.rdbuf();
  return Parse(text.str(), path);
}

}  // namespace platform
