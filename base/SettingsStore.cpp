/*
 * Keeps text settings by key path and value name, either in an INI file or in memory, behind one
 * replaceable program-wide store. The INI store holds just its path: each read loads the file
 * afresh, and each write loads it, changes one value and saves it whole. Callers reach the current
 * store through SettingsStore(), and SetSettingsStore swaps it.
 */
#include "base/SettingsStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "base/Errors.h"
#include "base/FileSystem.h"
#include "base/IniFile.h"

namespace quorin {

namespace {

// Both parts of a memory key are folded to capitals, so the memory store ignores ASCII case just
// as the INI store does.
std::string FoldKey(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

}  // namespace

std::string TIniSettingsStore::ReadString(std::string_view keyPath, std::string_view valueName) {
  return TIniFile::Load(path_).ReadString(keyPath, valueName, "");
}

bool TIniSettingsStore::WriteString(std::string_view keyPath, std::string_view valueName,
                                    std::string_view value) {
  // A value with a line break would corrupt the file's structure.
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  size_t slash = path_.rfind('/');
  // A path without a slash has no folder to make, and one whose only slash comes first lies in the
  // root.
  if (slash != std::string::npos && slash > 0) FileSystem().MakeFolders(path_.substr(0, slash));
  TIniFile file = TIniFile::Load(path_);
  file.WriteString(keyPath, valueName, value);
  try {
    // A failed save is reported as false instead of passing the exception on to the caller.
    file.Save(path_);
  } catch (const EQuorinError&) {
    return false;
  }
  return true;
}

std::string TMemorySettingsStore::ReadString(std::string_view keyPath, std::string_view valueName) {
  auto it = values_.find({FoldKey(keyPath), FoldKey(valueName)});
  return it == values_.end() ? std::string() : it->second;
}

bool TMemorySettingsStore::WriteString(std::string_view keyPath, std::string_view valueName,
                                       std::string_view value) {
  values_[{FoldKey(keyPath), FoldKey(valueName)}] = std::string(value);
  return true;
}

std::string UserSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  std::string base = (config && config[0] == '/') ? std::string(config) : HomeFolder() + "/.config";
  return base + "/quorin/settings.ini";
}

namespace {
// The store lives in a function-local static, so it exists from the first use on, even during the
// start-up of other static objects.
std::unique_ptr<ISettingsStore>& CurrentStore() {
  static std::unique_ptr<ISettingsStore> current = std::make_unique<TMemorySettingsStore>();
  return current;
}
}  // namespace

ISettingsStore& SettingsStore() {
  return *CurrentStore();
}

std::unique_ptr<ISettingsStore> SetSettingsStore(std::unique_ptr<ISettingsStore> store) {
  if (!store) store = std::make_unique<TMemorySettingsStore>();
  // After the swap the parameter holds the previous store, whose ownership passes to the caller.
  // References taken from SettingsStore() before still point at that one.
  std::swap(CurrentStore(), store);
  return store;
}

}  // namespace quorin
