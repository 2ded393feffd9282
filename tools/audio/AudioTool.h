#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorin::tools {

// quorin-audio FILE [--seconds S] [--tempo P] [--volume V] [--balance B]
//              [--out OUT.wav] [--soundfont SF2]
// Plays a music or sound file through the audio facade, or renders it
// offline into a 16-bit stereo WAV file.
struct TAudioToolOptions {
  std::string File;
  double Seconds = 10.0;
  int32_t Tempo = 100;
  int32_t Volume = 100;
  int32_t Balance = 50;
  std::string Out;         // empty: play through the sound device
  std::string SoundFont;   // empty: the default
  int SampleRate = 44100;  // offline rendering only
};

// The options, or nothing (with the reason in error) for a bad command line.
std::optional<TAudioToolOptions> ParseAudioToolArgs(const std::vector<std::string>& args,
                                                    std::string& error);

// Runs the tool; returns the process exit code. Messages go to stderr.
int RunAudioTool(const TAudioToolOptions& options);

}  // namespace quorin::tools
