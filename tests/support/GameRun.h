#pragma once
// The real program run headless inside the test's process: the main window
// over a code-built game folder, put together exactly as the quorin binary
// puts it together (the main window hands over every service and seam), on
// the virtual clock with scripted keys. A hook after every completed frame
// wait looks at the run-time state, or acts on it as an event command will.
// The sound device records what it plays.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/PlatformServices.h"
#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "base/SettingsStore.h"
#include "platform/AudioOutput.h"
#include "shell/CommandLine.h"
#include "shell/StartUp.h"

namespace quorin::testing {

class TGameRun {
 public:
  // folder: a game folder with a trailing '/'; its Quorin_RT.ini is written
  // (no runtime package needed).
  explicit TGameRun(std::string folder) : folder_(std::move(folder)) {
    std::ofstream(folder_ + "Quorin_RT.ini", std::ios::binary)
        << "[Quorin_RT]\nFullPackageFlag=1\n";
  }

  // Positional words as on the command line (word 1 first), e.g. {"", "HideTitle"}.
  std::vector<std::string> Words;
  // The input script: lines "FRAME press|release KEY".
  std::string Keys;
  uint64_t Frames = 300;
  // After each completed frame wait, with the number completed so far.
  std::function<void(uint64_t frame, TFormLcfGameMain& form)> OnFrame;
  // The sound device of the run (valid during OnFrame; null without sound).
  platform::TMemoryAudioOutput* Output = nullptr;

  // Runs until the frame limit; returns the exit status.
  int Run() {
    TCommandLine line;
    line.Words = Words;
    line.GameFolder = folder_;
    line.Headless = true;
    line.Seed = 1;
    line.Frames = Frames;
    if (!Keys.empty()) {
      line.InputFile = folder_ + "keys.txt";
      std::ofstream(line.InputFile, std::ios::binary) << Keys;
    }
    Globals().Reset();
    ApplyStartUpGlobals(line, folder_);
    InvalidateAssetCache();
    auto store = SetSettingsStore(std::make_unique<TMemorySettingsStore>());
    std::unique_ptr<TPlatformServices> services = MakeHeadlessServices(line);
    platform::IClock& clock = *services->Clock;
    services->Audio.OpenOutput = [this, &clock]() -> std::unique_ptr<platform::IAudioOutput> {
      auto output = std::make_unique<platform::TMemoryAudioOutput>(clock, 44100, true);
      Output = output.get();
      return output;
    };
    int status = 0;
    {
      TFormLcfGameMain form(*services, line);
      form.OnFrame = [this, &form](uint64_t n) {
        if (OnFrame) OnFrame(n, form);
      };
      status = form.Run();
    }
    Output = nullptr;
    SetSettingsStore(std::move(store));
    Globals().Reset();
    return status;
  }

 private:
  std::string folder_;
};

}  // namespace quorin::testing
