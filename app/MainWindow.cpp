/*
 * Builds the running game in two stages, drives it and takes it down. Run calls FormCreate for the
 * event pump, display and title, then FormShow for audio, input, data, services and scenes, and
 * then keeps calling the display's Idle while the OnMain callback runs the frame loop. That loop
 * reaches back into the game through the short methods here, which pass on to the input, audio,
 * display or saved state. Objects are also published through program-wide links, so they have to
 * exist before they are handed over and be unlinked before they are freed.
 */
#include "app/MainWindow.h"

#include "app/BattleTestSetUp.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <new>

#include "audio/GameAudio.h"
#include "base/AssetLookup.h"
#include "base/IniFile.h"
#include "base/ProgramGlobals.h"
#include "base/Random.h"
#include "base/SettingsStore.h"
#include "battlers/BattlerLinks.h"
#include "database/DataBase.h"
#include "graphics/CodePage.h"
#include "graphics/SystemGraphic.h"
#include "platform/KeyState.h"
#include "shell/StartUp.h"
#include "world/GameServices.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

// Windows-1252 "Sin título".
constexpr const char* kDefaultTitle = "Sin t\xEDtulo";

uint32_t SeedFromLocalTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The remainder keeps the part below one second: 1234567 ms gives 567.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  return TRandom::SeedFromTime(local.tm_hour, local.tm_min, local.tm_sec,
                               static_cast<int>(ms.count()));
}

}  // namespace

TFormLcfGameMain::TFormLcfGameMain(TPlatformServices& services, const TCommandLine& line)
    : services_(services), line_(line) {}

// Resets the objects by hand because the members' own order of destruction would be the reverse of
// their declaration. It also has to cope with a start that failed halfway, hence the tests on
// pump_ and fieldWorld_. pump_ itself is not reset here: draw_ was built on it, so it goes with
// the members after this body.
TFormLcfGameMain::~TFormLcfGameMain() {
  // FormDestroy: the audio first, then everything in creation order.
  ShutDownAudio();
  if (pump_) {
    for (int id : timers_) pump_->RemoveTimer(id);
    for (int id : listeners_) pump_->RemoveListener(id);
  }
  // Nothing may reach the objects through the program-wide links any more.
  if (fieldWorld_) fieldWorld_->Unlink();
  WorldLinks().Reset();
  BattlerLinks().Reset();
  GameServices().Reset();
  input_.reset();
  currentMap_.reset();
  mapTree_.reset();
  for (auto& s : scenes_) s.reset();
  mapScripter_.reset();
  messageWindow_.reset();
  messageGame_.reset();
  fieldWorld_.reset();
  saveData_.reset();
  fonts_.reset();
  loop_.reset();
  movies_.reset();
  audio_.reset();
  draw_.reset();
}

void TFormLcfGameMain::FormCreate() {
  pump_ = std::make_unique<platform::TEventPump>(*services_.Events, *services_.Clock);
  draw_ = std::make_unique<TKireloDraw>(*services_.Display, *services_.Clock, *pump_);
  // loop_ is still null at this point and is read when the callback fires, so the display must not
  // call OnMain before FormShow has made the loop.
  draw_->OnMain = [this] { loop_->Run(); };
  draw_->OnCloseQuery = [this] { FormCloseQuery(); };
  draw_->OnFrameWaited = [this](uint64_t n) {
    if (OnFrame) OnFrame(n);
  };
  draw_->SetFrameRate(60);
  draw_->SetMaxLag(20);
  draw_->SetScreenZoom(true);
  // Answers 0 while there is no display object, so the counter can be asked during the teardown of
  // draw_ as well.
  services_.FrameCounter = [this] { return draw_ ? draw_->CompletedFrames() : 0; };
  draw_->SetScreenMode(line_.StartInWindow() ? TScreenMode::smWindow : TScreenMode::smFullScreen);
  draw_->Initialize();
  const TIniFile ini = TIniFile::Load(Globals().ProgramFolder + "Quorin_RT.ini");
  title_ = ini.ReadString("Quorin_RT", "GameTitle", kDefaultTitle);
  services_.Display->SetTitle(title_);
}

