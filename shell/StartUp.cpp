/*
 * Settles which folder the game runs from and fills the program-wide start-up values from it.
 * Chosen folders pass through AbsoluteFolder, so they end in '/', and FolderName strips that slash
 * again. ApplyStartUpGlobals expects the folder to be chosen already.
 */
#include "shell/StartUp.h"

#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "base/ProgramGlobals.h"

namespace quorin {

namespace fs = std::filesystem;

namespace {

std::string AbsoluteFolder(const std::string& path) {
  std::error_code ec;
  // An empty path means the current directory. Normalising folds dot parts, so "/games/x/../Hero"
  // becomes "/games/Hero/".
  fs::path p = fs::absolute(fs::path(path.empty() ? "." : path), ec);
  if (ec) p = fs::path(path);
  std::string text = p.lexically_normal().string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace

bool HoldsDatabase(const std::string& folder) {
  std::error_code ec;
  // Opening and stepping both report through ec, so an unreadable folder gives false instead of an
  // exception.
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (strcasecmp(it->path().filename().c_str(), "Quorin_RT.ldb") == 0 &&
        it->is_regular_file(ec)) {
      return true;
    }
  }
  return false;
}

std::string ChooseGameFolder(const std::string& gameOption, const std::string& currentDir,
                             const std::string& exeDir) {
  if (!gameOption.empty()) return AbsoluteFolder(gameOption);
  if (HoldsDatabase(currentDir)) return AbsoluteFolder(currentDir);
  return AbsoluteFolder(exeDir);
}

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return AbsoluteFolder(".");
  return AbsoluteFolder(exe.parent_path().string());
}

std::string FolderName(const std::string& folder) {
  std::string text = folder;
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // The root "/" keeps its slash above and so yields an empty name.
  const size_t slash = text.find_last_of('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

void ApplyStartUpGlobals(const TCommandLine& line, const std::string& gameFolder) {
  TProgramGlobals& g = Globals();
  g.ProgramFolder = gameFolder;
  g.GameFolderName = FolderName(gameFolder);
  g.IsBattleTest = line.IsBattleTest();
  g.IsTestPlay = line.IsTestPlay();
  g.NotTestPlay = !g.IsTestPlay;
  g.ShowTitle = line.ShowTitle();
  // access also fails for a missing folder, which therefore counts as read-only.
  g.ExeReadOnly = access(gameFolder.c_str(), W_OK) != 0;
  g.QuitRequest = false;
}

ECodePage& GameCodePage() {
  // One shared value: assigning through the returned reference changes it for later callers.
  static ECodePage page = ECodePage::Cp932;
  return page;
}

}  // namespace quorin
