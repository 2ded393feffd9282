#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/EventSource.h"

namespace quorin::platform {

// One line of an input script: at FRAME, press or release KEY.
struct TScriptedKey {
  uint64_t Frame = 0;
  bool Press = true;
  uint32_t VirtualKey = 0;
  bool operator==(const TScriptedKey&) const = default;
};

// Virtual-key code of a key name: logical buttons ("decision", "cancel",
// "up", "down", "left", "right", "shift", "ctrl", "alt"), "F1".."F12",
// letters, digits, "enter", "space", "escape", "insert", "tab", "backspace",
// "num0".."num9", or a number such as "0x5A". 0 when unknown. Names are
// case-insensitive except that a single letter is always that letter key.
uint32_t VirtualKeyFromName(const std::string& name);

// Parses lines "FRAME press|release KEY"; blank lines and lines starting with
// '#' are skipped. Throws EQuorinError naming the line on a bad line. The
// result is ordered by frame (lines of one frame keep their order).
std::vector<TScriptedKey> ParseInputScript(const std::string& text);

// Event source of headless runs. Scripted keys of frame F are delivered once
// F frame waits have completed (frameCounter tells how many have); after
// quitFrame waits (0: never) it reports a close request. Waiting advances the
// clock instead of blocking. The game window always counts as active.
class TScriptedEventSource final : public IEventSource {
 public:
  TScriptedEventSource(IClock& clock, std::vector<TScriptedKey> keys,
                       std::function<uint64_t()> frameCounter, uint64_t quitFrame = 0);
  bool Poll(TPlatformEvent& event) override;
  bool Wait(TPlatformEvent& event, uint32_t timeoutMs) override;
  void PostUser(int32_t code) override;
  // Queues an event directly (tests: focus changes and the like).
  void Push(const TPlatformEvent& event);

 private:
  IClock& clock_;
  std::vector<TScriptedKey> keys_;
  size_t nextKey_ = 0;
  std::function<uint64_t()> frameCounter_;
  uint64_t quitFrame_;
  bool quitSent_ = false;
  bool altDown_ = false;
  std::mutex mutex_;
  std::deque<TPlatformEvent> queued_;
};

}  // namespace quorin::platform
