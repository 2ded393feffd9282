/*
 * Shows the messages of events started by key and releases every started event without running its
 * other commands. Texts wait in the message pool, and new starts are looked at only once it is
 * empty.
 */
#include "scenes/MessageOnlyScripter.h"

#include "database/EventPage.h"
#include "windows/MessagePool.h"
#include "windows/MessageWindow.h"
#include "world/Event.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

constexpr int32_t kShowMessage = 10110, kMessageLine = 20110;

// The text of every message command of the list, each ending a page.
void QueueMessages(const TLcfEventScriptList& commands, TLcfMessagePool& pool) {
  bool inMessage = false;
  for (const TLcfEventScriptLine& line : commands) {
    const bool starts = line.Code == kShowMessage;
    // An empty string closes a page. Codes 10110, 20110, 10110 queue text, text, empty, text, and
    // the check after the loop adds the last empty string.
    if (inMessage && (starts || line.Code != kMessageLine)) pool.Add(std::string());
    inMessage = starts || (inMessage && line.Code == kMessageLine);
    if (inMessage) pool.Add(line.Text);
  }
  if (inMessage) pool.Add(std::string());
}

}  // namespace

void TMessageOnlyMapScripter::RunFrame() {
  if (pool_.Count() > 0) {
    ShowQueuedPage(pool_, window_);
    return;
  }
  if (TLcfgEvent* events = WorldLinks().Events) {
    for (int i = 0; i < static_cast<int>(events->Count()); ++i) {
      const TLcfgEventItem& event = events->EventByIndex(i);
      if (event.StartRequested && event.StartedByKey && event.ActivePage())
        QueueMessages(event.ActivePage()->Commands, pool_);
    }
  }
  // Must follow the loop, as releasing clears the start requests it reads.
  releasing_.RunFrame();
  if (pool_.Count() > 0) ShowQueuedPage(pool_, window_);
}

}  // namespace quorin
