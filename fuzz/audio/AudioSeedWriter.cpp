// Writes the audio fuzz seeds (small MIDI and wave files built in code) into
// <dir>/midi and <dir>/wave.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/native/FfmpegDecoder.h"
#include "tests/support/AudioFixtures.h"

using namespace quorin::testing;

namespace {

// Binary mode keeps bytes equal to a line feed from being translated on platforms that do so. The
// temporary stream closes at the end of the statement, and an existing file is overwritten.
void Write(const std::filesystem::path& path, const TBytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path root = argv[1];
  // An output stream does not create folders, so both must exist before the first Write.
  std::filesystem::create_directories(root / "midi");
  std::filesystem::create_directories(root / "wave");

  TTrack a, b;
  // The last event here has no status byte: it relies on running status and repeats the note-on
  // 0x90. The tempo of 400000 microseconds per quarter note is 150 beats a minute.
  a.Tempo(0, 400000).Event(0, {0xC0, 5}).Event(0, {0x90, 60, 100}).Event(120, {62, 90});
  a.Event(0, {0xFF, 0x01, 0x02, 'h', 'i'}).Event(60, {0xB0, 111, 0}).Event(60, {0x80, 60, 0}).End();
  // The second track uses channel 2 and opens with a system exclusive message whose length byte 3
  // counts the closing 0xF7.
  b.Event(30, {0xF0, 0x03, 0x41, 0x10, 0xF7}).Event(0, {0xB1, 7, 90}).Event(0, {0xB1, 10, 20});
  b.Event(90, {0xE1, 0x00, 0x50}).Event(0, {0xD1, 40}).End(200);
  Write(root / "midi" / "two-tracks.mid", MidiFile(96, {a, b}));
  Write(root / "midi" / "one-note.mid",
        MidiFile(480, {TTrack{}.Event(0, {0x90, 60, 100}).Event(48, {0x80, 60, 0})}));

  Write(root / "wave" / "pcm16.wav", PcmWave(Tone(1000, 0.01, 8000, 2)));
  // The 3-byte LIST chunk makes the reader pass an odd-sized chunk before it finds the samples.
  Write(root / "wave" / "pcm8.wav", RiffFile({{"fmt ", FormatBody(1, 1, 8000, 8, 1)},
                                              {"LIST", {1, 2, 3}},
                                              {"data", {0, 64, 128, 255}}}));
  Write(root / "wave" / "adpcm.wav",
        quorin::platform::EncodeMsAdpcmWave(Tone(440, 0.02, 8000, 2), 64));
  return 0;
}
