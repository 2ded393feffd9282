#pragma once
// What the message window reads and changes of the running game: variables,
// actor names, gold, the system sounds, the message settings, the face, the
// hero's place on the screen, and the scripts' result slots. The game hands
// its saved state over through TMessageGameState; tests script their own.
#include <cstdint>
#include <optional>
#include <string>

#include "world/ResultSlots.h"

namespace quorin {

class TKireloSheet;

// The message settings of the system state.
struct TMessageSettings {
  int32_t Position = 2;  // 0 top, 1 middle, 2 bottom
  bool AutoPosition = true;
  int32_t Transparent = 0;  // 1: no background and frame
};

// System sounds the window plays, by their slot in the system state.
namespace message_sound {
inline constexpr int Cursor = 1, Decision = 2, Cancel = 3, Buzzer = 4;
}

class IMessageGame {
 public:
  virtual ~IMessageGame() = default;

  virtual int32_t Variable(int32_t id) const = 0;
  virtual void SetVariable(int32_t id, int32_t value) = 0;
  // The actor's current name; nothing when the game has no such actor.
  virtual std::optional<std::string> ActorName(int32_t actorId) const = 0;
  // The actor ID of the first party member; 0 while the party is empty.
  virtual int32_t LeaderId() const = 0;
  virtual int32_t Gold() const = 0;
  virtual void PlaySystemSound(int slot) = 0;

  virtual TMessageSettings Settings() const = 0;
  // The hero's screen y, which auto-position keeps the window away from.
  virtual int32_t HeroScreenY() const = 0;
  // Whether the message comes from an event command (only those show the
  // face) or from the queue of system messages.
  virtual void SetEventMessage(bool byEvent) = 0;
  // The 48 x 48 face beside the text, already mirrored when asked for; null
  // while no face is shown.
  virtual TKireloSheet* Face() = 0;
  virtual bool FaceOnRight() const = 0;
  // Test play: holding Shift shows text at once.
  virtual bool TestPlay() const = 0;

  // Writes a chosen number into the script that asked for it; false when
  // that script's frame has gone.
  virtual bool StoreResult(const TResultSlot& slot, uint8_t value) = 0;
};

}  // namespace quorin
