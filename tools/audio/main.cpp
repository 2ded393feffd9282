/*
 * Turns the process arguments into options, runs the audio tool and returns its result as the exit
 * code. Help goes to stdout with code 0, and a malformed command line is reported on stderr with
 * code 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "tools/audio/AudioTool.h"

namespace {

constexpr const char* kHelp = R"(Usage: quorin-audio FILE [OPTION]...
Plays a music or sound file through the player's audio, or renders it.

MIDI music goes through the player's own sequencer on FluidSynth, wave files
and MP3 music through FFmpeg's decoders, all through the player's mixer.
With --out nothing is played: the file is rendered offline (no sound device
needed) into a 16-bit stereo WAV file at 44100 Hz.

Options:
  --seconds S          play or render S seconds (default 10, at most 3600)
  --tempo P            the music's tempo in per cent, 1 to 10000 (default 100)
  --volume V           the volume, 0 to 100 (default 100)
  --balance B          the balance, 0 left to 100 right (default 50)
  --out OUT.wav        render into OUT.wav instead of playing
  --soundfont SF2      the soundfont for MIDI music (default: the player's)
  --help               show this text

Exit status:
  0                    the file was played or rendered
  1                    the file could not be played, or OUT.wav not written
  2                    a malformed command line
)";

}  // namespace

int main(int argc, char** argv) {
  // Skips argv[0], by convention the program name, so the parser sees just the user's arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is recognised only as the sole argument. Next to others, --help reaches the parser, which
  // expects a value after it as after any other option.
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  std::string error;
  const auto options = quorin::tools::ParseAudioToolArgs(args, error);
  if (!options) {
    std::fprintf(stderr, "%s\nTry 'quorin-audio --help' for more information.\n", error.c_str());
    return 2;
  }
  return quorin::tools::RunAudioTool(*options);
}
