#pragma once
// The message window's view of the running game, over the run-time objects
// that hold it (system state, party, actors, hero) and the interpreters'
// result slots.
#include "windows/MessageGame.h"

namespace quorin {

class TLcfgParty;
class TLcfgPartyInfo;
class TLcfgPlayer;
class TLcfgSystem;

class TMessageGameState final : public IMessageGame {
 public:
  // Everything must outlive this object.
  TMessageGameState(TLcfgSystem& system, const TLcfgPartyInfo& party, const TLcfgPlayer& actors,
                    const TLcfgParty& hero, const TResultSlots& results);

  int32_t Variable(int32_t id) const override;
  void SetVariable(int32_t id, int32_t value) override;
  std::optional<std::string> ActorName(int32_t actorId) const override;
  int32_t LeaderId() const override;
  int32_t Gold() const override;
  void PlaySystemSound(int slot) override;
  TMessageSettings Settings() const override;
  int32_t HeroScreenY() const override;
  void SetEventMessage(bool byEvent) override;
  TKireloSheet* Face() override;
  bool FaceOnRight() const override;
  bool TestPlay() const override;
  bool StoreResult(const TResultSlot& slot, uint8_t value) override;

 private:
  TLcfgSystem& system_;
  const TLcfgPartyInfo& party_;
  const TLcfgPlayer& actors_;
  const TLcfgParty& hero_;
  const TResultSlots& results_;
};

}  // namespace quorin