// The order matters throughout. The map tree and map are linked before the loading starts, the
// database is loaded before the code page is chosen from it, and the fonts need that code page.
// The services need the fonts and audio, the message window and field need the saved state, and
// the scenes need all of these.
void TFormLcfGameMain::FormShow() {
  draw_->Present();
  audio_ = std::make_unique<TAudioSonvira>(services_.Audio);
  audio_->InitWave();
  audio_->InitMidi();
  gameAudio_ = FacadeAudio(*audio_);
  // The returned ids are kept so that the destructor can remove the timers, whose callbacks use
  // this object.
  timers_.push_back(pump_->AddTimer(50, [this] {
    audio_->Update();
    audio_->Pump();
  }));
  // A seed of 0 on the command line counts as given, because the test is for presence and not for
  // the value.
  GlobalRandom().Seed(line_.Seed ? *line_.Seed : SeedFromLocalTime());
  input_ = std::make_unique<TMultiInput>(platform::KeyState(), services_.Joystick.get());
  listeners_.push_back(
      pump_->AddListener([this](const platform::TPlatformEvent& e) { input_->HandleEvent(e); }));
  timers_.push_back(pump_->AddTimer(10, [this] { input_->Sample(); }));
  // Headless services leave this hook empty, so it is tested before use.
  if (services_.OnJoystickChange)
    services_.OnJoystickChange([this] { input_->CalibrateJoystick(); });
  WorldLinks().Input = input_.get();
  mapTree_ = std::make_unique<TLcfMapTree>();
  currentMap_ = std::make_unique<TLcfMap>();
  WorldLinks().MapTree = mapTree_.get();
  WorldLinks().MapFile = currentMap_.get();
  mapTree_->LoadMapTree();
  DataBase().LoadDatabase();
  // --encoding, else the game's settings file, else the guess from the texts.
  const std::string encoding = line_.Encoding.empty() ? EncodingSetting() : line_.Encoding;
  // An unknown name is reported but does not stop the start.
  if (!encoding.empty() && !ParseCodePage(encoding)) {
    std::fprintf(stderr, "quorin: unknown code page \"%s\" in Quorin_RT.ini; guessing\n",
                 encoding.c_str());
  }
  GameCodePage() = ChooseCodePage(encoding, DataBase());
  SetNameCodePage(GameCodePage());
  fonts_ = platform::CreateFreeTypeFontSource(platform::TFontFiles::FromSettings(SettingsStore()),
                                              GameCodePage());
  HandOverServices();
  saveData_ = std::make_unique<TLcfgSaveData>();
  TWorldLinks& links = WorldLinks();
  // The graphic may be null, so the code page is set on it only when there is one.
  links.SystemGraphic = saveData_->System.SystemGraphic();
  if (links.SystemGraphic) links.SystemGraphic->SetCodePage(GameCodePage());
  CreateMessageWindow();
  fieldWorld_ = std::make_unique<TFieldWorld>(*saveData_);
  CreateScenes();
  loop_ = std::make_unique<TFrameLoop>(*draw_, *this);
  // Numbers without a scene are passed on as null pointers, so the loop hears about each of the
  // kSceneCount numbers.
  for (int n = 0; n < kSceneCount; ++n)
    loop_->SetScene(static_cast<EScene>(n), scenes_[static_cast<size_t>(n)].get());
  CheckServices();
}

// Needs gameAudio_ and fonts_ to be ready: the first is dereferenced and the second is stored as a
// plain pointer, while ownership stays with this class.
void TFormLcfGameMain::HandOverServices() {
  TGameServices& services = GameServices();
  services.Audio.Set(*gameAudio_);
  services.Platform.Set(*this);
  services.Messages.Set(messagePool_);
  movies_ = std::make_unique<TMoviePlayback>(*draw_, *services_.Movies, *audio_);
  services.Movies.Set(*movies_);
  services.Fonts = fonts_.get();
  WorldLinks().Generator.Set(generator_);
}

// The message window reads the run-time state, so it follows the state root.
void TFormLcfGameMain::CreateMessageWindow() {
  // The message state is built from parts of saveData_, the window from that state and the
  // scripter from the window, so these three lines cannot be reordered.
  messageGame_ = std::make_unique<TMessageGameState>(
      saveData_->System, saveData_->PartyInfo, saveData_->Players, saveData_->Hero, resultSlots_);
  messageWindow_ = std::make_unique<TLcfMessageWindow>(windows_, *messageGame_);
  mapScripter_ = std::make_unique<TMessageOnlyMapScripter>(messagePool_, *messageWindow_);
  WorldLinks().MessageWindow.Set(*messageWindow_);
  WorldLinks().MapScripter.Set(*mapScripter_);
}

