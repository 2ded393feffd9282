/*
 * Finds game files by names whose case or encoding may differ from those on disk. FindAsset tries
 * a list of extensions under the program folder and then the runtime package; ResolveInFolder and
 * GameFilePath look up a name as given below one folder. All of them walk the path part by part
 * through ResolveParts, which matches each part against a cached folder listing. The cache is
 * shared and locked, and keeps its listings until InvalidateAssetCache is called.
 */
#include "shell/AssetLookup.h"

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/FileSystem.h"
#include "shell/AssetNames.h"
#include "shell/ProgramGlobals.h"

namespace quorin {

namespace {

using platform::TFileKind;

constexpr std::array<std::string_view, 3> kImageExtensions{"bmp", "png", "xyz"};
constexpr std::array<std::string_view, 3> kMusicExtensions{"mid", "wav", "mp3"};
constexpr std::array<std::string_view, 1> kSoundExtensions{"wav"};
constexpr std::array<std::string_view, 2> kMovieExtensions{"avi", "mpg"};

// One folder's entries, indexed by case-folded name.
struct TListing {
  // ByFoldedName stores positions in this vector, so the entries must not be reordered once
  // indexed.
  std::vector<platform::TFolderEntry> Entries;
  std::unordered_multimap<std::string, size_t> ByFoldedName;
};

class TListingCache {
 public:
  // Lists a folder on first use and returns the stored listing afterwards. The shared pointer
  // keeps a listing alive for a caller still reading it when Clear runs. The lock is held while
  // the folder is read, so two threads do not list it twice.
  std::shared_ptr<const TListing> Get(const std::string& folder) {
    std::lock_guard lock(mutex_);
    auto& slot = listings_[folder];
    if (!slot) {
      auto listing = std::make_shared<TListing>();
      listing->Entries = platform::FileSystem().ListFolder(folder.empty() ? "." : folder);
      for (size_t i = 0; i < listing->Entries.size(); ++i) {
        listing->ByFoldedName.emplace(FoldAsciiCase(listing->Entries[i].Name), i);
      }
      // Stored only when complete: if listing the folder throws, the slot stays null and the next
      // Get tries again.
      slot = std::move(listing);
    }
    return slot;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    listings_.clear();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const TListing>> listings_;
};

TListingCache& Cache() {
  static TListingCache cache;
  return cache;
}

int& CodePageSetting() {
  static int codePage = 932;
  return codePage;
}

// Absolute names ("/x", "\x", "C:x") and names with NUL bytes never resolve.
bool IsPlainRelativeName(std::string_view name) {
  // An empty name passes, which lets ResolveInFolder answer with the base folder itself.
  if (name.empty()) return true;
  if (name.front() == '\\' || name.front() == '/') return false;
  if (name.size() >= 2 && IsAsciiLetter(static_cast<unsigned char>(name[0])) && name[1] == ':')
    return false;
  return name.find('\0') == std::string_view::npos;
}

// The entry of listing that one of the spellings names: an exact byte match
// first, then a case-insensitive one (lowest name, so the choice does not
// depend on the order the file system lists them in).
const platform::TFolderEntry* MatchEntry(const TListing& listing,
                                         const std::vector<std::string>& spellings,
                                         bool wantFolder, bool wantFile) {
  auto acceptable = [&](const platform::TFolderEntry& e) {
    return (wantFolder && e.Kind == TFileKind::Folder) || (wantFile && e.Kind == TFileKind::File);
  };
  // The order of the spellings outranks exactness: a case-insensitive match for an earlier
  // spelling wins over an exact match for a later one.
  for (const std::string& spelling : spellings) {
    const platform::TFolderEntry* best = nullptr;
    auto [begin, end] = listing.ByFoldedName.equal_range(FoldAsciiCase(spelling));
    for (auto it = begin; it != end; ++it) {
      const platform::TFolderEntry& entry = listing.Entries[it->second];
      if (!acceptable(entry)) continue;
      if (entry.Name == spelling) return &entry;
      // Names compare by byte, so asking for "HERO.png" among "Hero.PNG" and "hero.png" picks
      // "Hero.PNG", as capitals sort first.
      if (!best || entry.Name < best->Name) best = &entry;
    }
    if (best) return best;
  }
  return nullptr;
}

// Walks parts below base. ".." may go back up, but not above base.
std::optional<std::string> ResolveParts(std::string_view base,
                                        const std::vector<std::string>& parts, bool wantFolder,
                                        bool wantFile) {
  const int codePage = NameCodePage();
  std::vector<std::string> resolved;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      // Going up with nothing resolved would leave base, so the lookup fails. In "a/../b" the
      // folder "a" must still exist, because it is matched before it is dropped.
      if (resolved.empty()) return std::nullopt;
      resolved.pop_back();
      continue;
    }
    const bool last = i + 1 == parts.size();
    std::string folder(base);
    // Names are appended straight to base, so base must already end in a separator; both callers
    // pass it through WithBackslash.
    for (const std::string& name : resolved) folder += name + "/";
    auto listing = Cache().Get(folder);
    // Every part but the last has to be a folder; only the last follows wantFolder and wantFile.
    const platform::TFolderEntry* entry = MatchEntry(
        *listing, NameSpellings(part, codePage), last ? wantFolder : true, last && wantFile);
    if (!entry) return std::nullopt;
    // Keeps the name as the disk spells it, so the finished path also opens on a case-sensitive
    // file system.
    resolved.push_back(entry->Name);
  }
  // A name ending in "." or ".." names a folder.
  if (!parts.empty() && (parts.back() == "." || parts.back() == "..") && !wantFolder) {
    return std::nullopt;
  }
  std::string path(base);
  for (size_t i = 0; i < resolved.size(); ++i) {
    if (i > 0) path += '/';
    path += resolved[i];
  }
  return path;
}

std::vector<std::string> SplitForLookup(std::string_view name) {
  // In Shift-JIS the second byte of a character can equal the backslash, so the splitter must know
  // the encoding to avoid cutting a character in two. Names that are valid UTF-8 are split without
  // that rule.
  bool shiftJis = NameCodePage() == 932 && !IsValidUtf8(name);
  return SplitAssetName(name, shiftJis);
}

std::optional<std::string> ProbeRoot(const std::string& root, std::string_view folder,
                                     std::string_view name,
                                     std::span<const std::string_view> extensions) {
  std::string base = WithBackslash(root);
  std::vector<std::string> parts = SplitAssetName(folder, false);
  std::vector<std::string> nameParts = SplitForLookup(name);
  if (nameParts.empty()) return std::nullopt;
  parts.insert(parts.end(), nameParts.begin(), nameParts.end());
  const std::string stem = parts.back();
  if (stem == "." || stem == "..") return std::nullopt;
  for (std::string_view extension : extensions) {
    // The extension is always appended, never swapped: "hero" is tried as "hero.bmp", "hero.png"
    // and "hero.xyz", while "hero.png" would start with "hero.png.bmp". The order of the list is
    // the priority.
    parts.back() = stem + "." + std::string(extension);
    if (auto path = ResolveParts(base, parts, false, true)) return path;
  }
  return std::nullopt;
}

}  // namespace

