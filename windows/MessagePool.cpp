/*
 * Hands queued lines over one at a time and gathers them into window pages.
 */
#include "windows/MessagePool.h"

#include "windows/MessageWindow.h"

namespace quorin {

std::string TLcfMessagePool::Take() {
  if (lines_.empty()) return {};
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

EQueuedPage ShowQueuedPage(TLcfMessagePool& pool, TLcfMessageWindow& window) {
  // Tested before anything is opened or taken, so a busy window loses no lines.
  if (window.IsShown() && window.State() != 1) return EQueuedPage::Busy;
  window.MarkEventMessage(false);
  window.Open();
  while (pool.Count() > 0 && window.LineCount() <= 3) {
    const std::string line = pool.Take();
    if (!line.empty()) {
      window.AddLine(line);
    } else if (window.LineCount() > 0) {
      // Ends the page here; empty lines before the first text are skipped, so no blank page
      // appears.
      break;
    }
  }
  if (window.LineCount() > 0) return EQueuedPage::Shown;
  window.Close();
  return EQueuedPage::Nothing;
}

}  // namespace quorin
