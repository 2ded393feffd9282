// Path and file helpers declared in AssetLookup.h.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "base/AssetLookup.h"
#include "base/AssetNames.h"
#include "base/FileSystem.h"
#include "base/IniFile.h"
#include "base/ProgramGlobals.h"
#include "base/SettingsStore.h"

namespace quorin {

namespace {

// An empty HOME counts as unset. The user database is asked next, and "/" is the last resort, so
// the result is never empty unless the database entry itself is.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a quoted value, "$HOME/..." or an
// absolute path.
std::string XdgDocumentsFolder(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string configHome = (config && config[0] == '/') ? std::string(config) : home + "/.config";
  auto bytes = FileSystem().ReadFile(configHome + "/user-dirs.dirs");
  if (!bytes) return {};
  std::string text(bytes->begin(), bytes->end());
  // Walks the text line by line; a last line without a line feed is read too. Lines that do not
  // start with the key exactly, quote included, are passed over.
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    if (line.compare(0, key.size(), key) != 0) continue;
    size_t close = line.find('"', key.size());
    if (close == std::string::npos) continue;
    std::string value = line.substr(key.size(), close - key.size());
    // "$HOME/Papers" with home "/home/u" becomes "/home/u/Papers". A value that starts with
    // neither "$HOME" nor "/" is skipped and the search goes on.
    if (value.compare(0, 5, "$HOME") == 0) return home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

// A folder "RTP" (any case, the exact spelling first) in ExeFolder(). Not
// cached: the package folder is looked up afresh on every call.
std::string FindRtpFolder() {
  // An empty program folder means the current folder: it is listed as ".", yet the result is built
  // on the empty prefix and stays relative.
  const std::string exe = ExeFolder();
  std::string found;
  for (const auto& entry : FileSystem().ListFolder(exe.empty() ? "." : exe)) {
    if (entry.Kind != TFileKind::Folder || FoldAsciiCase(entry.Name) != "RTP") continue;
    // The exact spelling wins over the others. Among the rest the smallest name in byte order is
    // taken, so "Rtp" beats "rtp" whatever order the listing comes in.
    if (found.empty() || entry.Name == "RTP" || (found != "RTP" && entry.Name < found)) {
      found = entry.Name;
    }
  }
  return found.empty() ? found : exe + found;
}

}  // namespace

std::string ExeFolder() {
  return WithBackslash(Globals().ProgramFolder);
}

// Adds a "/" despite the name, and accepts either kind of slash as an ending that is already
// there.
std::string WithBackslash(std::string_view path) {
  // An empty path stays empty: "/" would turn "relative to here" into the
  // root of the file system.
  if (path.empty() || path.back() == '/' || path.back() == '\\') return std::string(path);
  return std::string(path) + "/";
}

std::string TempFolder() {
  const char* temp = std::getenv("TMPDIR");
  if (temp && *temp) return WithBackslash(temp);
  return "/tmp/";
}

// Tries the configured documents folder, then "Documents" in the home folder, then the home folder
// itself. The first two must exist as folders, since the configuration may name one that is gone.
std::string DocumentsFolder() {
  const std::string home = HomeFolder();
  std::string documents = XdgDocumentsFolder(home);
  if (!documents.empty() && FolderExists(documents)) return WithBackslash(documents);
  if (FolderExists(home + "/Documents")) return WithBackslash(home + "/Documents");
  return WithBackslash(home);
}

bool FolderExists(std::string_view path) {
  return !path.empty() && FileSystem().Kind(std::string(path)) == TFileKind::Folder;
}

bool MakeFolders(std::string_view path) {
  return !path.empty() && FileSystem().MakeFolders(std::string(path));
}

std::vector<uint8_t> ReadFileBytes(std::string_view path) {
  auto bytes = FileSystem().ReadFile(std::string(path));
  if (!bytes) throw EFileError("Cannot open file \"" + std::string(path) + "\"");
  return std::move(*bytes);
}

// Keeps the size and the limit as numbers besides the message, so that a handler need not parse
// the text.
EFileTooLargeError::EFileTooLargeError(std::string_view path, uint64_t size, uint64_t limit)
    : EFileError("File \"" + std::string(path) + "\" is " + std::to_string(size) +
                 " bytes, more than a file of its kind can hold (" + std::to_string(limit) + ")"),
      size_(size),
      limit_(limit) {}

std::vector<uint8_t> ReadFileBytes(std::string_view path, uint64_t maxBytes) {
  // The size is asked for before reading, so a file over the limit is refused without loading its
  // bytes. When no size can be had, the plain overload below decides and throws if the file cannot
  // be read.
  if (const auto size = FileSystem().FileSize(std::string(path)); size && *size > maxBytes)
    throw EFileTooLargeError(path, *size, maxBytes);
  return ReadFileBytes(path);
}

bool IsRiffFile(std::string_view path) {
  // A file shorter than four bytes fails the size test before its bytes are compared.
  auto head = FileSystem().ReadFileStart(std::string(path), 4);
  return head && head->size() == 4 && (*head)[0] == 'R' && (*head)[1] == 'I' && (*head)[2] == 'F' &&
         (*head)[3] == 'F';
}

std::string RuntimePackageFolder() {
  constexpr std::string_view kKeyPath = "Software\\Mirathel\\Velquor";
  constexpr std::string_view kValueName = "RuntimePackagePath";
  auto& store = SettingsStore();
  std::string folder = store.ReadString(kKeyPath, kValueName);
  // A stored folder is used as it stands. When none is stored, a folder that the search finds is
  // written to the store, so later calls get it from there; a failed search stores nothing and is
  // repeated next time.
  if (folder.empty()) {
    folder = FindRtpFolder();
    if (!folder.empty()) store.WriteString(kKeyPath, kValueName, folder);
  }
  return WithBackslash(folder);
}

bool FullPackageFlag() {
  // The name is resolved inside the program folder first. Without such a file the flag is false,
  // the same as for a missing or unreadable value.
  auto path = ResolveInFolder(Globals().ProgramFolder, "Quorin_RT.ini");
  if (!path) return false;
  return TIniFile::Load(*path).ReadBool("Quorin_RT", "FullPackageFlag", false);
}

std::string EncodingSetting() {
  auto path = ResolveInFolder(Globals().ProgramFolder, "Quorin_RT.ini");
  if (!path) return {};
  return TIniFile::Load(*path).ReadString("Quorin_RT", "Encoding", "");
}

}  // namespace quorin