std::span<const std::string_view> AssetExtensions(TAssetKind kind) {
  switch (kind) {
    case TAssetKind::Image:
      return kImageExtensions;
    case TAssetKind::Music:
      return kMusicExtensions;
    case TAssetKind::Sound:
      return kSoundExtensions;
    case TAssetKind::Movie:
      return kMovieExtensions;
  }
  // A kind outside the list gets no extensions, so FindAsset finds nothing and returns the name
  // unchanged.
  return {};
}

std::string FindAsset(std::string_view name, std::string_view folder,
                      std::span<const std::string_view> extensions) {
  if (name.empty()) return {};
  if (IsPlainRelativeName(name)) {
    // All extensions are tried here before the package folder, so a png in the program folder wins
    // over a bmp in the package.
    if (auto path = ProbeRoot(Globals().ProgramFolder, folder, name, extensions)) return *path;
    // With no package folder the probe would be relative to whatever the
    // current directory happens to be, so it is skipped.
    std::string package = RuntimePackageFolder();
    if (!package.empty()) {
      if (auto path = ProbeRoot(package, folder, name, extensions)) return *path;
    }
  }
  // A failed search gives back the name itself, so a non-empty result does not prove that the file
  // exists.
  return std::string(name);
}

std::optional<std::string> ResolveInFolder(std::string_view base, std::string_view relative) {
  if (!IsPlainRelativeName(relative)) return std::nullopt;
  std::vector<std::string> parts = SplitForLookup(relative);
  std::string root = WithBackslash(base);
  if (parts.empty()) {
    if (platform::FileSystem().Kind(root) != TFileKind::Folder) return std::nullopt;
    return root;
  }
  return ResolveParts(root, parts, true, true);
}

std::string GameFilePath(std::string_view name) {
  const std::string& folder = Globals().ProgramFolder;
  // Folders resolve too, hence the extra check for a file. Otherwise the plain joined path is
  // returned, which also gives callers a path for a file not yet there.
  if (auto path = ResolveInFolder(folder, name);
      path && platform::FileSystem().Kind(*path) == TFileKind::File) {
    return *path;
  }
  return WithBackslash(folder) + std::string(name);
}

// Needed after files are added, renamed or removed, since cached listings do not notice such
// changes.
void InvalidateAssetCache() { Cache().Clear(); }

// Any value other than 1252 becomes 932, so lookups deal with just these two code pages.
void SetNameCodePage(int codePage) { CodePageSetting() = codePage == 1252 ? 1252 : 932; }
int NameCodePage() { return CodePageSetting(); }

}  // namespace quorin
