/*
 * Reads and writes the small key=value file of window and focus settings. Load collects the lines
 * into a map, then converts the keys it knows, leaving a default wherever a value is absent or
 * unusable. Save writes the same keys, so a new setting has to be added to both.
 */
#include "app/game/DesktopSettings.h"

#include <charconv>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace app {
namespace {

std::optional<int> ReadInt(const std::map<std::string, std::string>& values, const std::string& key) {
  const auto found = values.find(key);
  if (found == values.end()) return std::nullopt;
  int value = 0;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12px" stops at "p" and counts as absent, as does a value too
  // large for int.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

DesktopSettings DesktopSettings::Load(const std::filesystem::path& file) {
  DesktopSettings settings;
  std::ifstream in(file);
  if (!in) return settings;
  std::map<std::string, std::string> values;
  bool damaged = false;
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    // Blank lines are harmless; other lines without '=' mark the file as damaged. For a repeated
    // key the last line wins.
    if (equals == std::string::npos) damaged = damaged || !line.empty();
    else values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  const auto x = ReadInt(values, "x"), y = ReadInt(values, "y");
  const auto width = ReadInt(values, "width"), height = ReadInt(values, "height");
  // The rectangle is taken whole or not at all. Having none of the four keys is normal, since Save
  // leaves them out when no window is known; having only some is damage.
  if (x && y && width && height) settings.window = platform::ScreenRect{*x, *y, *width, *height};
  else damaged = damaged || x || y || width || height;
  if (const auto fullscreen = ReadInt(values, "fullscreen")) settings.fullscreen = *fullscreen != 0;
  if (const auto pause = ReadInt(values, "pause_on_focus_loss")) settings.pauseOnFocusLoss = *pause != 0;
  if (damaged) platform::Log::Warning("settings: " + file.string() + " is damaged; the window opens at its default place");
  return settings;
}

void DesktopSettings::Save(const std::filesystem::path& file) const {
  // The temporary file sits beside the real one, so the rename stays within one folder. The inner
  // block closes the stream before that rename.
  const std::filesystem::path fresh = file.string() + ".new";
  {
    std::ofstream out(fresh, std::ios::trunc);
    if (window) out << "x=" << window->x << "\ny=" << window->y << "\nwidth=" << window->width << "\nheight=" << window->height << "\n";
    out << "fullscreen=" << (fullscreen ? 1 : 0) << "\npause_on_focus_loss=" << (pauseOnFocusLoss ? 1 : 0) << "\n";
    out.flush();
    if (!out) {
      platform::Log::Warning("settings: cannot write " + fresh.string() + "; the window's place is not remembered");
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(fresh, file, error);
  if (error) platform::Log::Warning("settings: cannot replace " + file.string() + " (" + error.message() + ")");
}

}  // namespace app
