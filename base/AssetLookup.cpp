#include "base/AssetLookup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/AssetNames.h"
#include "base/FileSystem.h"
#include "base/ProgramGlobals.h"

namespace quorin {

namespace {

constexpr std::array<std::string_view, 3> kImageExtensions{"bmp", "png", "xyz"};
constexpr std::array<std::string_view, 3> kMusicExtensions{"mid", "wav", "mp3"};
constexpr std::array<std::string_view, 1> kSoundExtensions{"wav"};
constexpr std::array<std::string_view, 2> kMovieExtensions{"avi", "mpg"};

// One folder's entries, indexed by case-folded name.
struct TListing {
  std::vector<TFolderEntry> Entries;
  std::unordered_multimap<std::string, size_t> ByFoldedName;
};

class TListingCache {
 public:
  std::shared_ptr<const TListing> Get(const std::string& folder) {
    std::lock_guard lock(mutex_);
    auto& slot = listings_[folder];
    if (!slot) {
      auto listing = std::make_shared<TListing>();
      listing->Entries = FileSystem().ListFolder(folder.empty() ? "." : folder);
      for (size_t i = 0; i < listing->Entries.size(); ++i) {
        listing->ByFoldedName.emplace(FoldAsciiCase(listing->Entries[i].Name), i);
      }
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

ECodePage& CodePageSetting() {
  static ECodePage codePage = ECodePage::Cp932;
  return codePage;
}

// Absolute names ("/x", "\x", "C:x") and names with NUL bytes never resolve.
bool IsPlainRelativeName(std::string_view name) {
  if (name.empty()) return true;
  if (name.front() == '\\' || name.front() == '/') return false;
  if (name.size() >= 2 && IsAsciiLetter(static_cast<unsigned char>(name[0])) && name[1] == ':')
    return false;
  return name.find('\0') == std::string_view::npos;
}

// The entries of listing that one of the spellings names, best first: for
// each spelling in turn the exact byte match, then the case-insensitive
// ones in name order (so the choice does not depend on the order the file
// system lists them in).
std::vector<const TFolderEntry*> MatchEntries(const TListing& listing,
                                              const std::vector<std::string>& spellings,
                                              bool wantFolder, bool wantFile) {
  std::vector<const TFolderEntry*> matches;
  auto add = [&](const TFolderEntry& entry) {
    for (const auto* seen : matches) {
      if (seen == &entry) return;
    }
    matches.push_back(&entry);
  };
  for (const std::string& spelling : spellings) {
    std::vector<const TFolderEntry*> folded;
    auto [begin, end] = listing.ByFoldedName.equal_range(FoldAsciiCase(spelling));
    for (auto it = begin; it != end; ++it) {
      const TFolderEntry& entry = listing.Entries[it->second];
      const bool acceptable = (wantFolder && entry.Kind == TFileKind::Folder) ||
                              (wantFile && entry.Kind == TFileKind::File);
      if (!acceptable) continue;
      if (entry.Name == spelling) {
        add(entry);
      } else {
        folded.push_back(&entry);
      }
    }
    std::sort(folded.begin(), folded.end(),
              [](const auto* a, const auto* b) { return a->Name < b->Name; });
    for (const auto* entry : folded) add(*entry);
  }
  return matches;
}

// Applies "." and ".." to the parts as text, the way the path of a file
// is normalised before the file system sees it. Nothing when ".." would
// climb above the start.
std::optional<std::vector<std::string>> NormalizeParts(const std::vector<std::string>& parts) {
  std::vector<std::string> out;
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (out.empty()) return std::nullopt;
      out.pop_back();
      continue;
    }
    out.push_back(part);
  }
  return out;
}

// Finds parts[index..] below folder (which ends with '/' or is empty),
// trying every case-insensitive match of a folder in turn, since a case
// sensitive disk may hold both "Picture" and "picture".
std::optional<std::string> WalkParts(const std::string& folder,
                                     const std::vector<std::string>& parts, size_t index,
                                     bool wantFolder, bool wantFile, ECodePage codePage) {
  const bool last = index + 1 == parts.size();
  auto listing = Cache().Get(folder);
  auto matches = MatchEntries(*listing, NameSpellings(parts[index], codePage),
                              last ? wantFolder : true, last && wantFile);
  for (const TFolderEntry* entry : matches) {
    if (last) return folder + entry->Name;
    if (auto path = WalkParts(folder + entry->Name + "/", parts, index + 1, wantFolder, wantFile,
                              codePage)) {
      return path;
    }
  }
  return std::nullopt;
}

// Resolves parts below base; nothing when they name nothing of the wanted
// kind or climb out of base. No parts name base itself.
std::optional<std::string> ResolveParts(const std::string& base,
                                        const std::vector<std::string>& rawParts, bool wantFolder,
                                        bool wantFile) {
  auto parts = NormalizeParts(rawParts);
  if (!parts) return std::nullopt;
  if (parts->empty()) {
    if (!wantFolder || FileSystem().Kind(base.empty() ? "." : base) != TFileKind::Folder)
      return std::nullopt;
    return base;
  }
  return WalkParts(base, *parts, 0, wantFolder, wantFile, NameCodePage());
}

std::vector<std::string> SplitForLookup(std::string_view name) {
  // A name that is valid UTF-8 was written by a tool of today, byte by byte.
  const ECodePage page = IsValidUtf8(name) ? ECodePage::Windows1252 : NameCodePage();
  return SplitAssetName(name, page);
}

std::optional<std::string> ProbeRoot(const std::string& root, std::string_view folder,
                                     std::string_view name,
                                     std::span<const std::string_view> extensions) {
  std::string base = WithBackslash(root);
  std::vector<std::string> parts = SplitAssetName(folder, ECodePage::Windows1252);
  std::vector<std::string> nameParts = SplitForLookup(name);
  if (nameParts.empty()) return std::nullopt;
  parts.insert(parts.end(), nameParts.begin(), nameParts.end());
  const std::string stem = parts.back();
  // "x\.." is a folder, whatever extension follows.
  if (stem == "." || stem == "..") return std::nullopt;
  for (std::string_view extension : extensions) {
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
  return {};
}

std::string FindAsset(std::string_view name, std::string_view folder,
                      std::span<const std::string_view> extensions) {
  if (name.empty()) return {};
  if (IsPlainRelativeName(name)) {
    if (auto path = ProbeRoot(Globals().ProgramFolder, folder, name, extensions)) return *path;
    // With no package folder the probe would be relative to whatever the
    // current directory happens to be, so it is skipped.
    std::string package = RuntimePackageFolder();
    if (!package.empty()) {
      if (auto path = ProbeRoot(package, folder, name, extensions)) return *path;
    }
  }
  return {};
}

std::optional<std::string> ResolveInFolder(std::string_view base, std::string_view relative) {
  if (!IsPlainRelativeName(relative)) return std::nullopt;
  return ResolveParts(WithBackslash(base), SplitForLookup(relative), true, true);
}

std::string GameFilePath(std::string_view name) {
  const std::string& folder = Globals().ProgramFolder;
  if (auto path = ResolveInFolder(folder, name);
      path && FileSystem().Kind(*path) == TFileKind::File) {
    return *path;
  }
  return WithBackslash(folder) + std::string(name);
}

void InvalidateAssetCache() {
  Cache().Clear();
}

void SetNameCodePage(ECodePage codePage) {
  CodePageSetting() = codePage;
}
ECodePage NameCodePage() {
  return CodePageSetting();
}

}  // namespace quorin
