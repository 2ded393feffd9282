/*
 * Provides the program's file access through one replaceable object, backed either by the disk or
 * by containers in memory. In both, queries and reads report trouble through their return value,
 * while a failed atomic write raises EQuorinError. The disk version keeps no state and asks the
 * system on each call. The memory version keys its files and folders by normalized path, so each
 * lookup must normalize first, and adding a folder adds its parents too. FileSystem() hands out a
 * reference to the current object, which SetFileSystem can swap at run time.
 */
#include "base/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/Errors.h"

namespace quorin {

namespace fs = std::filesystem;

namespace {

// Devices, sockets and pipes count as None, as does a path whose status could not be read.
TFileKind KindOf(const fs::file_status& status) {
  if (fs::is_regular_file(status)) return TFileKind::File;
  if (fs::is_directory(status)) return TFileKind::Folder;
  return TFileKind::None;
}

// "a//b/" -> "a/b"; a lone "/" stays.
std::string Normalize(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    // Skips a slash that follows one already copied, so at most one trailing slash is left to
    // remove.
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// "a/b" gives "a", "/a" gives "/", and a bare "a" gives the empty text. "/" is its own parent, so
// a loop climbing upwards must stop there itself.
std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered, so each round continues after what has been written
    // so far.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal arrived before anything was written; the same range is tried again.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    done += static_cast<size_t>(n);
  }
}

// Flushes a folder's entries to the disk; a file system that cannot sync
// folders (some network ones) has nothing more to give, so that is no error.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// --- disk -------------------------------------------------------------------

TFileKind TDiskFileSystem::Kind(const std::string& path) {
  // The overload with an error code does not throw on a file system error; the status then maps to
  // None.
  std::error_code ec;
  return KindOf(fs::status(path, ec));
}

std::vector<TFolderEntry> TDiskFileSystem::ListFolder(const std::string& path) {
  std::vector<TFolderEntry> entries;
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // An error while advancing ends the listing but keeps the entries gathered so far.
    if (ec) break;
    // A separate code, so one entry whose status fails, such as a dangling link, is listed as None
    // and does not end the loop.
    std::error_code statusError;
    entries.push_back({it->path().filename().string(), KindOf(it->status(statusError))});
  }
  return entries;
}

std::optional<std::vector<uint8_t>> TDiskFileSystem::ReadFile(const std::string& path) {
  // Opening a folder as a stream can succeed on POSIX systems, so the kind is tested first.
  if (Kind(path) != TFileKind::File) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::vector<uint8_t>> TDiskFileSystem::ReadFileStart(const std::string& path,
                                                                   size_t count) {
  if (Kind(path) != TFileKind::File) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  if (in.bad()) return std::nullopt;
  // A file shorter than count sets the stream's fail bit but not its bad bit. With count 8 and a
  // 3-byte file, the result is cut to 3 bytes.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

std::optional<uint64_t> TDiskFileSystem::FileSize(const std::string& path) {
  if (Kind(path) != TFileKind::File) return std::nullopt;
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return static_cast<uint64_t>(size);
}

void TDiskFileSystem::WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
  // mkstemp replaces the six X's in place, so temp then holds the real name. Staying in the
  // target's folder keeps the rename within one file system.
  std::string temp = path + ".tmpXXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    throw EQuorinError("Cannot create file \"" + path + "\": " + std::strerror(errno));
  }
  try {
    WriteAll(fd, bytes);
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete content.
    if (::fsync(fd) != 0) throw std::system_error(errno, std::generic_category());
    // mkstemp creates the file 0600; give it the usual mode.
    ::fchmod(fd, 0644);
    if (::close(fd) != 0) {
      // Marks the descriptor as finished, so the handler below does not close it a second time.
      fd = -1;
      throw std::system_error(errno, std::generic_category());
    }
    fd = -1;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      throw std::system_error(errno, std::generic_category());
    }
  } catch (const std::system_error& e) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    // The code was captured when the call failed, so the cleanup calls above cannot change the
    // reported reason.
    throw EQuorinError("Cannot write file \"" + path + "\": " + e.code().message());
  }
  // The rename is durable only once the folder's entry is on the disk too.
  SyncFolder(ParentOf(path).empty() ? std::string(".") : ParentOf(path));
}

bool TDiskFileSystem::MakeFolders(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // looking at the path afterwards.
  return fs::is_directory(path, ec);
}

