#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

enum class TFileKind { None, File, Folder };

struct TFolderEntry {
  std::string Name;  // raw bytes as stored on disk
  TFileKind Kind = TFileKind::None;
};

// The file system as game code sees it. Paths are raw bytes with '/' as
// separator. The disk implementation is the normal one; the in-memory one
// lets tests and headless runs work without touching the disk.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  // Follows symbolic links; None when the path does not exist.
  virtual TFileKind Kind(const std::string& path) = 0;
  // Entries of a folder (without "." and ".."); empty when it is missing.
  virtual std::vector<TFolderEntry> ListFolder(const std::string& path) = 0;
  // The whole file, or nothing when it cannot be opened or read.
  virtual std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) = 0;
  // At most count bytes from the start of the file, or nothing when it
  // cannot be opened.
  virtual std::optional<std::vector<uint8_t>> ReadFileStart(const std::string& path,
                                                            size_t count) = 0;
  // The size of a regular file in bytes; nothing for anything else.
  virtual std::optional<uint64_t> FileSize(const std::string& path) = 0;
  // Replaces the file through a temporary file in the same folder and a
  // rename, so a reader sees the old or the new content, never a mixture;
  // the data and then the folder are flushed to the disk, so a crash or a
  // power cut after the call keeps the new content. Raises EQuorinError
  // naming the file when that fails, leaving the old file as it was.
  virtual void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) = 0;
  // Creates the folder and missing parents; true when it exists afterwards.
  virtual bool MakeFolders(const std::string& path) = 0;
  virtual bool RemoveFile(const std::string& path) = 0;
};

// The real disk, through std::filesystem.
class TDiskFileSystem final : public IFileSystem {
 public:
  TFileKind Kind(const std::string& path) override;
  std::vector<TFolderEntry> ListFolder(const std::string& path) override;
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) override;
  std::optional<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t count) override;
  std::optional<uint64_t> FileSize(const std::string& path) override;
  void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) override;
  bool MakeFolders(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
};

// Files and folders held in memory. Paths are taken as given (after
// dropping trailing and doubled '/'); adding a file adds its parents.
class TMemoryFileSystem final : public IFileSystem {
 public:
  void AddFile(const std::string& path, std::string_view bytes);
  TFileKind Kind(const std::string& path) override;
  std::vector<TFolderEntry> ListFolder(const std::string& path) override;
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) override;
  std::optional<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t count) override;
  std::optional<uint64_t> FileSize(const std::string& path) override;
  void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) override;
  bool MakeFolders(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
  std::set<std::string> folders_;
};

// The program-wide file system (the disk unless replaced). SetFileSystem
// returns the previous one; nullptr restores the disk.
IFileSystem& FileSystem();
std::unique_ptr<IFileSystem> SetFileSystem(std::unique_ptr<IFileSystem> fileSystem);

}  // namespace quorin
