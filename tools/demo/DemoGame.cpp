/*
 * Builds a complete demo game in one folder. WriteDemoGame passes a single builder through the Add
 * functions, which fill the system settings, vocabulary, party, terrain, tile set and map; the
 * builder then writes its data, and WriteAssets puts pictures, songs, sounds and the settings file
 * beside it. The two halves meet through plain strings: a graphic or song named in a database
 * record has to match the folder and file stem used in WriteAssets. Numbers tie the records
 * together in the same way, since terrain ids, party ids and map id 1 are each repeated where they
 * are referred to.
 */
#include "tools/demo/DemoGame.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "audio/WaveFile.h"
#include "graphics/images/Png.h"
#include "platform/native/FfmpegDecoder.h"
#include "tools/demo/DemoCharacters.h"
#include "tools/demo/DemoChipSet.h"
#include "tools/demo/DemoMusic.h"
#include "tools/demo/DemoPictures.h"
#include "tools/demo/DemoSounds.h"
#include "tools/demo/DemoWorld.h"
#include "tools/fixture/GameBuilder.h"

namespace quorin::demo {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders first, because an ofstream does not make them. An open that
// fails leaves the stream in a failed state, so the single test after the write reports that case
// as well. An existing file is replaced, not appended to.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Relies on EncodePng's default of no transparent index, so the game's own pictures are encoded
// without one.
void WriteImage(const fs::path& path, const TIndexedImage& image) {
  WriteFile(path, EncodePng(image));
}

void SetMusic(TLcfMusic& music, const char* name) {
  music.FileName = name;
  music.FadeIn = 0;
}

// Terrain numbers of the demo's tile set.
enum ETerrain : int {
  // Counting starts at 1 because these values double as record ids in AddTerrain and as entries of
  // the terrain table in AddTileSet. Both use the names, so a new terrain needs a value here and a
  // record there.
  kTerrainGrass = 1,
  kTerrainRiver,
  kTerrainSea,
  kTerrainDeep,
  kTerrainMountain,
  kTerrainForest,
  kTerrainTown,
  kTerrainTallGrass
};

void AddTerrain(fixture::TGameBuilder& b) {
  auto& db = b.Database();
  // Creates or fetches the record and returns a reference, so the caller can change the fields in
  // which a terrain differs. Each reference below is used up before the next call, so nothing
  // depends on records staying in place while the table grows.
  auto terrain = [&](int id, const char* name) -> TLcfGroundItem& {
    TLcfGroundItem& t = b.Record(db.Ground, id);
    t.Name = name;
    return t;
  };
  terrain(kTerrainGrass, "Grass");
  TLcfGroundItem& river = terrain(kTerrainRiver, "River");
  // The river sets the boat flag and both kinds of sea set the ship flag, which keeps the two
  // vessels' waters apart. All three clear the airship's landing flag.
  river.BoatPassable = 1;
  river.AirshipLanding = 0;
  TLcfGroundItem& sea = terrain(kTerrainSea, "Sea");
  sea.ShipPassable = 1;
  sea.AirshipLanding = 0;
  TLcfGroundItem& deep = terrain(kTerrainDeep, "Deep sea");
  deep.ShipPassable = 1;
  deep.AirshipLanding = 0;
  terrain(kTerrainMountain, "Mountain").AirshipLanding = 0;
  terrain(kTerrainForest, "Forest").AirshipLanding = 0;
  terrain(kTerrainTown, "Town").AirshipLanding = 0;
  terrain(kTerrainTallGrass, "Tall grass").BushValue = 1;
}

// Passability bits: 1 down, 2 left, 4 right, 8 up, 16 drawn above.
constexpr uint8_t kOpen = 15, kShut = 0, kAbove = 31;

// Fills the passability and terrain tables in passes, where a later pass overwrites an earlier
// one. Blocks 0 to 5 are water and animated tiles, 6 to 17 the twelve autotiles, and from 18 on
// come the single lower tiles, so tile k sits at block 18 + k.
void AddTileSet(fixture::TGameBuilder& b) {
  TLcfChipSetItem& set = b.Record(b.Database().ChipSet, 1);
  set.Name = "Island";
  set.ChipSetFile = "World";
  set.WaterAnimation = 0;
  set.WaterSpeed = 0;
  // Writes both tables at the same index, so no block gets a passability without its terrain. The
  // block number must lie within both tables.
  auto lower = [&](int block, uint8_t pass, int terrain) {
    set.LowerPassability[static_cast<size_t>(block)] = pass;
    set.TerrainTable[static_cast<size_t>(block)] = static_cast<uint16_t>(terrain);
  };
  lower(0, kShut, kTerrainRiver);
  lower(1, kShut, kTerrainSea);
  lower(2, kShut, kTerrainDeep);
  lower(3, kShut, kTerrainRiver);  // waterfall
  lower(4, kOpen, kTerrainGrass);  // swaying flowers
  lower(5, kShut, kTerrainTown);   // camp fire
  // Among the twelve autotiles, cobble alone counts as town ground; the rest are grass. All of
  // them can be walked on.
  for (int n = 0; n < 12; ++n) lower(6 + n, kOpen, n == kAutoCobble ? kTerrainTown : kTerrainGrass);
  const int shut[] = {kWallWood,     kWallWoodWindow, kWallStone, kWallStoneWindow, kDoor,
                      kWallWoodBase, kRoofRedTop,     kRoofRed,   kRoofRedEave,     kRoofBlueTop,
                      kRoofBlue,     kRoofBlueEave,   kForest,    kForestEdge,      kCliff,
                      kMountain,     kMountainPeak,   kWellBase,  kStoneWallLow,    kHedge};
  // Gives each single tile a usable default, so a tile added later is open grass until a pass
  // below names it.
  for (int k = 0; k < kLowerTileCount; ++k) lower(18 + k, kOpen, kTerrainGrass);
  // Shuts the blocking tiles and marks them as town. Forest and mountain tiles are in this list
  // too, so the next two loops must stay after it; run earlier, their terrain would be overwritten
  // with town.
  for (int k : shut) lower(18 + k, kShut, kTerrainTown);
  for (int k : {kForest, kForestEdge}) lower(18 + k, kShut, kTerrainForest);
  for (int k : {kMountain, kMountainPeak, kCliff}) lower(18 + k, kShut, kTerrainMountain);
  for (int k : {kBridgeH, kBridgeV, kCobble, kWoodFloor, kStairs})
    lower(18 + k, kOpen, kTerrainTown);
  lower(18 + kTallGrass, kOpen, kTerrainTallGrass);
  // Upper tiles: tops of trees and lamps are drawn above and leave the lower
  // tile to decide; everything else standing on the ground blocks.
  for (int k = 1; k < kUpperTileCount; ++k) set.UpperPassability[static_cast<size_t>(k)] = kShut;
  // Must follow the blanket pass that shuts the upper tiles, or that pass would undo it. The value
  // 31 is 15 + 16: all four directions open, plus the bit for drawing above. Upper tile 0 is left
  // out of both passes and keeps the value the record came with.
  for (int k : {kTreeTop, kPineTop, kLampTop})
    set.UpperPassability[static_cast<size_t>(k)] = kAbove;
}

// Names the graphics and songs by file stem without folder or extension; WriteAssets adds those
// when it writes the files.
void AddSystem(fixture::TGameBuilder& b) {
  TLcfSystem& s = b.System();
  s.TitlePicture = "Title";
  s.GameOverPicture = "GameOver";
  s.SystemGraphic = "System";
  s.SystemGraphic2 = "System2";
  s.Vehicle1Sprite = s.Vehicle2Sprite = s.Vehicle3Sprite = "Vehicles";
  s.Vehicle1SpriteIndex = kBoat;
  s.Vehicle2SpriteIndex = kShip;
  s.Vehicle3SpriteIndex = kAirship;
  // These are the record ids that AddParty fills, which run from 1 to 4.
  s.SetStartParty({1, 2, 3, 4});
  SetMusic(s.TitleMusic, "Title");
  SetMusic(s.BattleMusic, "Battle");
  SetMusic(s.BattleEndMusic, "Victory");
  SetMusic(s.InnMusic, "Victory");
  SetMusic(s.Vehicle1Music, "Voyage");
  SetMusic(s.Vehicle2Music, "Voyage");
  SetMusic(s.Vehicle3Music, "World");
  // Unlike the names above, this one belongs to no song in WriteAssets.
  SetMusic(s.GameOverMusic, "(OFF)");
  const char* sounds[12] = {"Cursor",       "Decision", "Cancel",      "Buzzer",
                            "BattleStart",  "Escape",   "EnemyAttack", "EnemyDamaged",
                            "ActorDamaged", "Dodge",    "EnemyDeath",  "ItemUse"};
  // Sound slots count from 1 while the array counts from 0, so slot 1 takes "Cursor" and slot 12
  // takes "ItemUse". WriteAssets names the wave files after each effect's Name, so these strings
  // have to agree with those.
  for (size_t slot = 1; slot <= 12; ++slot) s.SoundAt(slot).FileName = sounds[slot - 1];
  s.BattleTestBackdrop = "";
}

void AddVocabulary(fixture::TGameBuilder& b) {
  TLcfVocabulary& v = b.Vocabulary();
  v.NewGameCommand = "New Game";
  v.ContinueCommand = "Continue";
  v.QuitCommand = "Shutdown";
  v.ItemCommand = "Items";
  v.SkillCommand = "Skills";
  v.EquipCommand = "Equipment";
  v.SaveCommand = "Save";
  v.EndGameCommand = "Quit Game";
  v.StatusCommand = "Status";
  v.RowCommand = "Row";
  v.OrderCommand = "Order";
  v.WaitOnCommand = "Wait: On";
  v.WaitOffCommand = "Wait: Off";
  v.LevelLabel = "Level";
  v.HPLabel = "HP";
  v.SPLabel = "SP";
  v.NormalConditionText = "Normal";
  v.ExpLabel = "Exp";
  v.LevelShort = "Lv";
  v.HPShort = "HP";
  v.SPShort = "SP";
  v.CurrencyText = "G";
  v.SavePrompt = "Save to which file?";
  v.LoadPrompt = "Load which file?";
  v.FileLabel = "File";
  v.EndGamePrompt = "Quit the game?";
  v.YesText = "Yes";
  v.NoText = "No";
  v.AttackLabel = "Attack";
  v.DefenseLabel = "Defense";
  v.SpiritLabel = "Spirit";
  v.AgilityLabel = "Agility";
  v.BattleFightCommand = "Fight";
  v.BattleAutoCommand = "Auto";
  v.BattleEscapeCommand = "Escape";
}

// Record ids count from 1 and sheet cells from 0. Mira, at i = 1, becomes record 2 and uses cell 1
// of both "Heroes" and "Faces", so the order of the names must follow the order of the drawings in
// both sheets.
void AddParty(fixture::TGameBuilder& b) {
  const char* names[4] = {"Arlo", "Mira", "Garrick", "Wren"};
  for (int i = 0; i < 4; ++i) {
    TLcfPlayerItem& a = b.Record(b.Database().Player, i + 1);
    a.Name = names[i];
    a.SpriteName = "Heroes";
    a.SpriteIndex = i;
    a.FaceName = "Faces";
    a.FaceIndex = i;
  }
}

// Copies the generated map into map 1, then adds its events, the hero's start and the vehicles.
// Lower and Upper must each hold Width * Height tiles, because both are read with the same index.
void AddWorld(fixture::TGameBuilder& b, const TDemoMap& world) {
  // The world wraps round in both directions, as world maps do.
  fixture::TMapBuilder& m =
      b.Map(1, world.Width, world.Height).Name("Lantern Shore").ChipSet(1).Scroll(kScrollBoth);
  m.Music("Village");
  for (int y = 0; y < world.Height; ++y)
    for (int x = 0; x < world.Width; ++x) {
      // Tiles are stored row by row: on a map 20 tiles wide, (3, 2) would be entry 2 * 20 + 3 =
      // 43.
      size_t i = static_cast<size_t>(y * world.Width + x);
      m.Lower(x, y, static_cast<uint16_t>(world.Lower[i]));
      m.Upper(x, y, static_cast<uint16_t>(world.Upper[i]));
    }
  // Event ids follow the order of the list, starting at 1, so inserting an event in the middle
  // renumbers those after it.
  int id = 1;
  for (const TDemoEvent& e : world.Events) {
    TLcfEventPageItem& page = m.Event(id++, e.X, e.Y, e.Name).Page(1);
    page.CharsetName = e.CharSet;
    page.CharsetIndex = e.CharIndex;
    page.Direction = static_cast<uint8_t>(e.Direction);
    page.MoveType = static_cast<uint8_t>(e.MoveType);
    page.MoveFrequency = e.Frequency;
    page.MoveSpeed = e.Speed;
    page.AnimationType = static_cast<uint8_t>(e.AnimationType);
    page.Layer = 1;  // same layer as the hero: they block and can be talked to
    // An event without a route leaves the page's route as it was created. Otherwise each code
    // becomes one move, and the whole list repeats.
    if (!e.Route.empty()) {
      std::vector<TLcfMoveRouteItem> route;
      for (int code : e.Route) route.push_back(fixture::Move(code));
      fixture::Route(page, route, /*repeat=*/true, /*skippable=*/true);
    }
    fixture::TScript script(page.Commands);
    // The first line of a message gets a different command code from its continuation lines. Three
    // lines give 10110, 20110, 20110; an empty message adds no line at all.
    for (size_t i = 0; i < e.Message.size(); ++i)
      script.Line(i == 0 ? 10110 : 20110, {}, e.Message[i]);
  }
  b.StartAt(1, world.StartX, world.StartY);
  // Vehicles 1, 2 and 3 are boat, ship and airship, the same order in which AddSystem assigns
  // their sprites and music. All three start on map 1.
  b.VehicleAt(1, 1, world.BoatX, world.BoatY);
  b.VehicleAt(2, 1, world.ShipX, world.ShipY);
  b.VehicleAt(3, 1, world.AirshipX, world.AirshipY);
}

// Writes each file under the folder for its kind. Renaming a file here means changing the string
// that refers to it in AddSystem, AddTileSet, AddParty or AddWorld.
void WriteAssets(const fs::path& dir) {
  WriteImage(dir / "ChipSet" / "World.png", MakeChipSet());
  WriteImage(dir / "CharSet" / "Heroes.png", MakeHeroSheet());
  WriteImage(dir / "CharSet" / "Folk.png", MakeFolkSheet());
  WriteImage(dir / "CharSet" / "Vehicles.png", MakeVehicleSheet());
  WriteImage(dir / "FaceSet" / "Faces.png", MakeFaceSet());
  WriteImage(dir / "System" / "System.png", MakeSystemGraphic());
  WriteImage(dir / "System2" / "System2.png", MakeSystem2Graphic());
  WriteImage(dir / "Title" / "Title.png", MakeTitlePicture());
  WriteImage(dir / "GameOver" / "GameOver.png", MakeGameOverPicture());
  WriteImage(dir / "Panorama" / "Sky.png", MakeSkyPanorama());
  const std::pair<const char*, TSong> songs[] = {
      {"Title", MakeTitleTheme()},   {"Village", MakeVillageTheme()},
      {"World", MakeWorldTheme()},   {"Voyage", MakeVoyageTheme()},
      {"Battle", MakeBattleTheme()}, {"Victory", MakeVictoryFanfare()}};
  for (const auto& [name, song] : songs)
    WriteFile(dir / "Music" / (std::string(name) + ".mid"), WriteStandardMidiFile(song));
  // The Adpcm flag is tested first, so EightBit matters just for plain PCM effects, where it
  // chooses 8 bits over 16.
  for (const TSoundEffect& e : MakeSoundEffects())
    WriteFile(dir / "Sound" / (e.Name + ".wav"),
              e.Adpcm ? platform::EncodeMsAdpcmWave({1, kSoundRate, e.Samples}, 512)
                      : WritePcmWaveFile({1, kSoundRate, e.Samples}, e.EightBit ? 8 : 16));
  const std::string ini =
      "[Quorin_RT]\r\nGameTitle=" + std::string(kDemoTitle) + "\r\nFullPackageFlag=1\r\n";
  // Copies the characters between begin and end, so the file stops after its last line break with
  // no terminating zero.
  WriteFile(dir / "Quorin_RT.ini", std::vector<uint8_t>(ini.begin(), ini.end()));
}

}  // namespace

