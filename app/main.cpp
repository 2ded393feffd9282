// The quorin executable: reads the command line, finds the game folder,
// checks for the runtime package and runs the main window.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/MainWindow.h"
#include "app/PlatformServices.h"
#include "app/Screenshots.h"
#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "base/SettingsStore.h"
#include "graphics/CodePage.h"
#include "platform/HeadlessDisplay.h"
#include "shell/CommandLine.h"
#include "shell/StartUp.h"

#ifndef QUORIN_VERSION
#define QUORIN_VERSION "0.0.0"
#endif

namespace quorin {
namespace {

constexpr const char* kProductTitle = "quorin";

#ifndef QUORIN_DEMO_FOLDER
#define QUORIN_DEMO_FOLDER ""
#endif

// The demo game: where the install puts it, or beside the program in the
// build tree. Empty when neither holds it.
std::string DemoFolder() {
  for (const std::string& folder :
       {std::string(QUORIN_DEMO_FOLDER), ExecutableFolder() + "../demo"}) {
    if (!folder.empty() && HoldsDatabase(folder)) {
      return std::filesystem::weakly_canonical(folder).string();
    }
  }
  return {};
}

// Started with no game folder and none here: say how to name one. A run
// from a desktop menu has no terminal to read that in, so it gets a box.
int NoGame(const TCommandLine& line) {
  const std::string usage = NoGameUsage("quorin", DemoFolder());
  if (!line.Headless && !isatty(STDERR_FILENO)) {
    ShowStartUpError(false, kProductTitle, usage);  // says it on stderr too
  } else {
    std::fprintf(stderr, "%s: %s\n", kProductTitle, usage.c_str());
  }
  return kExitUsage;
}

int RunGame(const TCommandLine& line) {
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  const std::string folder = ChooseGameFolder(line.GameFolder, cwd, ExecutableFolder());
  if (line.GameFolder.empty() && !HoldsDatabase(folder)) return NoGame(line);
  ApplyStartUpGlobals(line, folder);
  // Until the database tells, names split as the option or the game's
  // settings file say, else as CP932.
  const std::string encoding = line.Encoding.empty() ? EncodingSetting() : line.Encoding;
  SetNameCodePage(ParseCodePage(encoding).value_or(ECodePage::Cp932));

  // The per-user settings file stands in for the registry (headless runs
  // too, so they find the same runtime package as the window).
  SetSettingsStore(std::make_unique<TIniSettingsStore>(UserSettingsPath()));
  if (!FullPackageFlag() && RuntimePackageFolder().empty()) {
    ShowStartUpError(line.Headless, kProductTitle, "RunTime Package not found. Install Pakvel.exe");
    return kExitFailure;
  }

  std::unique_ptr<TPlatformServices> services;
  try {
    services = line.Headless ? MakeHeadlessServices(line) : MakeNativeServices(line);
  } catch (const std::exception& e) {
    ShowStartUpError(line.Headless, kProductTitle, e.what());
    return kExitFailure;
  }

  TFormLcfGameMain form(*services, line);
  std::unique_ptr<TScreenshots> shots;
  if (line.Headless && !line.Screenshots.empty()) {
    shots = std::make_unique<TScreenshots>(
        line.Screenshots, static_cast<const platform::THeadlessDisplay&>(*services->Display));
    form.OnFrame = [&](uint64_t n) { shots->FrameDone(n); };
  }
  int status = form.Run();
  if (shots && status == kExitOk) {
    for (const std::string& missed : shots->Missed()) {
      std::fprintf(stderr, "quorin: screenshot %s not taken: the run ended at frame %llu\n",
                   missed.c_str(), static_cast<unsigned long long>(form.Draw().CompletedFrames()));
      status = kExitFailure;
    }
  }
  return status;
}

}  // namespace
}  // namespace quorin

int main(int argc, char** argv) {
  using namespace quorin;
  TCommandLine line;
  try {
    line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ECommandLineError& e) {
    std::fprintf(stderr, "quorin: %s\nTry 'quorin --help' for more information.\n", e.what());
    return kExitUsage;
  }
  if (line.Help) {
    std::fputs(CommandLineHelp("quorin").c_str(), stdout);
    return kExitOk;
  }
  if (line.Version) {
    std::printf("quorin %s\n", QUORIN_VERSION);
    return kExitOk;
  }
  StartUpCommandLine() = line;
  return RunGame(line);
}
