/*
 * Runs the title menu and hands over to a new game, the load screen or the program's end. The
 * first Update after a Reset calls Prepare, which loads the picture, checks for saves and builds
 * the window; later ones wait for a choice. Starting or loading goes through Leave, which fades
 * out and resets the scene, so the next visit prepares everything again.
 */
#include "scenes/TitleScene.h"

#include <algorithm>

#include "base/ProgramGlobals.h"
#include "database/DataBase.h"
#include "graphics/AssetImage.h"
#include "graphics/SystemGraphic.h"
#include "save/SaveHeader.h"
#include "scenes/FieldWorld.h"
#include "world/FieldSeams.h"
#include "world/GameServices.h"
#include "world/SystemState.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

constexpr size_t kTitleMusic = 0;
constexpr size_t kDecisionSound = 2, kBuzzerSound = 3;
constexpr int kWindowHeight = 64, kWindowY = 148;

TLcfgSystem* System() {
  return WorldLinks().System;
}

void PlaySystemSound(size_t slot) {
  if (TLcfgSystem* system = System()) system->PlaySystemSound(slot);
}

}  // namespace

TLcfTitleScene::TLcfTitleScene(TKireloDraw& display, TMultiInput& input, TWindowContext& windows,
                               TFieldWorld& world, TLcfScene& field)
    : TLcfScene(display, input), windows_(windows), world_(world), field_(field) {}

TLcfTitleScene::~TLcfTitleScene() = default;

int TLcfTitleScene::WindowWidth() {
  const TLcfVocabulary& v = DataBase().Vocabulary;
  // Length is counted in bytes at 6 pixels each, plus 16 for the borders: a longest command of 8
  // bytes gives 6 * 8 + 16 = 64.
  const size_t longest =
      std::max({v.NewGameCommand.size(), v.ContinueCommand.size(), v.QuitCommand.size()});
  return 6 * static_cast<int>(longest) + 16;
}

void TLcfTitleScene::Reset() {
  TLcfScene::Reset();
  SetPrepared(false);
  Fresh = true;
  continueRequested_ = false;
  TitleSheet.FreeImage();
  window_.reset();
}

void TLcfTitleScene::Prepare() {
  SetPrepared(true);
  TitleSheet.SetSize(320, 240);
  // Looked up once per preparation. Continue relies on this stored answer, so a new save counts
  // only after Reset.
  ContinueAvailable = AnySlotSaved();
  TTitleFlags& flags = GameServices().Title;
  flags.ContinueAvailable = ContinueAvailable;
  const std::string& picture = DataBase().System.TitlePicture;
  TitleSheet.Transparent = true;
  LoadAssetImage(TitleSheet, picture, "Title");
  const bool showTitle = Globals().ShowTitle;
  flags.Shown = showTitle;
  if (showTitle) {
    if (TLcfgSystem* system = System()) system->PlayMusic(system->SystemMusic(kTitleMusic));
  }
  const int w = WindowWidth();
  if (!showTitle && Fresh) FadeIn(196608);
  if (windows_.System) {
    window_ = std::make_unique<TLcfWindow>(windows_);
    // Centred whether or not the picture is shown: the player chooses a line.
    window_->Setup(160 - w / 2, kWindowY, w, kWindowHeight, false);
    window_->ItemCount = 3;
    const TLcfVocabulary& v = DataBase().Vocabulary;
    // Every line goes straight onto the window, not only the one under the cursor.
    window_->DrawItemText(8, 8, v.NewGameCommand, 0, true);
    // An unavailable line is drawn in colour 3 but can still be chosen; Continue then answers with
    // the buzzer.
    window_->DrawItemText(8, 24, v.ContinueCommand, ContinueAvailable ? 0 : 3, true);
    window_->DrawItemText(8, 40, v.QuitCommand, 0, true);
    window_->SetCursorInput(true);
    window_->SetActive(true);
  }
  if (flags.ContinueRequest) {
    // The request is taken over into continueRequested_ and cleared at once, so it acts for one
    // visit only.
    flags.ContinueRequest = false;
    if (window_) window_->SetIndex(1);
    continueRequested_ = true;
  }
  FadeIn(20);
}

void TLcfTitleScene::Update() {
  if (!Prepared()) Prepare();
  // A hidden title is the test-play shortcut into a new game.
  if (!Globals().ShowTitle) {
    BeginNewGame();
    return;
  }
  if (window_) window_->Update();
  // Returning before the request is read keeps a pending continue alive until the window is ready.
  if (window_ && !window_->IsReady()) return;
  int line = window_ ? window_->Index : 0;
  if (continueRequested_) {
    continueRequested_ = false;
    line = 1;
  } else if (!Input().IsTriggered(button::Decision)) {
    return;
  }
  switch (line) {
    case 0:
      BeginNewGame();
      break;
    case 1:
      Continue();
      break;
    default:
      Quit();
      break;
  }
}

void TLcfTitleScene::Leave() {
  FadeOut(20);
  Display().Board().Clear();
  Display().Present();
  Reset();
  // Must come after Reset, which sets Fresh to true. While it is false, Prepare skips the first
  // fade-in of a hidden title.
  Fresh = false;
}

void TLcfTitleScene::BeginNewGame() {
  PlaySystemSound(kDecisionSound);
  if (TLcfgSystem* system = System()) system->FadeOutMusic(800);
  Leave();
  // These frames let the music fade-out started above run before the music is stopped.
  for (int i = 0; i < 48; ++i) Display().WaitFrame();
  if (TLcfgSystem* system = System()) system->StopMusic();
  for (int i = 0; i < 16; ++i) Display().WaitFrame();
  if (TLcfgSystem* system = System()) system->SceneNumber = EScene::Field;
  world_.StartNewGame();
  // Set a second time because StartNewGame resets the whole run-time state in between, and the
  // game must go on in the field whatever that reset left here.
  if (TLcfgSystem* system = System()) system->SceneNumber = EScene::Field;
  field_.FadeIn(3);
}

void TLcfTitleScene::Continue() {
  // Refusing before Leave keeps the title and its window on screen.
  if (!ContinueAvailable) {
    PlaySystemSound(kBuzzerSound);
    return;
  }
  PlaySystemSound(kDecisionSound);
  Leave();
  if (TLcfgSystem* system = System()) system->SceneNumber = EScene::SaveFile;
  SceneRequests().Save.LoadMode = true;
}

void TLcfTitleScene::Quit() {
  PlaySystemSound(kDecisionSound);
  if (TLcfgSystem* system = System()) system->FadeOutMusic(400);
  FadeOut(4);
  // The main window's close handling ends the program.
  Display().Terminate();
}

void TLcfTitleScene::Draw() {
  if (!Prepared()) return;
  TKireloBoard& board = Display().Board();
  // Stays black when there is no system graphic to give a background colour.
  TKireloPaletteEntry back{};
  if (windows_.System) back = windows_.System->BackgroundColor();
  board.FillRect({0, 0, 320, 240}, back.Red, back.Green, back.Blue);
  if (Globals().NotTestPlay || Globals().ShowTitle) board.Draw(0, 0, TitleSheet, {0, 0, 320, 240});
  if (window_) window_->Draw();
}

}  // namespace quorin
