/*
 * Moves events from the source to the listeners and then the system handler, and runs periodic
 * callbacks, all inside Process on the caller's thread. Dispatch and RunTimers both work from a
 * list of ids taken beforehand and look each one up again, so callbacks may add or remove entries
 * while they run.
 */
#include "platform/EventPump.h"

#include <algorithm>

namespace quorin::platform {

int TEventPump::AddListener(TListener listener) {
  // Listeners and timers draw ids from the same counter, so no id is given to both.
  const int id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void TEventPump::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const TListenerEntry& e) { return e.Id == id; });
}

int TEventPump::AddTimer(uint32_t periodMs, std::function<void()> callback) {
  const int id = nextId_++;
  const uint32_t period = std::max<uint32_t>(periodMs, 1);
  timers_.push_back({id, period, clock_.NowMs() + period, std::move(callback)});
  return id;
}

void TEventPump::RemoveTimer(int id) {
  std::erase_if(timers_, [id](const TTimerEntry& e) { return e.Id == id; });
}

void TEventPump::Dispatch(const TPlatformEvent& event) {
  // A listener may remove listeners; iterate over a snapshot of the ids.
  std::vector<int> ids;
  ids.reserve(listeners_.size());
  for (const auto& e : listeners_) ids.push_back(e.Id);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const TListenerEntry& e) { return e.Id == id; });
    // Removed by an earlier listener during this same event. One added meanwhile first sees the
    // next event.
    if (it == listeners_.end()) continue;
    TListener fn = it->Fn;  // the entry may go away while it runs
    fn(event);
  }
  if (system_) system_(event);
}

// With period 10 and Next 100, a run at 105 sets Next to 110, and a run at 150 sets it to 151.
void TEventPump::RunTimers() {
  const uint64_t now = clock_.NowMs();
  std::vector<int> due;
  for (const auto& t : timers_) {
    if (t.Next <= now) due.push_back(t.Id);
  }
  for (int id : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [id](const TTimerEntry& e) { return e.Id == id; });
    if (it == timers_.end()) continue;
    // Far behind (window dragged, debugger): skip missed ticks, no burst.
    it->Next = std::max(it->Next + it->Period, now + 1);
    // A copy, because the callback may remove its own timer or add one and so move the vector's
    // entries.
    std::function<void()> fn = it->Fn;
    fn();
  }
}

uint32_t TEventPump::TimeToNextTimer(uint32_t cap) const {
  const uint64_t now = clock_.NowMs();
  uint64_t wait = cap;
  for (const auto& t : timers_) {
    // An overdue timer gives 0; the test also keeps the unsigned subtraction from wrapping.
    wait = std::min<uint64_t>(wait, t.Next > now ? t.Next - now : 0);
  }
  return static_cast<uint32_t>(wait);
}

int TEventPump::Process(uint32_t waitMs) {
  int count = 0;
  TPlatformEvent event;
  RunTimers();
  while (source_.Poll(event)) {
    ++count;
    Dispatch(event);
  }
  if (count == 0 && waitMs > 0) {
    const uint32_t wait = TimeToNextTimer(waitMs);
    // A wait of 0 means a timer is already due, so control goes straight to RunTimers below.
    if (wait > 0 && source_.Wait(event, wait)) {
      ++count;
      Dispatch(event);
      while (source_.Poll(event)) {
        ++count;
        Dispatch(event);
      }
    }
  }
  // Catches timers that came due during the wait or the dispatching; they do not add to count.
  RunTimers();
  return count;
}

}  // namespace quorin::platform
