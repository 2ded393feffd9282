/*
 * Forwards each request of the message window straight to the run-time objects, keeping no copies,
 * so every call sees the current state.
 */
#include "windows/MessageGameState.h"

#include "base/ProgramGlobals.h"
#include "battlers/Actor.h"
#include "world/Hero.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"

namespace quorin {

// Only references are stored. The actors are looked up in the TLcfgPlayer object, while the hero's
// screen position comes from TLcfgParty.
TMessageGameState::TMessageGameState(TLcfgSystem& system, const TLcfgPartyInfo& party,
                                     const TLcfgPlayer& actors, const TLcfgParty& hero,
                                     const TResultSlots& results)
    : system_(system), party_(party), actors_(actors), hero_(hero), results_(results) {}

int32_t TMessageGameState::Variable(int32_t id) const {
  return system_.GetVariable(id);
}

void TMessageGameState::SetVariable(int32_t id, int32_t value) {
  system_.SetVariable(id, value);
}

// The name is returned by value, so the caller's text does not change with a later renaming.
std::optional<std::string> TMessageGameState::ActorName(int32_t actorId) const {
  const TLcfgPlayerItem* actor = actors_.Find(actorId);
  if (!actor) return std::nullopt;
  return actor->GetName();
}

int32_t TMessageGameState::LeaderId() const {
  // The count is tested first so that an empty party never asks for member 0.
  return party_.MemberCount() > 0 ? party_.MemberIdAt(0) : 0;
}

int32_t TMessageGameState::Gold() const {
  return party_.Gold;
}

void TMessageGameState::PlaySystemSound(int slot) {
  system_.PlaySystemSound(static_cast<size_t>(slot));
}

TMessageSettings TMessageGameState::Settings() const {
  return TMessageSettings{system_.MessagePosition, system_.MessageAutoPosition != 0,
                          system_.MessageTransparent};
}

int32_t TMessageGameState::HeroScreenY() const {
  return hero_.ScreenY();
}

void TMessageGameState::SetEventMessage(bool byEvent) {
  system_.EventMessageShown = byEvent ? 1 : 0;
}

TKireloSheet* TMessageGameState::Face() {
  // Points into the system state, which keeps ownership; the caller must not delete it or hold it
  // after the face changes.
  return system_.FaceShown() ? &system_.FaceSheet : nullptr;
}

bool TMessageGameState::FaceOnRight() const {
  return system_.FaceRight != 0;
}

bool TMessageGameState::TestPlay() const {
  return Globals().IsTestPlay;
}

bool TMessageGameState::StoreResult(const TResultSlot& slot, uint8_t value) {
  return results_.Store(slot, value);
}

}  // namespace quorin
