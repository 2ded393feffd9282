#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quorin {

// The per-user settings store that stands in for the registry: text values
// by key path ("Software\Mirathel\Velquor") and value name.
class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  // Empty when the key or value is missing or cannot be read.
  virtual std::string ReadString(std::string_view keyPath, std::string_view valueName) = 0;
  // False when the value could not be stored.
  virtual bool WriteString(std::string_view keyPath, std::string_view valueName,
                           std::string_view value) = 0;
};

// An INI file: one section per key path (the path as it stands, backslashes
// included), one key per value name. Every write rewrites the file
// atomically; the folder is created when missing.
class TIniSettingsStore final : public ISettingsStore {
 public:
  explicit TIniSettingsStore(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  std::string ReadString(std::string_view keyPath, std::string_view valueName) override;
  bool WriteString(std::string_view keyPath, std::string_view valueName,
                   std::string_view value) override;

 private:
  std::string path_;
};

// Values in memory only (tests, headless runs).
class TMemorySettingsStore final : public ISettingsStore {
 public:
  std::string ReadString(std::string_view keyPath, std::string_view valueName) override;
  bool WriteString(std::string_view keyPath, std::string_view valueName,
                   std::string_view value) override;

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

// $XDG_CONFIG_HOME (else $HOME/.config) + "/quorin/settings.ini".
std::string UserSettingsPath();

// The program-wide store. It starts as an empty memory store so that tests
// never touch the user's files; start-up installs the user's INI file:
//   SetSettingsStore(
//       std::make_unique<TIniSettingsStore>(UserSettingsPath()));
// SetSettingsStore returns the previous store; nullptr installs a new
// empty memory store.
ISettingsStore& SettingsStore();
std::unique_ptr<ISettingsStore> SetSettingsStore(std::unique_ptr<ISettingsStore> store);

}  // namespace quorin
