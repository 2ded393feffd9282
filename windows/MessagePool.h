#pragma once
// The queue of message lines that the battle, level-ups and other system
// messages fill, first in, first out. An empty line ends a page. The map and
// battle interpreters move one page at a time into the message window with
// ShowQueuedPage.
#include <deque>
#include <string>

#include "world/GameServices.h"

namespace quorin {

class TLcfMessageWindow;

class TLcfMessagePool final : public IMessagePool {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  void Clear() { lines_.clear(); }
  void Add(const std::string& line) { lines_.push_back(line); }
  void Push(const std::string& line) override { Add(line); }
  // The first line, removed; empty when the queue is.
  std::string Take();

 private:
  std::deque<std::string> lines_;
};

enum class EQueuedPage {
  Busy,     // the window shows something else; nothing was taken
  Shown,    // a page is in the window; the caller waits for it to close
  Nothing,  // only page ends were queued; the window closes again
};

// Opens the window for a system message (no face) and moves queued lines
// into it while it holds at most three; a page end stops once the window
// holds a line. A window that is showing a message, other than one that has
// just begun to close, is left alone.
EQueuedPage ShowQueuedPage(TLcfMessagePool& pool, TLcfMessageWindow& window);

}  // namespace quorin
