/*
 * Ties each section number of a save file to the member of TLcfgSaveData that fills it. Each row
 * holds a function rather than an address, so one table serves whichever holder is passed in. A
 * caller walks the rows or finds one by number, calls its Object on a holder, and then encodes or
 * loads through the small result, which forwards to a record or a catalog.
 */
#include "game/SaveSections.h"

#include <array>

#include "game/GameState.h"

namespace quorin {

namespace {

// The result only borrows the member's address, so it must not be used after its holder is gone.
TSaveSectionObject Of(TCatalogBaseItem& record) {
  return {&record, nullptr};
}
TSaveSectionObject Of(TCatalog& catalog) {
  return {nullptr, &catalog};
}

// clang-format off
const std::array<TSaveSectionRow, 15> kSaveSections = {{
    {100, "Header",         [](TLcfgSaveData& s) { return Of(s.Header); }},
    {101, "System",         [](TLcfgSaveData& s) { return Of(s.System); }},
    {102, "Screen",         [](TLcfgSaveData& s) { return Of(s.Screen); }},
    {103, "Pictures",       [](TLcfgSaveData& s) { return Of(s.Pictures); }},
    {104, "Hero",           [](TLcfgSaveData& s) { return Of(s.Hero); }},
    {105, "Boat",           [](TLcfgSaveData& s) { return Of(s.Boat); }},
    {106, "Ship",           [](TLcfgSaveData& s) { return Of(s.Ship); }},
    {107, "Airship",        [](TLcfgSaveData& s) { return Of(s.Airship); }},
    {108, "Players",        [](TLcfgSaveData& s) { return Of(s.Players); }},
    {109, "PartyInfo",      [](TLcfgSaveData& s) { return Of(s.PartyInfo); }},
    {110, "Teleport",       [](TLcfgSaveData& s) { return Of(s.Teleport); }},
    {111, "Map",            [](TLcfgSaveData& s) { return Of(s.Map); }},
    {112, "Panorama",       [](TLcfgSaveData& s) { return Of(s.Panorama); }},
    {113, "MapInterpreter", [](TLcfgSaveData& s) { return TSaveSectionObject{s.MapScripterRecord(), nullptr}; }},
    {114, "CommonEvents",   [](TLcfgSaveData& s) { return Of(s.CommonEvents); }},
}};
// clang-format on

}  // namespace

TBytes TSaveSectionObject::Encode() const {
  if (Record) return Record->Encode();
  if (Catalog) return Catalog->Encode();
  return {0};
}

// With neither pointer set, nothing is read and the reader stays where it was, so a caller cannot
// take it to have reached the section's end.
void TSaveSectionObject::Load(TReader& reader) const {
  if (Record) {
    Record->LoadFromStream(reader);
  } else if (Catalog) {
    Catalog->LoadFromStream(reader);
  }
}

std::span<const TSaveSectionRow> SaveSectionRows() {
  return kSaveSections;
}

const TSaveSectionRow* FindSaveSection(int32_t id) {
  for (const TSaveSectionRow& row : kSaveSections)
    if (row.Id == id) return &row;
  return nullptr;
}

}  // namespace quorin