// Repacks an indexed image as an 8-bit bitmap and lets WritePng encode it. Palette order is kept,
// because the pixels are indices into it.
std::vector<uint8_t> EncodePng(const TIndexedImage& image,
                               std::optional<uint8_t> transparentIndex) {
  TKireloBitmap bitmap;
  bitmap.Allocate(image.Width(), image.Height(), 8);
  // Replaces the allocated pixels as a whole, so the image's rows have to be laid out as the 8-bit
  // bitmap expects them.
  bitmap.Pixels = image.Pixels();
  const auto& colours = image.Palette().Colours();
  // Overwrites as many entries as the image has colours and leaves the rest as Allocate set them.
  // The image must not have more colours than the bitmap's palette has room for.
  for (size_t i = 0; i < colours.size(); ++i)
    bitmap.Palette[i] = {colours[i].R, colours[i].G, colours[i].B, 0};
  return WritePng(bitmap, transparentIndex);
}

// Fills the builder completely before WriteTo, since anything added afterwards would miss the
// files. WriteFile throws on failure, which ends the run and leaves the files written so far in
// the folder.
void WriteDemoGame(const std::string& folder) {
  fs::create_directories(folder);
  fixture::TGameBuilder b;
  AddSystem(b);
  AddVocabulary(b);
  AddParty(b);
  AddTerrain(b);
  AddTileSet(b);
  AddWorld(b, MakeWorldMap());
  b.WriteTo(folder);
  WriteAssets(folder);
}

}  // namespace quorin::demo
