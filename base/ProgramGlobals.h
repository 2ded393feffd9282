#pragma once
#include <string>

namespace quorin {

// Program-wide start-up values. Set once by start-up; apart from QuitRequest
// nothing changes them afterwards. Tests construct or reset them freely.
struct TProgramGlobals {
  std::string ProgramFolder;   // game folder, with a trailing '/'
  std::string GameFolderName;  // last component of ProgramFolder
  bool IsBattleTest = false;
  bool IsTestPlay = false;
  bool NotTestPlay = true;
  bool ShowTitle = true;
  bool ExeReadOnly = false;
  bool QuitRequest = false;

  void Reset() { *this = TProgramGlobals{}; }
};

TProgramGlobals& Globals();

}  // namespace quorin
