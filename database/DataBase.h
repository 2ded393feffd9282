#pragma once
// The project database "Quorin_RT.ldb": the signature, then sections (ID,
// length, the section's object). One list or record object per section; the
// program-wide instance is DataBase(), loaded once at start-up and read-only
// afterwards. Tests may construct their own or Reset the global one.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/Actors.h"
#include "database/Animations.h"
#include "database/Attributes.h"
#include "database/BattleLayout.h"
#include "database/BattlerAnimations.h"
#include "database/Classes.h"
#include "database/CommonEvent.h"
#include "database/Items.h"
#include "database/Monsters.h"
#include "database/Skills.h"
#include "database/States.h"
#include "database/SwitchVariable.h"
#include "database/SystemRecord.h"
#include "database/Terrain.h"
#include "database/TileSets.h"
#include "database/Troops.h"
#include "database/Vocabulary.h"
#include "storage/Catalog.h"
#include "storage/FileData.h"

namespace quorin {

inline constexpr std::string_view kDataBaseSignature = "LGMWOQBMHRM";
inline constexpr std::string_view kDataBaseFileName = "Quorin_RT.ldb";

// The most entries one section list may hold; a larger count is a read error
// before anything is built. The editor numbers entries up to a few thousand,
// while an entry read from two bytes still builds its whole default record (a
// battler animation set with its 64 poses and weapon strips takes about 7.5 KB,
// an actor 1.6 KB), so an unbounded count let a 1 MB file take gigabytes.
inline constexpr uint32_t kDataBaseListLimit = 9999;
// Switch and variable names are small records (under 100 bytes each), so their
// lists allow ten times as many.
inline constexpr uint32_t kDataBaseNameListLimit = 99999;
// The largest database file read, far beyond what full lists of editor-made
// records take.
inline constexpr uint64_t kMaxDataBaseFileBytes = uint64_t{256} << 20;

class TLcfDataBase {
 public:
  // Section IDs.
  enum : int32_t {
    kPlayerSection = 11,
    kSkillSection = 12,
    kItemSection = 13,
    kMonsterSection = 14,
    kMonGroupSection = 15,
    kGroundSection = 16,
    kAttribSection = 17,
    kStatusSection = 18,
    kAnimationSection = 19,
    kChipSetSection = 20,
    kVocabularySection = 21,
    kSystemSection = 22,
    kSwitchSection = 23,
    kVariableSection = 24,
    kCommonEventSection = 25,
    kBattleSection = 29,
    kJobSection = 30,
    kAnimation2Section = 32,
  };

  // Section objects, in creation order.
  TLcfPlayer Player;  // actors
  TLcfJob Job;        // classes
  TLcfSkill Skill;
  TLcfItem Item;
  TLcfMonster Monster;      // enemies
  TLcfMonGroup MonGroup;    // troops
  TLcfGround Ground;        // terrain
  TLcfAttrib Attrib;        // attributes
  TLcfStatus Status;        // states
  TLcfAnimation Animation;  // battle animations
  TLcfChipSet ChipSet;      // tile sets
  TLcfVocabulary Vocabulary;
  TLcfSystem System;
  TLcfSwitch Switch;
  TLcfVariable Variable;
  TLcfCommonEvent CommonEvent;
  TLcfAnimation2 Animation2;  // battler animation sets
  TLcfBattle Battle;          // battle layout

  // Size and time stamp of the last file loaded (0 after a reset).
  TFileStamp Stamp;

  TLcfDataBase();
  TLcfDataBase(const TLcfDataBase&) = delete;
  TLcfDataBase& operator=(const TLcfDataBase&) = delete;

  // Every list to one default item with ID 1, every record to its defaults.
  void Reset();
  // ProgramFolder + "Quorin_RT.ldb".
  void LoadDatabase();
  // Resets first unless the file has the size and time stamp last loaded.
  void LoadFile(const std::string& path);
  // Signature and sections; an unknown section is skipped by its length.
  void ParseDatabase(TReader& reader);
  void ParseDatabase(std::span<const uint8_t> bytes, std::string_view source = kDataBaseFileName);

  // Writing (for tools and code-built games): every section in ID order.
  void SaveToStream(TWriter& writer);
  TBytes Encode();
  void SaveFile(const std::string& path);

  // One section: exactly one of Catalog and Record is set.
  struct TSection {
    int32_t ID;
    const char* Name;
    TCatalog* Catalog;
    TCatalogBaseItem* Record;
  };
  // The sections this build knows, in ID order.
  const std::vector<TSection>& Sections() const { return sections_; }
  const TSection* FindSection(int32_t id) const;

 private:
  std::vector<TSection> sections_;
};

// The program-wide database.
TLcfDataBase& DataBase();

}  // namespace quorin
