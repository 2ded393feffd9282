/*
 * Loads, resets and saves the whole database through one table of sections, each pointing to a
 * list or a single record. The constructor fills and sorts the table, sets the size limits and
 * resets everything. Loading checks the signature, then hands each known section to its object by
 * ID; saving walks the same table and writes every section.
 */
#include "database/DataBase.h"

#include <algorithm>

#include "base/ProgramGlobals.h"

namespace quorin {

namespace {
constexpr const char* kNotADataBase = "not a database file (wrong signature)";
}  // namespace

TLcfDataBase::TLcfDataBase() {
  // The rows point at members of this very object, so a copied table would refer to the wrong
  // database; the class is not copyable.
  sections_ = {
      {kPlayerSection, "Player", &Player, nullptr},
      {kSkillSection, "Skill", &Skill, nullptr},
      {kItemSection, "Item", &Item, nullptr},
      {kMonsterSection, "Monster", &Monster, nullptr},
      {kMonGroupSection, "MonGroup", &MonGroup, nullptr},
      {kGroundSection, "Ground", &Ground, nullptr},
      {kAttribSection, "Attrib", &Attrib, nullptr},
      {kStatusSection, "Status", &Status, nullptr},
      {kAnimationSection, "Animation", &Animation, nullptr},
      {kChipSetSection, "ChipSet", &ChipSet, nullptr},
      {kVocabularySection, "Vocabulary", nullptr, &Vocabulary},
      {kSystemSection, "System", nullptr, &System},
      {kSwitchSection, "Switch", &Switch, nullptr},
      {kVariableSection, "Variable", &Variable, nullptr},
      {kCommonEventSection, "CommonEvent", &CommonEvent, nullptr},
      {kBattleSection, "Battle", nullptr, &Battle},
      {kJobSection, "Job", &Job, nullptr},
      {kAnimation2Section, "Animation2", &Animation2, nullptr},
  };
  // Saving follows the table's order, so sorting keeps the file in ID order even if a row is added
  // out of place.
  std::sort(sections_.begin(), sections_.end(),
            [](const TSection& a, const TSection& b) { return a.ID < b.ID; });
  for (const TSection& s : sections_)
    if (s.Catalog) s.Catalog->SetMaxCount(kDataBaseListLimit);
  // Must follow the loop, which has just given these two lists the smaller general limit.
  Switch.SetMaxCount(kDataBaseNameListLimit);
  Variable.SetMaxCount(kDataBaseNameListLimit);
  // Enemy rank sets are written no longer than the state and attribute lists.
  Monster.BindRankLimits(&Status, &Attrib);
  Reset();
}

void TLcfDataBase::Reset() {
  for (const TSection& s : sections_) {
    if (s.Catalog)
      s.Catalog->SetCount(1);
    else
      s.Record->Clear();
  }
  Stamp = TFileStamp{};
}

void TLcfDataBase::LoadDatabase() {
  LoadFile(Globals().ProgramFolder + std::string(kDataBaseFileName));
}

void TLcfDataBase::LoadFile(const std::string& path) {
  // Read before anything is reset, so an exception here leaves the loaded data as it was.
  const TBytes bytes =
      ReadRecordFile(path, kDataBaseSignature, kNotADataBase, kMaxDataBaseFileBytes);
  const TFileStamp stamp = FileStampOf(path);
  // With an equal stamp the file is still parsed, but onto the objects as they stand.
  if (!(stamp == Stamp)) {
    Reset();
    Stamp = stamp;
  }
  ParseDatabase(bytes, path);
}

void TLcfDataBase::ParseDatabase(std::span<const uint8_t> bytes, std::string_view source) {
  TReader reader(bytes, source);
  ParseDatabase(reader);
}

void TLcfDataBase::ParseDatabase(TReader& reader) {
  // Kept so that a signature error reports where the signature starts, not where reading stopped.
  const uint64_t start = reader.Position();
  if (reader.ReadCountedString() != kDataBaseSignature)
    throw EInvalidFileError(reader.Source(), reader.Origin() + start, kNotADataBase);
  while (!reader.AtEnd()) {
    const uint32_t id = reader.ReadVarUInt();
    const uint32_t length = reader.ReadVarUInt();
    const uint64_t position = reader.Position();
    // An ID above the signed range turns negative, such as 0xFFFFFFFF into -1, and matches no
    // section.
    if (const TSection* s = FindSection(static_cast<int32_t>(id))) {
      try {
        // The bound is destroyed at the end of the try block, before the Seek below.
        const TReader::TBound bound(reader, position + length);
        if (s->Catalog)
          s->Catalog->LoadFromStream(reader);
        else
          s->Record->LoadFromStream(reader);
      } catch (const EReadError& e) {
        // Name the section, so a broken file points at the list to look at.
        throw EReadError(
            e.Source(), e.Offset(),
            e.Reason() + " (in section " + std::to_string(s->ID) + ", " + s->Name + ")");
      }
    }
    // Runs for known and unknown sections alike, so bytes a section's object left unread are
    // skipped too. A body at 100 with length 20 always continues at 120.
    reader.Seek(position + length);
  }
}

void TLcfDataBase::SaveToStream(TWriter& writer) {
  writer.WriteCountedString(kDataBaseSignature);
  for (const TSection& s : sections_) {
    // The length goes in front of the body, so the body is first encoded into a writer of its own.
    TWriter section;
    if (s.Catalog)
      s.Catalog->SaveToStream(section);
    else
      s.Record->SaveToStream(section);
    writer.WriteVarInt(s.ID);
    writer.WriteVarInt(static_cast<uint32_t>(section.Data().size()));
    writer.WriteBytes(section.Data());
  }
}

TBytes TLcfDataBase::Encode() {
  TWriter writer;
  SaveToStream(writer);
  return writer.Take();
}

void TLcfDataBase::SaveFile(const std::string& path) {
  // Encoding finishes before the write call starts, so an exception while encoding leaves an
  // existing file untouched.
  WriteFileBytes(path, Encode());
}

const TLcfDataBase::TSection* TLcfDataBase::FindSection(int32_t id) const {
  for (const TSection& s : sections_)
    if (s.ID == id) return &s;
  return nullptr;
}

TLcfDataBase& DataBase() {
  // Built on the first call, so code that runs during static initialisation can use it too.
  static TLcfDataBase instance;
  return instance;
}

}  // namespace quorin
