#pragma once
#include <string>

#include "base/CodePage.h"
#include "shell/CommandLine.h"

namespace quorin {

// The game folder, absolute with a trailing '/': --game DIR when given, else
// the current directory when it holds the database, else the executable's
// folder.
std::string ChooseGameFolder(const std::string& gameOption, const std::string& currentDir,
                             const std::string& exeDir);

// True when folder holds "Quorin_RT.ldb" (name matched case-insensitively).
bool HoldsDatabase(const std::string& folder);

// The folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();

// Last component of a folder path ("/games/Hero/" gives "Hero").
std::string FolderName(const std::string& folder);

// Sets the program-wide start-up values (Globals()) from the command line
// and the game folder; ExeReadOnly means the game folder is not writable.
void ApplyStartUpGlobals(const TCommandLine& line, const std::string& gameFolder);

// The code page of the game's texts, chosen at start-up (--encoding, else
// guessed from the database); the text renderer and the asset lookup use it.
ECodePage& GameCodePage();

// Exit status of the program.
inline constexpr int kExitOk = 0;       // normal close, quit request, end of a battle test
inline constexpr int kExitFailure = 1;  // after an error box or the missing-package message
inline constexpr int kExitUsage = 2;    // malformed command line

}  // namespace quorin
