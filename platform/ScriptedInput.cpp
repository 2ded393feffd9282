/*
 * Replays key presses from a text script as platform events. ParseInputScript turns each line into
 * a key with a frame number, using VirtualKeyFromName, and sorts them; TScriptedEventSource hands
 * them out through Poll once the frame counter reaches them. Posted events go first, then due
 * keys, then the quit event. The mutex guards only the posted queue; the script position, Alt
 * state and quit flag are left to the polling thread.
 */
#include "platform/ScriptedInput.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "base/Errors.h"

namespace quorin::platform {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const std::map<std::string, uint32_t>& NamedKeys() {
  static const std::map<std::string, uint32_t> keys = {
      {"decision", 0x20}, {"cancel", 0x1B}, {"up", 0x26},        {"down", 0x28},    {"left", 0x25},
      {"right", 0x27},    {"shift", 0x10},  {"ctrl", 0x11},      {"control", 0x11}, {"alt", 0x12},
      {"enter", 0x0D},    {"return", 0x0D}, {"space", 0x20},     {"escape", 0x1B},  {"esc", 0x1B},
      {"insert", 0x2D},   {"tab", 0x09},    {"backspace", 0x08}, {"plus", 0x6B},    {"minus", 0x6D},
      {"multiply", 0x6A}, {"divide", 0x6F}, {"decimal", 0x6E},
  };
  return keys;
}

}  // namespace

// Tries a single character, the name table, F1..F12, num0..num9 and a hexadecimal code in turn; 0
// means the name is unknown.
uint32_t VirtualKeyFromName(const std::string& name) {
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
    // Letters and digits have their upper-case ASCII value as key code: "a" gives 0x41.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  const std::string key = Lower(name);
  if (auto it = NamedKeys().find(key); it != NamedKeys().end()) return it->second;
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    const int n = std::atoi(key.c_str() + 1);
    // The digit check refuses what atoi lets through, such as "f1x"; "f12" gives 0x70 + 11 = 0x7B.
    if (std::all_of(key.begin() + 1, key.end(), IsDigit) && n >= 1 && n <= 12) {
      return 0x70 + static_cast<uint32_t>(n - 1);
    }
  }
  if (key.size() == 4 && key.rfind("num", 0) == 0 && IsDigit(key[3])) {
    return 0x60 + static_cast<uint32_t>(key[3] - '0');
  }
  if (key.size() > 2 && key.rfind("0x", 0) == 0) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(key.c_str() + 2, &end, 16);
    // The end test refuses trailing characters, and the range keeps codes within 1..0xFF.
    if (*end == '\0' && v > 0 && v < 0x100) return static_cast<uint32_t>(v);
  }
  return 0;
}

std::vector<TScriptedKey> ParseInputScript(const std::string& text) {
  std::vector<TScriptedKey> keys;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string frame, action, name, extra;
    // Skipped lines still count, so error messages match the line in the script.
    if (!(words >> frame) || frame[0] == '#') continue;
    const auto bad = [&](const std::string& why) {
      return EQuorinError("input script line " + std::to_string(number) + ": " + why);
    };
    // A fourth word is allowed only as the start of a comment, as in "10 press a # jump".
    if (!(words >> action >> name) || (words >> extra && extra[0] != '#')) {
      throw bad("expected FRAME press|release KEY");
    }
    // Eighteen digits fit in 64 bits, so stoull below cannot overflow.
    if (!std::all_of(frame.begin(), frame.end(), IsDigit) || frame.size() > 18) {
      throw bad("bad frame number '" + frame + "'");
    }
    TScriptedKey key;
    key.Frame = std::stoull(frame);
    const std::string act = Lower(action);
    if (act != "press" && act != "release") throw bad("expected press or release");
    key.Press = act == "press";
    key.VirtualKey = VirtualKeyFromName(name);
    if (key.VirtualKey == 0) throw bad("unknown key '" + name + "'");
    keys.push_back(key);
  }
  // Stable, so a press and a release on the same frame keep their script order.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const TScriptedKey& a, const TScriptedKey& b) { return a.Frame < b.Frame; });
  return keys;
}

TScriptedEventSource::TScriptedEventSource(IClock& clock, std::vector<TScriptedKey> keys,
                                           std::function<uint64_t()> frameCounter,
                                           uint64_t quitFrame)
    : clock_(clock),
      keys_(std::move(keys)),
      frameCounter_(std::move(frameCounter)),
      quitFrame_(quitFrame) {}

bool TScriptedEventSource::Poll(TPlatformEvent& event) {
  {
    // The lock ends with this block, so the frame counter callback runs without it.
    std::lock_guard lock(mutex_);
    if (!queued_.empty()) {
      event = queued_.front();
      queued_.pop_front();
      return true;
    }
  }
  // Without a counter the frame stays 0, and only keys of frame 0 come due.
  const uint64_t frame = frameCounter_ ? frameCounter_() : 0;
  // Keys of skipped frames are still delivered, one per call, in order.
  if (nextKey_ < keys_.size() && keys_[nextKey_].Frame <= frame) {
    const TScriptedKey& key = keys_[nextKey_++];
    // Updated before the event is filled in, so the Alt press itself carries Alt set and its
    // release carries it clear.
    if (key.VirtualKey == 0x12) altDown_ = key.Press;
    event = TPlatformEvent{};
    event.Kind = key.Press ? TEventKind::KeyDown : TEventKind::KeyUp;
    event.VirtualKey = key.VirtualKey;
    event.Alt = altDown_;
    return true;
  }
  // Reached only when no due key is left, and sent once; a quitFrame_ of 0 means no quit event.
  if (quitFrame_ > 0 && !quitSent_ && frame >= quitFrame_) {
    quitSent_ = true;
    event = TPlatformEvent{};
    event.Kind = TEventKind::Quit;
    return true;
  }
  return false;
}

bool TScriptedEventSource::Wait(TPlatformEvent& event, uint32_t timeoutMs) {
  if (Poll(event)) return true;
  // Sleeps the full timeout; an event posted meanwhile is seen only by the Poll after it.
  clock_.SleepMs(timeoutMs);
  return Poll(event);
}

void TScriptedEventSource::PostUser(int32_t code) {
  TPlatformEvent event;
  event.Kind = TEventKind::User;
  event.Code = code;
  Push(event);
}

void TScriptedEventSource::Push(const TPlatformEvent& event) {
  std::lock_guard lock(mutex_);
  queued_.push_back(event);
}

}  // namespace quorin::platform
