/*
 * Reads audio files or their first four bytes, and normalises names into the absolute form by
 * which sound channels are matched.
 */
#include "audio/AudioFiles.h"

#include <filesystem>

#include "base/AssetLookup.h"
#include "base/FileSystem.h"

namespace quorin {

std::vector<uint8_t> ReadAudioFile(const std::string& path) {
  return ReadFileBytes(path);
}

std::string FileSignature(const std::string& path) {
  const auto head = FileSystem().ReadFileStart(path, 4);
  if (!head || head->size() < 4) return {};
  return std::string(head->begin(), head->end());
}

// A name that is empty or cannot be made absolute comes back unchanged.
std::string ExpandFileName(const std::string& name) {
  if (name.empty()) return name;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(name, error);
  if (error) return name;
  return full.lexically_normal().string();
}

}  // namespace quorin
