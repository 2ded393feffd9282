#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/CodePage.h"
#include "base/Errors.h"

namespace quorin {

// Raised when a file cannot be opened or read; the message names the file.
class EFileError : public EQuorinError {
 public:
  using EQuorinError::EQuorinError;
};

// A file larger than its kind can be, refused before it is read.
class EFileTooLargeError : public EFileError {
 public:
  EFileTooLargeError(std::string_view path, uint64_t size, uint64_t limit);
  uint64_t Size() const { return size_; }
  uint64_t Limit() const { return limit_; }

 private:
  uint64_t size_;
  uint64_t limit_;
};

// ---------------------------------------------------------------------------
// Asset lookup. Game data names images, music, sounds and movies by a bare
// name (raw 8-bit bytes, no extension, '\' as folder separator). FindAsset
// resolves such a name case-insensitively inside the game folder first, then
// inside the runtime package folder, trying the extensions in list order;
// only regular files count. A name that would leave those folders (absolute,
// or climbing out with "..") is a miss. A miss gives the empty text, never
// the bare name: opened as it stands, that would read a file relative to
// the current directory or anywhere on the disk. Callers report a miss
// themselves (LoadAssetImage names it; the audio facade plays nothing).
// All paths returned use '/' and are absolute when ProgramFolder is.
// ---------------------------------------------------------------------------

enum class TAssetKind { Image, Music, Sound, Movie };

// Extensions per kind, in probe order:
//   Image "bmp" "png" "xyz"; Music "mid" "wav" "mp3"; Sound "wav";
//   Movie "avi" "mpg".
std::span<const std::string_view> AssetExtensions(TAssetKind kind);

std::string FindAsset(std::string_view name, std::string_view folder,
                      std::span<const std::string_view> extensions);
inline std::string FindAsset(std::string_view name, std::string_view folder, TAssetKind kind) {
  return FindAsset(name, folder, AssetExtensions(kind));
}

// Resolves relative (raw bytes, '\' or '/' separated) inside base (a real
// folder, with or without trailing '/') with the same rules as FindAsset:
// case-insensitive, code-page fallbacks, confined to base. Returns the path
// of an existing file or folder, or nothing.
std::optional<std::string> ResolveInFolder(std::string_view base, std::string_view relative);

// A file of the game itself ("Quorin_RT.ldb", "Map0001.lmu", "Save01.lsd"):
// the existing file matched case-insensitively in ProgramFolder, else
// ProgramFolder + name (so a new file is created under the name as given).
std::string GameFilePath(std::string_view name);

// Directory listings are cached; call this after creating or removing files
// the lookup may already have seen (tests, save files).
void InvalidateAssetCache();

// Code page used to split names at '\' (a double-byte trail byte may be
// 0x5C) and tried first when a name is not valid UTF-8. 932 by default.
void SetNameCodePage(ECodePage codePage);
ECodePage NameCodePage();

// ---------------------------------------------------------------------------
// Runtime package and settings.
// ---------------------------------------------------------------------------

// The runtime package folder with a trailing '/', or empty. Read from the
// per-user settings store (key "Software\Mirathel\Velquor", value
// "RuntimePackagePath") on every call; when that is empty and a folder "RTP"
// exists in ExeFolder(), that folder is used and written back to the store.
std::string RuntimePackageFolder();

// Key "FullPackageFlag" of section "Quorin_RT" in ProgramFolder +
// "Quorin_RT.ini"; false when the file or the key is missing.
bool FullPackageFlag();
// Key "Encoding" of the same section and file: the code page of the game's
// texts ("cp932" or "cp1252"), empty when the file or the key is missing.
std::string EncodingSetting();

// ---------------------------------------------------------------------------
// Path helpers. Folders always come back with a trailing '/'.
// ---------------------------------------------------------------------------

// The folder that stands for the executable's folder: the game folder
// (ProgramFolder).
std::string ExeFolder();
// path unchanged when it ends with '/' (or '\'), else path + '/'.
std::string WithBackslash(std::string_view path);
// $TMPDIR, else "/tmp/".
std::string TempFolder();
// The user's documents folder (XDG user dirs, else $HOME/Documents when it
// exists, else $HOME).
std::string DocumentsFolder();
bool FolderExists(std::string_view path);
// Creates the folder and any missing parents; false when that fails.
bool MakeFolders(std::string_view path);

// The whole file as bytes; raises EFileError naming the file when it cannot
// be opened or read.
std::vector<uint8_t> ReadFileBytes(std::string_view path);
// The same for a file of at most maxBytes: a larger one raises
// EFileTooLargeError before anything of it is read.
std::vector<uint8_t> ReadFileBytes(std::string_view path, uint64_t maxBytes);

// True when the file opens and starts with the four bytes "RIFF".
bool IsRiffFile(std::string_view path);

// ---------------------------------------------------------------------------
// Number and character helpers.
// ---------------------------------------------------------------------------

// low when value < low, else high when value > high, else value (so a low
// above high gives low for small values and high for large ones).
template <typename T>
constexpr T Clamp(T value, T low, T high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// "A" to "Z" and "a" to "z" only.
constexpr bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace quorin
