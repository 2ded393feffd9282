#pragma once
// One of the three vehicles: boat (type 1), ship (2) and airship (3). The
// hero carries the one it rides; the airship takes off and lands.
#include <cstdint>
#include <string>

#include "world/Character.h"

namespace quorin {

class TLcfgParty;

class TLcfgShip : public TLcfgCharacter {
 public:
  enum EType : int32_t { kBoat = 1, kShip = 2, kAirship = 3 };

  explicit TLcfgShip(int32_t type = kBoat);
  void DescribeField(TFieldTable& t) override;

  bool IsOnScreen() override;
  bool CollidesWith(const TLcfgCharacter& other, bool ownTileBlocks) const override;
  bool CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) override;
  void UpdateAnimation() override;
  void DecideMove() override;
  void Draw(TKireloBoard& board) override;

  void RefreshGraphic();
  // Direction and facing left.
  void Park();
  void CarryWith(const TLcfgParty& hero);
  void ChangeGraphic(const std::string& name, int32_t index);
  // Pixels the sprite is raised while in the air.
  int32_t FlightHeight() const;

  // Saved fields.
  int32_t VehicleType = kBoat;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  std::string GraphicNameOverride;
  int32_t GraphicIndexOverride = 0;

 protected:
  void AfterClear() override;
  void AfterLoad(const TReader& reader) override;

 private:
  const int32_t creationType_;
  const std::string& DatabaseGraphicName() const;
  int32_t DatabaseGraphicIndex() const;
};

}  // namespace quorin