// A service or seam nobody handed over would fail in the middle of a game:
// say so at once, before the first frame.
void TFormLcfGameMain::CheckServices() {
  std::string missing = GameServices().Missing();
  // Joins the non-empty parts with commas: "A", an empty part and "B" become "A, B".
  for (const std::string& part : {WorldLinks().MissingSeams(), BattlerLinks().Missing()}) {
    if (part.empty()) continue;
    if (!missing.empty()) missing += ", ";
    missing += part;
  }
  NoteMissing(missing, windows_.State, windows_.Party);
  if (!missing.empty()) throw EMissingService(missing);
}

// Clears and presents twice, because one round would blank just one of the two buffers.
void TFormLcfGameMain::FormCloseQuery() {
  for (int i = 0; i < 2; ++i) {
    draw_->Board().Clear();
    draw_->Present();
  }
  ShutDownAudio();
}

// Can run twice, on the close query and again in the destructor, since audio_ stays set after the
// first call; the calls below must therefore bear repeating. The null test covers a start that
// ended before the audio was made. Playback stops before the players are shut down.
void TFormLcfGameMain::ShutDownAudio() {
  if (!audio_) return;
  audio_->StopMusic();
  audio_->StopSounds();
  audio_->DoneMidi();
  audio_->DoneWave();
}

void TFormLcfGameMain::PollInput() {
  input_->Poll();
}

void TFormLcfGameMain::StopAudio() {
  audio_->StopMusic();
  audio_->StopSounds();
}

// Resets the existing state object and does not replace it, because the field world and message
// state were built on that very object.
void TFormLcfGameMain::ResetRunState() {
  saveData_->ResetAll();
  messagePool_.Clear();
  messageWindow_->Hide();
}

bool TFormLcfGameMain::IsKeyDown(uint32_t virtualKey) {
  return platform::KeyState().IsDown(virtualKey);
}

uint32_t TFormLcfGameMain::LowestKeyDown() {
  return platform::KeyState().LowestDown();
}

void TFormLcfGameMain::ResetTiming() {
  draw_->ResetTiming();
}

// An empty result means that the display reported no mouse position, so callers must test it
// before reading the coordinates.
std::optional<TMouseInWindow> TFormLcfGameMain::MouseInWindow() {
  TMouseInWindow m;
  if (!services_.Display->MouseInWindow(m.X, m.Y, m.Width, m.Height)) return std::nullopt;
  return m;
}

void TFormLcfGameMain::RequestTitleReturn() {
  draw_->PostTitleReturn();
}

void TFormLcfGameMain::SetUpBattleTest() {
  SetUpBattleTestRun(line_, *saveData_, WorldLinks().Battle);
}

void TFormLcfGameMain::CloseMainWindow() {
  draw_->Terminate();
}

// Lets game updates take time on the virtual clock: at a cost of 5 ms, ten updates move it on by
// 50 ms. Native runs have no virtual clock and skip this.
void TFormLcfGameMain::AfterUpdate() {
  if (services_.VirtualClock && services_.UpdateCostMs > 0) {
    services_.VirtualClock->Advance(services_.UpdateCostMs);
  }
}

int TFormLcfGameMain::Run() {
  // The application's error handler: leave full screen, show the message
  // in a box captioned with the game title, end the program.
  const auto fail = [this](const std::string& message) {
    // draw_ is still null when creating the pump or the display component failed, and then the
    // platform display shows the message directly.
    if (draw_) {
      draw_->ShowError(title_, message);
    } else {
      services_.Display->ShowError(title_, message);
    }
    return kExitFailure;
  };
  try {
    FormCreate();
    FormShow();
    // This loop has no exit of its own; it ends when something is thrown, and a normal close
    // arrives as EQuorinUnwind. bad_alloc is caught ahead of its base std::exception to get its
    // own text.
    for (;;) draw_->Idle();
  } catch (const EQuorinUnwind&) {
    // The window closed (or a reset came before the game ran): no error.
    return kExitOk;
  } catch (const std::bad_alloc&) {
    return fail("Out of memory");
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace quorin
