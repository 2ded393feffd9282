// quorin-manpage PROGRAM NAME VERSION OUT [SEE-ALSO...]: runs PROGRAM --help
// and writes the man page made from its text to OUT (a build step).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/manpage/ManPage.h"

extern char** environ;

namespace {

// The standard output of `program --help`; false when it does not run or
// does not exit with 0.
bool HelpText(const std::string& program, std::string& text) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::string arg0 = program, arg1 = "--help";
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: quorin-manpage PROGRAM NAME VERSION OUT [SEE-ALSO...]\n");
    return 2;
  }
  std::string help;
  if (!HelpText(argv[1], help)) {
    std::fprintf(stderr, "quorin-manpage: %s --help failed\n", argv[1]);
    return 1;
  }
  quorin::tools::TManPageInfo info;
  info.Name = argv[2];
  info.Version = argv[3];
  for (int k = 5; k < argc; ++k) info.SeeAlso.push_back(argv[k]);
  try {
    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    out << quorin::tools::ManPageFromHelp(help, info);
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorin-manpage: %s\n", e.what());
    return 1;
  }
  return 0;
}
