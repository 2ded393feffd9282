#include "database/DataBase.h"

#include <algorithm>

#include "shell/ProgramGlobals.h"

namespace quorin {

TLcfDataBase::TLcfDataBase() {
  Sections_ = {
      {kVocabularySection, "Vocabulary", nullptr, &Vocabulary},
      {kSystemSection, "System", nullptr, &System},
      {kSwitchSection, "Switch", &Switch, nullptr},
      {kVariableSection, "Variable", &Variable, nullptr},
      {kCommonEventSection, "CommonEvent", &CommonEvent, nullptr},
  };
  std::sort(Sections_.begin(), Sections_.end(),
            [](const TSection& a, const TSection& b) { return a.ID < b.ID; });
  Reset();
}

void TLcfDataBase::Reset() {
  for (const TSection& s : Sections_) {
    if (s.Catalog)
      s.Catalog->SetCount(1);
    else
      s.Record->Clear();
  }
  Stamp = TFileStamp{};
}

void TLcfDataBase::LoadDatabase() { LoadFile(Globals().ProgramFolder + std::string(kDataBaseFileName)); }

void TLcfDataBase::LoadFile(const std::string& path) {
  const TBytes bytes = ReadFileBytes(path);
  const TFileStamp stamp = FileStampOf(path);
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
  const uint64_t start = reader.Position();
  if (reader.ReadCountedString() != kDataBaseSignature)
    throw EInvalidFileError(reader.Source(), reader.Origin() + start,
                            "not a database file (wrong signature)");
  while (!reader.AtEnd()) {
    const uint32_t id = reader.ReadVarUInt();
    const uint32_t length = reader.ReadVarUInt();
    const uint64_t position = reader.Position();
    if (const TSection* s = FindSection(static_cast<int32_t>(id))) {
      if (s->Catalog)
        s->Catalog->LoadFromStream(reader);
      else
        s->Record->LoadFromStream(reader);
    }
    reader.Seek(position + length);
  }
}

void TLcfDataBase::SaveToStream(TWriter& writer) {
  writer.WriteCountedString(kDataBaseSignature);
  for (const TSection& s : Sections_) {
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

void TLcfDataBase::SaveFile(const std::string& path) { WriteFileBytes(path, Encode()); }

const TLcfDataBase::TSection* TLcfDataBase::FindSection(int32_t id) const {
  for (const TSection& s : Sections_)
    if (s.ID == id) return &s;
  return nullptr;
}

TLcfDataBase& DataBase() {
  static TLcfDataBase instance;
  return instance;
}

}  // namespace quorin