bool TDiskFileSystem::RemoveFile(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

// --- memory -----------------------------------------------------------------

void TMemoryFileSystem::AddFile(const std::string& path, std::string_view bytes) {
  std::string key = Normalize(path);
  // Existing content under the same normalized path is replaced.
  files_[key] = std::vector<uint8_t>(bytes.begin(), bytes.end());
  MakeFolders(ParentOf(key));
}

TFileKind TMemoryFileSystem::Kind(const std::string& path) {
  std::string key = Normalize(path);
  if (files_.count(key)) return TFileKind::File;
  if (folders_.count(key)) return TFileKind::Folder;
  return TFileKind::None;
}

std::vector<TFolderEntry> TMemoryFileSystem::ListFolder(const std::string& path) {
  std::string key = Normalize(path);
  std::vector<TFolderEntry> entries;
  if (!folders_.count(key)) return entries;
  // The root already ends in a slash; adding another would give "//", which matches no stored
  // path.
  std::string prefix = key == "/" ? key : key + "/";
  auto collect = [&](const std::string& name, TFileKind kind) {
    // Keeps direct children only: for "/game/", the path "/game/a.bmp" passes, "/game/Map/b.bmp"
    // has a further slash and is left out. The size test excludes the folder itself.
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.find('/', prefix.size()) == std::string::npos) {
      entries.push_back({name.substr(prefix.size()), kind});
    }
  };
  for (const auto& [name, bytes] : files_) collect(name, TFileKind::File);
  for (const auto& name : folders_) collect(name, TFileKind::Folder);
  return entries;
}

std::optional<std::vector<uint8_t>> TMemoryFileSystem::ReadFile(const std::string& path) {
  auto it = files_.find(Normalize(path));
  if (it == files_.end()) return std::nullopt;
  // Returns a copy, so later writes to the stored file do not affect the caller's bytes.
  return it->second;
}

std::optional<std::vector<uint8_t>> TMemoryFileSystem::ReadFileStart(const std::string& path,
                                                                     size_t count) {
  auto bytes = ReadFile(path);
  if (bytes && bytes->size() > count) bytes->resize(count);
  return bytes;
}

std::optional<uint64_t> TMemoryFileSystem::FileSize(const std::string& path) {
  auto it = files_.find(Normalize(path));
  if (it == files_.end()) return std::nullopt;
  return it->second.size();
}

void TMemoryFileSystem::WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
  std::string key = Normalize(path);
  // Unlike AddFile, this does not create parents: the folder must exist already, as on the disk.
  if (folders_.count(key) || !folders_.count(ParentOf(key))) {
    throw EQuorinError("Cannot write file \"" + path + "\"");
  }
  files_[key] = std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool TMemoryFileSystem::MakeFolders(const std::string& path) {
  std::string key = Normalize(path);
  std::vector<std::string> chain;
  // Climbs from the folder to its topmost parent: "/a/b" collects "/a/b", "/a" and "/"; a relative
  // path ends at the empty text.
  for (std::string folder = key; !folder.empty(); folder = ParentOf(folder)) {
    // A file in the way fails the call. Nothing has been inserted yet, so the folder set stays
    // unchanged.
    if (files_.count(folder)) return false;
    chain.push_back(folder);
    if (folder == "/") break;
  }
  folders_.insert(chain.begin(), chain.end());
  return true;
}

bool TMemoryFileSystem::RemoveFile(const std::string& path) {
  return files_.erase(Normalize(path)) > 0;
}

// --- program-wide -----------------------------------------------------------

namespace {
// The static is built on first use, so the file system is available even to code that runs during
// static initialization.
std::unique_ptr<IFileSystem>& CurrentFileSystem() {
  static std::unique_ptr<IFileSystem> current = std::make_unique<TDiskFileSystem>();
  return current;
}
}  // namespace

IFileSystem& FileSystem() {
  return *CurrentFileSystem();
}

std::unique_ptr<IFileSystem> SetFileSystem(std::unique_ptr<IFileSystem> fileSystem) {
  if (!fileSystem) fileSystem = std::make_unique<TDiskFileSystem>();
  // After the swap the parameter holds the previous object. References obtained earlier from
  // FileSystem() stay valid only while the caller keeps the returned pointer.
  std::swap(CurrentFileSystem(), fileSystem);
  return fileSystem;
}

}  // namespace quorin
