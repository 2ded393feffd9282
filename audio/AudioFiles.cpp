#include "audio/AudioFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/AssetLookup.h"

namespace quorin {

std::vector<uint8_t> ReadAudioFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFileError("Cannot open file " + path);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) throw EFileError("Cannot read file " + path);
  return bytes;
}

std::string ExpandFileName(const std::string& name) {
  if (name.empty()) return name;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(name, error);
  if (error) return name;
  return full.lexically_normal().string();
}

}  // namespace quorin
