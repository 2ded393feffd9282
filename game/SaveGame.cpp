/*
 * Reads a save twice before trusting the game to it: ReadSaveImage decodes the sections into a
 * detached holder while the program-wide links are blanked, and LoadImage then decodes the same
 * bytes into the live objects. If the second pass fails, the game encoded just beforehand is read
 * back. Saving goes the other way, from the party to the header and then through the section table
 * into one file. Failures travel as EQuorinError, which the slot functions turn into an empty
 * result, a state or false.
 */
#include "game/SaveGame.h"

#include <algorithm>

#include "base/FileSystem.h"
#include "database/DataBase.h"
#include "game/GameState.h"
#include "game/SaveSections.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "world/GameServices.h"

namespace quorin {

// --- Detached reading ---------------------------------------------------------------

TDetachedLinks::TDetachedLinks() : saved_(WorldLinks()), fonts_(GameServices().Fonts) {
  // The initialisers have already copied the links, so clearing them here loses nothing. The map
  // tree stays linked because resetting the vehicles needs it for their start positions.
  TWorldLinks& links = WorldLinks();
  links.MapFile = nullptr;
  links.System = nullptr;
  links.PartyInfo = nullptr;
  links.Actors = nullptr;
  links.Screen = nullptr;
  links.Pictures = nullptr;
  links.Map = nullptr;
  links.Panorama = nullptr;
  links.Hero = nullptr;
  links.Vehicles = {};
  links.Events = nullptr;
  links.CommonEvents = nullptr;
  links.Teleport = nullptr;
  links.ChipSet = nullptr;
  links.CharSets = nullptr;
  links.SystemGraphic = nullptr;
  // The fonts live among the services, outside the copied links, and so are kept separately.
  GameServices().Fonts = nullptr;
}

TDetachedLinks::~TDetachedLinks() {
  // The whole structure goes back, which also undoes any link changed in the meantime. Nested
  // scopes must therefore end in reverse order.
  WorldLinks() = saved_;
  GameServices().Fonts = fonts_;
}

namespace {

// A section that no object reads (the map interpreter while none is
// installed): its chunks must still lie inside it and end with the marker.
void CheckChunkFrame(TReader& reader) {
  // Each chunk is an ID, a length and that many bytes. With ID 5, length 2, two bytes and ID 0,
  // the loop skips the two bytes and returns at the 0.
  for (;;) {
    const uint32_t chunk = reader.ReadVarUInt();
    if (chunk == 0) return;
    // Taken before the length is read, so the error points at the length itself.
    const uint64_t at = reader.Position();
    const uint32_t length = reader.ReadVarUInt();
    if (length > reader.Left()) reader.FailAt(at, "chunk runs past the end of its section");
    reader.Skip(length);
  }
}

// Reads one section into its object, the reader bounded to the section.
void ReadSection(const TSaveSectionObject& object, const TReader& file,
                 const TSaveSectionSpan& span) {
  TReader part = file.Sub(span.Offset, span.Length);
  if (object.IsEmpty()) {
    // A section of length zero has no end marker to look for and is accepted.
    if (span.Length > 0) CheckChunkFrame(part);
    return;
  }
  object.Load(part);
}

// The hero must stand on a map of this game, or entering it would fail
// half-way through the load.
void CheckHeroMap(int32_t mapId, const std::string& path) {
  if (mapId <= 0) throw EQuorinError(path + ": the hero stands on no map");
  const TLcfMapTree* tree = WorldLinks().MapTree;
  // Without a tree, a positive map ID is as much as can be checked.
  if (!tree) return;
  const TLcfMapTreeItem* entry = tree->Find(mapId);
  if (!entry || entry->IsArea())
    throw EQuorinError(path + ": the hero stands on map " + std::to_string(mapId) +
                       ", which the game does not have");
  // The map is loaded into a throwaway object, so an error from LoadMap comes out here, before the
  // running game is touched.
  TLcfMap probe;
  probe.LoadMap(mapId);
}

}  // namespace

TSaveImage ReadSaveImage(TBytes bytes, const std::string& path) {
  TSaveImage image;
  image.Path = path;
  // The bytes move in first, because the sections are offsets into image.Bytes.
  image.Bytes = std::move(bytes);
  image.Sections = SplitSaveFile(image.Bytes, path);
  const TReader file(image.Bytes, path);
  {
    // Declared before the fresh holder, so the holder is built with the links blank and destroyed
    // before they return.
    const TDetachedLinks detached;
    TLcfgSaveData fresh{TDetachedState{}};
    for (const TSaveSectionSpan& span : image.Sections) {
      // A section whose ID is not in the table is passed over without an error.
      if (const TSaveSectionRow* row = FindSaveSection(span.Id))
        ReadSection(row->Object(fresh), file, span);
    }
    // The header and map ID are copied out because the fresh holder ends with this block.
    image.Header.Assign(fresh.Header);
    image.MapId = fresh.Hero.MapID;
  }
  CheckHeroMap(image.MapId, path);
  return image;
}

// A missing file and a damaged one both give nothing; ReadSlotState tells them apart by asking for
// the file first.
std::optional<TSaveImage> ReadSlotImage(int slot) {
  try {
    auto bytes = FileSystem().ReadFile(SlotPath(slot));
    if (!bytes) return std::nullopt;
    return ReadSaveImage(std::move(*bytes), SlotPath(slot));
  } catch (const EQuorinError&) {
    return std::nullopt;
  }
}

ESlotState ReadSlotState(int slot, TLcfgSaveHeader& header) {
  // Cleared up front, so an empty or damaged slot leaves no details from an earlier call.
  header.Clear();
  try {
    if (FileSystem().Kind(SlotPath(slot)) == TFileKind::None) return ESlotState::Empty;
  } catch (const EQuorinError&) {
    return ESlotState::Empty;
  }
  const std::optional<TSaveImage> image = ReadSlotImage(slot);
  // A file that decodes but carries no positive save time also counts as damaged.
  if (!image || image->Header.SavedAt <= 0) return ESlotState::Damaged;
  header.Assign(image->Header);
  return ESlotState::Saved;
}

// --- Writing ---------------------------------------------------------------------------

TCatalogBaseItem* TLcfgSaveData::MapScripterRecord() {
  if (detached_) return nullptr;
  const TWorldLinks& links = WorldLinks();
  return links.MapScripter.IsSet() ? links.MapScripter->SaveRecord() : nullptr;
}

TBytes TLcfgSaveData::EncodeSave() {
  TSaveFileWriter file;
  for (const TSaveSectionRow& row : SaveSectionRows())
    file.Section(row.Id, row.Object(*this).Encode());
  return file.Take();
}

void TLcfgSaveData::SaveSlot(int slot) {
  // The header is itself one of the sections, so it must be filled and stamped before encoding.
  FillHeaderFromParty();
  Header.SavedAt = SaveTimeNow();
  WriteSlotFile(slot, EncodeSave());
}

// --- Loading ---------------------------------------------------------------------------

void TLcfgSaveData::ReadSections(const TSaveImage& image) {
  // A section absent from the file keeps the new-game state set here instead of values from the
  // game that was running.
  ResetAll();
  const TReader file(image.Bytes, image.Path);
  for (const TSaveSectionSpan& span : image.Sections) {
    const TSaveSectionRow* row = FindSaveSection(span.Id);
    if (!row) continue;
    // A script saved on another version of the map would run on the
    // wrong events: the interpreter starts empty then.
    const TLcfMap* mapFile = WorldLinks().MapFile;
    if (span.Id == kMapScripterSection && (!mapFile || Hero.MapSaveCounter != mapFile->SaveCount))
      continue;
    ReadSection(row->Object(*this), file, span);
    AfterSection(span.Id);
  }
  // Waits for the last section, since the animation's target may be the hero, a vehicle or an
  // event, which are stored after the screen.
  Screen.RestoreAnimation();
  ForgetUnknownIds();
}

void TLcfgSaveData::AfterSection(int32_t id) {
  // The weather's colours follow the pictures they tint.
  if (id == kPicturesSection) Screen.ApplyWeatherColors();
  // Actors the database lacks go before the party looks its members up.
  if (id == kActorsSection) {
    // The count serves as the highest valid ID. With 8 actors in the database and 10 in the save,
    // 10 is deleted, then 9.
    const auto actors = static_cast<int32_t>(DataBase().Player.Count());
    while (Players.LastID() > actors) Players.Delete(Players.LastID());
  }
}

void TLcfgSaveData::ForgetUnknownIds() {
  const TLcfDataBase& db = DataBase();
  // Walks a copy, because RemoveMember changes the list.
  for (const uint16_t id : std::vector<uint16_t>(PartyInfo.Members))
    if (!db.Player.Find(id)) PartyInfo.RemoveMember(id);
  // Goes from the last entry down, so a removal does not shift the entries still to be visited.
  for (int entry = PartyInfo.InventoryCount() - 1; entry >= 0; --entry) {
    const int32_t item = PartyInfo.ItemIdAt(entry);
    if (!db.Item.Find(item)) PartyInfo.RemoveItem(item, PartyInfo.QuantityAt(entry));
  }
  for (TLcfgPlayerItem& actor : Players) {
    std::erase_if(actor.Skills, [&](uint16_t skill) { return !db.Skill.Find(skill); });
    // An unknown item is replaced by 0, the empty value, and not erased, so the other equipment
    // keeps its slots.
    for (uint16_t& worn : actor.Equipment)
      if (worn != 0 && !db.Item.Find(worn)) worn = 0;
  }
}

bool TLcfgSaveData::LoadImage(const TSaveImage& image) {
  // What to go back to: the game as it runs, when it stands on a map.
  const TBytes before = Hero.MapID > 0 ? EncodeSave() : TBytes{};
  // ReadSections resets the live objects at once, so an error past this point leaves them partly
  // loaded and they must be rebuilt below.
  try {
    ReadSections(image);
    return true;
  } catch (const EQuorinError&) {
  }
  try {
    // With no game to return to, or if reading it back fails too, the objects end in the new-game
    // state.
    if (before.empty()) {
      ResetAll();
    } else {
      ReadSections(ReadSaveImage(before, image.Path));
    }
  } catch (const EQuorinError&) {
    ResetAll();
  }
  return false;
}

bool TLcfgSaveData::LoadSlot(int slot) {
  // A missing or unreadable file stops here, before any live object is reset.
  const std::optional<TSaveImage> image = ReadSlotImage(slot);
  return image && LoadImage(*image);
}

}  // namespace quorin
