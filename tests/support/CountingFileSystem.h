#pragma once
// A file system that passes every call to another one and counts the bytes
// read, so a test can tell whether a file was refused before it was read.
#include <memory>
#include <utility>

#include "base/FileSystem.h"

namespace quorin::testing {

class TCountingFileSystem final : public IFileSystem {
 public:
  explicit TCountingFileSystem(std::unique_ptr<IFileSystem> inner) : inner_(std::move(inner)) {}
  uint64_t BytesRead = 0;

  TFileKind Kind(const std::string& path) override { return inner_->Kind(path); }
  std::vector<TFolderEntry> ListFolder(const std::string& path) override {
    return inner_->ListFolder(path);
  }
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) override {
    return Count(inner_->ReadFile(path));
  }
  std::optional<std::vector<uint8_t>> ReadFileStart(const std::string& path,
                                                    size_t count) override {
    return Count(inner_->ReadFileStart(path, count));
  }
  std::optional<uint64_t> FileSize(const std::string& path) override {
    return inner_->FileSize(path);
  }
  void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) override {
    inner_->WriteFileAtomic(path, bytes);
  }
  bool MakeFolders(const std::string& path) override { return inner_->MakeFolders(path); }
  bool RemoveFile(const std::string& path) override { return inner_->RemoveFile(path); }

 private:
  std::optional<std::vector<uint8_t>> Count(std::optional<std::vector<uint8_t>> bytes) {
    if (bytes) BytesRead += bytes->size();
    return bytes;
  }
  std::unique_ptr<IFileSystem> inner_;
};

// Installs a counting file system over the current one while it lives.
class TScopedCountingFileSystem {
 public:
  explicit TScopedCountingFileSystem(
      std::unique_ptr<IFileSystem> inner = std::make_unique<TDiskFileSystem>()) {
    auto counting = std::make_unique<TCountingFileSystem>(std::move(inner));
    counting_ = counting.get();
    previous_ = SetFileSystem(std::move(counting));
  }
  ~TScopedCountingFileSystem() { SetFileSystem(std::move(previous_)); }
  TScopedCountingFileSystem(const TScopedCountingFileSystem&) = delete;
  TScopedCountingFileSystem& operator=(const TScopedCountingFileSystem&) = delete;
  TCountingFileSystem& operator*() const { return *counting_; }
  TCountingFileSystem* operator->() const { return counting_; }

 private:
  TCountingFileSystem* counting_;  // owned by the program-wide file system
  std::unique_ptr<IFileSystem> previous_;
};

}  // namespace quorin::testing
