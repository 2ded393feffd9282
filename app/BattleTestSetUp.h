#pragma once
#include "shell/CommandLine.h"

namespace quorin {

class TLcfgSaveData;
struct TBattleRequest;

// The battle-test preparation of a run: the battle scene becomes current,
// the command-line numbers (troop, formation, condition, terrain) and the
// backdrop go into the battle request, the party becomes the system record's
// battle-test party at the listed levels and equipment, fully restored,
// every item usable in battle is stocked 99 times, and the battle music and
// the battle-start sound play. Raises EQuorinError for bad numbers.
void SetUpBattleTestRun(const TCommandLine& line, TLcfgSaveData& data, TBattleRequest& request);

}  // namespace quorin
