#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quorin {

// The whole file (through the program's file system); raises EFileError
// naming it when it cannot be read.
std::vector<uint8_t> ReadAudioFile(const std::string& path);

// The first four bytes of the file; empty when it cannot be read or is shorter.
std::string FileSignature(const std::string& path);

// The name made absolute against the working folder (the facade's channels
// compare these exactly).
std::string ExpandFileName(const std::string& name);

}  // namespace quorin
