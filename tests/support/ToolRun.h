#pragma once
// Runs quorin-dump from the build tree and captures what it prints.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorin::test {

struct TToolRun {
  int Exit = -1;
  std::string Out;
};

inline std::string DumpToolPath() {
  return QUORIN_DUMP_TOOL;
}

// Arguments are passed single-quoted (the test's own temporary paths).
inline TToolRun RunDumpTool(const std::string& args) {
  TToolRun run;
  const std::string command = DumpToolPath() + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

}  // namespace quorin::test
