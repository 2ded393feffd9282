/*
 * Loads and saves a map record, from its signature and numbered chunks to the two tile layers.
 * Parse checks the signature and reads the stream; the hooks below then handle the layer chunks
 * and bring the layers into line with the fields. Size and scroll type exist both in the map and
 * in its layers, so a change to the fields has to be followed by ResizeLayers or SetScrollType.
 * Loading from a file ends with the asset steps, which Parse alone leaves out.
 */
#include "maps/Map.h"

#include "maps/MapFiles.h"
#include "maps/MapTree.h"
#include "storage/DecodeBudget.h"
#include "storage/FileData.h"

namespace quorin {

namespace {
constexpr const char* kNotAMap = "not a map file";
}  // namespace

// The numbers are chunk IDs in the file format, so renumbering a field makes existing files
// unreadable for it.
void TLcfMap::DescribeField(TFieldTable& t) {
  t.Integer(1, ChipSetID, 1);
  t.Integer(2, Width, 20);
  t.Integer(3, Height, 15);
  t.Fixed(11, ScrollType, uint8_t{kScrollNone});
  t.Boolean(31, PanoramaEnabled, false);
  t.String(32, PanoramaName);
  t.Boolean(33, PanoramaHScroll, false);
  t.Boolean(34, PanoramaVScroll, false);
  t.Boolean(35, PanoramaHAuto, false);
  t.Integer(36, PanoramaHSpeed, 0);
  t.Boolean(37, PanoramaVAuto, false);
  t.Integer(38, PanoramaVSpeed, 0);
  t.Boolean(40, Generated, false);
  t.Integer(41, GeneratorMode, 0);
  t.Boolean(42, Unused42, false);
  for (size_t i = 0; i < Unused43to47.size(); ++i)
    t.Integer(43 + static_cast<int32_t>(i), Unused43to47[i], 0);
  // The generator takes C as passage width, A as room width and B as room height.
  t.Integer(48, GeneratorValueC, 0);
  t.Integer(49, GeneratorValueA, 4);
  t.Integer(50, GeneratorValueB, 2, 1);
  for (size_t i = 0; i < GeneratorFlags.size(); ++i)
    t.Boolean(51 + static_cast<int32_t>(i), GeneratorFlags[i], true);
  t.Fixed(60, Unused60, uint8_t{0});
  t.Fixed(61, Unused61, uint8_t{0});
  t.Fixed(62, GeneratorTiles, uint16_t{0});
  // Chunk 71 is the lower layer and 72 the upper; their cells go through ReadCustomChunk and
  // WriteCustomChunk.
  t.Custom(71);
  t.Custom(72);
  t.Object(81, Events);
  t.Integer(91, SaveCount, 0);
}

// Passing ScrollType to its own setter looks idle but copies the reset value into both layers'
// loop flags.
void TLcfMap::AfterClear() {
  Lower.Clear();
  Upper.Clear();
  SetScrollType(ScrollType);
}

void TLcfMap::CheckSize(const TReader& reader) const {
  if (IsValidLayerSize(Width, Height)) return;
  throw EInvalidFileError(
      reader.Source(), reader.Origin() + reader.Position(),
      "invalid map size " + std::to_string(Width) + " x " + std::to_string(Height));
}

void TLcfMap::ReadCustomChunk(int32_t chunk, TReader& reader, uint32_t length) {
  // The layer's size comes from chunks 2 and 3, which precede it.
  CheckSize(reader);
  TLcfMapLayer& layer = chunk == 71 ? Lower : Upper;
  // Charged before the resize, so a map too large for the budget fails before its cells are
  // allocated.
  SpendOnLayer(layer, reader);
  layer.Resize(Width, Height);
  if (length != layer.CellCount() * 2) return;  // a mismatched layer keeps its default codes
  // Two bytes per cell, low byte first: 0x10 0x27 is code 10000. A 20 x 15 layer takes 600 bytes.
  const auto bytes = reader.ReadSpan(length);
  auto cells = layer.Cells();
  for (size_t i = 0; i < cells.size(); ++i)
    cells[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

// The length comes from the layer's own cell count, so BeforeSave has to match the layers to Width
// and Height first; ReadCustomChunk ignores a layer of another length.
void TLcfMap::WriteCustomChunk(int32_t chunk, TWriter& writer) {
  const TLcfMapLayer& layer = chunk == 71 ? Lower : Upper;
  writer.WriteVarInt(static_cast<uint32_t>(chunk));
  writer.WriteVarInt(static_cast<uint32_t>(layer.CellCount() * 2));
  for (uint16_t code : layer.Cells()) {
    writer.WriteByte(static_cast<uint8_t>(code));
    writer.WriteByte(static_cast<uint8_t>(code >> 8));
  }
}

void TLcfMap::AfterLoad(const TReader& reader) {
  // Checked again here because a file without layer chunks never passes through ReadCustomChunk.
  CheckSize(reader);
  // A map without layer chunks still has layers of its own size.
  SpendOnLayer(Lower, reader);
  SpendOnLayer(Upper, reader);
  ResizeLayers();
  SetScrollType(ScrollType);
}

void TLcfMap::SpendOnLayer(const TLcfMapLayer& layer, const TReader& reader) const {
  // Cells of a size the layer does not have yet are about to be allocated.
  if (layer.Width() == Width && layer.Height() == Height) return;
  // Two bytes per cell; the 64-bit first factor keeps the whole product in 64 bits.
  TDecodeBudget::Spend(uint64_t{2} * static_cast<uint32_t>(Width) * static_cast<uint32_t>(Height));
  TDecodeBudget::Check(reader);
}

// With an invalid size the layers keep the size they have.
void TLcfMap::BeforeSave() {
  if (IsValidLayerSize(Width, Height)) ResizeLayers();
}

void TLcfMap::ResizeLayers() {
  Lower.Resize(Width, Height);
  Upper.Resize(Width, Height);
}

void TLcfMap::SetScrollType(uint8_t scrollType) {
  ScrollType = scrollType;
  for (TLcfMapLayer* layer : {&Lower, &Upper}) {
    layer->LoopsHorizontally = LoopsHorizontally();
    layer->LoopsVertically = LoopsVertically();
  }
}

uint16_t TLcfMap::GeneratorTile(int i) const {
  return i >= 0 && i < static_cast<int>(GeneratorTiles.size())
             ? GeneratorTiles[static_cast<size_t>(i)]
             : 0;
}

uint8_t TLcfMap::GeneratorFlag(int i) const {
  return i >= 1 && i <= 6 ? GeneratorFlags[static_cast<size_t>(i - 1)] : 0;
}

void TLcfMap::Parse(std::span<const uint8_t> bytes, std::string_view source) {
  try {
    // Has to stay in scope until the stream is read, because SpendOnLayer charges the budget
    // through static calls.
    TDecodeBudget budget(DecodeBudgetFor(bytes.size()));
    TReader reader(bytes, source);
    if (reader.ReadCountedString() != kMapSignature)
      throw EInvalidFileError(std::string(source), 0, kNotAMap);
    LoadFromStream(reader);
  } catch (...) {
    Clear();
    throw;
  }
}

void TLcfMap::LoadFromFile(const std::string& path) {
  // A file that can't be read fails before Parse is reached, so the old map is cleared here.
  Clear();
  const TBytes bytes = ReadRecordFile(path, kMapSignature, kNotAMap, kMaxMapFileBytes);
  Parse(bytes, path);
  // Runs outside Parse's try block: an error from the assets leaves the loaded map in place.
  ApplyAssetSteps();
}

// Repeated character names are not filtered, so one name may be requested several times.
void TLcfMap::ApplyAssetSteps() {
  if (Assets == nullptr) return;
  Assets->PrepareChipSet(ChipSetID);
  for (const TLcfEventItem& event : Events)
    for (const TLcfEventPageItem& page : event.Pages)
      if (!page.CharsetName.empty()) Assets->PreloadCharset(page.CharsetName);
}

void TLcfMap::LoadMap(int32_t mapID) {
  LoadFromFile(MapFilePath(mapID));
  // Reached only when the load and its asset steps have succeeded.
  SetID(mapID);
}

TBytes TLcfMap::EncodeFile() {
  TWriter writer;
  writer.WriteCountedString(kMapSignature);
  SaveToStream(writer);
  return writer.Take();
}

void TLcfMap::SaveToFile(const std::string& path) {
  // Raised before encoding so that the file holds the new count. If the write throws, the count
  // stays raised and Modified keeps its value.
  ++SaveCount;
  WriteFileBytes(path, EncodeFile());
  Modified = 0;
}

void TLcfMap::DeleteTemporaryCopy(int32_t mapID) {
  DeleteTemporaryMapCopy(mapID);
  SetID(mapID);
}

}  // namespace quorin
