#pragma once
// The one place where the run-time state reaches the rest of the program:
// the audio facade, the display's frame schedule, the title scene's flags,
// the mouse and key state, the message pool, and hooks into parts of the
// world and the battle that live elsewhere. Every member may be left empty
// (tests, tools); an empty member makes its service do nothing, and a hook
// without a function answers its documented default.
//
//   GameServices().Audio = SonviraAudio(audio);            // main window
//   GameServices().ResetTiming = [&] { draw.ResetTiming(); };
//   GameServices().Keys = &platform::KeyState();
//   if (GameServices().TakeTitleReset()) draw.RequestReset();   // once a frame
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorin {

class TAudioSonvira;
class TLcfgUnitItem;
namespace platform {
class IFontSource;
class TKeyState;
}  // namespace platform

// What the run-time state asks of the audio facade (paths already looked
// up). Tests record the calls; the game forwards them to TAudioSonvira.
class IGameAudio {
 public:
  virtual ~IGameAudio() = default;
  virtual void PlayMusic(const std::string& path) = 0;
  virtual void StopMusic() = 0;
  virtual void FadeInMusic(int32_t ms) = 0;
  virtual void FadeOutMusic(int32_t ms) = 0;
  virtual void SetMusicVolume(int32_t volume) = 0;
  virtual void SetMusicTempo(int32_t tempo) = 0;
  virtual void SetMusicBalance(int32_t balance) = 0;
  virtual void PlaySound(const std::string& path, int32_t volume, int32_t tempo,
                         int32_t balance) = 0;
};

// Forwards to the facade, which must outlive the result.
std::shared_ptr<IGameAudio> SonviraAudio(TAudioSonvira& facade);

// The cursor relative to the main window's outer rectangle, and that
// rectangle's size.
struct TMouseInWindow {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

struct TGameServices {
  // --- Platform and foundation -------------------------------------------
  std::shared_ptr<IGameAudio> Audio;  // music and sounds
  // Fonts of the text renderer; the system state builds its system graphic
  // only when this is set.
  platform::IFontSource* Fonts = nullptr;
  platform::TKeyState* Keys = nullptr;  // asynchronous key state
  // The display's ResetTiming (after starting music).
  std::function<void()> ResetTiming;
  std::function<std::optional<TMouseInWindow>()> Mouse;

  // --- Title and restart ----------------------------------------------------
  // Written by the title scene at every preparation.
  bool TitleShown = false;
  bool ContinueAvailable = false;
  // The title starts on its continue line and opens the load screen.
  bool TitleContinueRequest = false;
  // A return to the title as after F12 was asked for. The main window polls
  // it with TakeTitleReset once a frame and raises the display's reset.
  bool TitleResetRequested = false;
  bool TakeTitleReset() {
    const bool requested = TitleResetRequested;
    TitleResetRequested = false;
    return requested;
  }

  // --- Messages -------------------------------------------------------------
  // Appends one entry to the message pool (an empty entry ends a page).
  std::function<void(const std::string&)> PushMessage;

  // --- The field (built by later parts of the world) -------------------------
  // Every map event re-chooses its page.
  std::function<void()> RefreshAllEvents;
  // The hero's sprite follows the party leader.
  std::function<void()> RefreshHeroGraphic;
  // The hero is in the air on the airship (default false).
  std::function<bool()> HeroFlying;
  // Entries of the teleport list, the escape target included (default 0).
  std::function<int()> TeleportEntryCount;
  // Map ID of the escape target (default 0: none).
  std::function<int()> EscapeMapId;
  // The screen flash of damage taken by walking with a state.
  std::function<void()> StepDamageFlash;

  // --- The battle (built by the battle scene) -------------------------------
  // 0 normal, 1 initiative, 2 back attack, 3 surround, 4 pincer (default 0).
  std::function<int()> BattleCondition;
  // The troop as it stands: its size (default 0) and the member at a
  // position (nothing outside it).
  std::function<int()> TroopSize;
  std::function<TLcfgUnitItem*(int position)> TroopMember;

  void Reset() { *this = TGameServices{}; }

  // Hook answers with their defaults.
  bool IsHeroFlying() const { return HeroFlying && HeroFlying(); }
  int TeleportEntries() const { return TeleportEntryCount ? TeleportEntryCount() : 0; }
  int EscapeMap() const { return EscapeMapId ? EscapeMapId() : 0; }
  int CurrentBattleCondition() const { return BattleCondition ? BattleCondition() : 0; }
  int TroopCount() const { return TroopSize ? TroopSize() : 0; }
  TLcfgUnitItem* TroopAt(int position) const {
    return TroopMember ? TroopMember(position) : nullptr;
  }
  void Message(const std::string& text) const {
    if (PushMessage) PushMessage(text);
  }
  void RefreshEvents() const {
    if (RefreshAllEvents) RefreshAllEvents();
  }
};

// The program-wide services.
TGameServices& GameServices();

}  // namespace quorin
