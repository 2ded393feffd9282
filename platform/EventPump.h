#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Clock.h"
#include "platform/EventSource.h"

namespace quorin::platform {

// The main thread's event dispatch. Listeners (input, key state, audio) see
// every event in registration order; the system handler (the display's
// system keys, close, focus) sees it last and may throw to unwind the game.
// Periodic callbacks run from Process, also while the window is inactive.
class TEventPump {
 public:
  using TListener = std::function<void(const TPlatformEvent&)>;

  TEventPump(IEventSource& source, IClock& clock) : source_(source), clock_(clock) {}

  int AddListener(TListener listener);
  void RemoveListener(int id);
  void SetSystemHandler(TListener handler) { system_ = std::move(handler); }

  // Runs callback every periodMs milliseconds (at the earliest) from Process.
  int AddTimer(uint32_t periodMs, std::function<void()> callback);
  void RemoveTimer(int id);

  // Dispatches every pending event and runs due timers. When nothing was
  // pending, waits up to waitMs for one event (never past the next timer).
  // Returns the number of events dispatched.
  int Process(uint32_t waitMs = 0);

  IEventSource& Source() { return source_; }

 private:
  struct TListenerEntry {
    int Id;
    TListener Fn;
  };
  struct TTimerEntry {
    int Id;
    uint32_t Period;
    uint64_t Next;
    std::function<void()> Fn;
  };
  void Dispatch(const TPlatformEvent& event);
  void RunTimers();
  uint32_t TimeToNextTimer(uint32_t cap) const;

  IEventSource& source_;
  IClock& clock_;
  std::vector<TListenerEntry> listeners_;
  std::vector<TTimerEntry> timers_;
  TListener system_;
  int nextId_ = 1;
};

}  // namespace quorin::platform
