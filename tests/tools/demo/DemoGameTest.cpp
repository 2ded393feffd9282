/*
 * Generates the demo game once into a temporary folder and reads it back as a map from relative
 * path to bytes. The tests then judge that shared folder or snapshot: repeatability and size,
 * acceptance by the dump tool, picture layout, and the decoding of songs and sounds. No test
 * changes the shared data, so they can run in any order; the one that needs a second generation
 * writes it to a folder of its own.
 */
#include "tools/demo/DemoGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "audio/MidiFile.h"
#include "audio/WaveFile.h"
#include "graphics/images/Png.h"
#include "platform/native/FfmpegDecoder.h"
#include "storage/FileData.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Keys are relative to the root, so trees from two different temporary folders compare equal when
// their contents do. Directories are skipped, so an empty one leaves no trace in the result.
std::map<std::string, TBytes> ReadTree(const std::string& root) {
  std::map<std::string, TBytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).string()] = ReadFileBytes(entry.path().string());
  return files;
}

class DemoGameTest : public ::testing::Test {
 protected:
  // Googletest builds a new fixture object for each test but calls this once for the suite, which
  // is why the folder and the snapshot are static pointers.
  static void SetUpTestSuite() {
    dir_ = new fixture::TTempDir("quorin-demo");
    demo::WriteDemoGame(dir_->Path());
    files_ = new std::map<std::string, TBytes>(ReadTree(dir_->Path()));
  }
  static void TearDownTestSuite() {
    delete files_;
    delete dir_;
  }
  // A name that was not generated makes at() throw, so the test fails instead of going on with
  // empty bytes.
  static const TBytes& File(const std::string& name) { return files_->at(name); }
  static fixture::TTempDir* dir_;
  static std::map<std::string, TBytes>* files_;
};
fixture::TTempDir* DemoGameTest::dir_ = nullptr;
std::map<std::string, TBytes>* DemoGameTest::files_ = nullptr;

TEST_F(DemoGameTest, IsTheSameEveryTimeAndSmall) {
  fixture::TTempDir again("quorin-demo");
  demo::WriteDemoGame(again.Path());
  EXPECT_EQ(ReadTree(again.Path()), *files_);
  size_t total = 0;
  for (const auto& [name, bytes] : *files_) total += bytes.size();
  EXPECT_LT(total, 1024u * 1024u);
}

TEST_F(DemoGameTest, EveryGameFileLoads) {
  // The redirection puts the tool's error output into the same pipe, so the failure messages below
  // can show it.
  const std::string command = std::string(QUORIN_DUMP_TOOL) + " --check " + dir_->Path() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // pclose gives the wait status, which is 0 just when the tool ended normally with exit code 0.
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_NE(output.find("0 problems"), std::string::npos) << output;
}

TEST_F(DemoGameTest, PicturesHaveTheirLayoutSizes) {
  const std::pair<const char*, std::pair<int, int>> sizes[] = {
      {"ChipSet/World.png", {480, 256}},     {"CharSet/Heroes.png", {288, 256}},
      {"CharSet/Folk.png", {288, 256}},      {"CharSet/Vehicles.png", {288, 256}},
      {"FaceSet/Faces.png", {192, 192}},     {"System/System.png", {160, 80}},
      {"System2/System2.png", {80, 96}},     {"Title/Title.png", {320, 240}},
      {"GameOver/GameOver.png", {320, 240}}, {"Panorama/Sky.png", {320, 240}}};
  for (const auto& [name, size] : sizes) {
    TKireloBitmap bitmap = ReadPng(File(name));
    EXPECT_EQ(bitmap.Width, size.first) << name;
    EXPECT_EQ(bitmap.Height, size.second) << name;
    EXPECT_EQ(bitmap.BitsPerPixel, 8) << name;
  }
}

TEST_F(DemoGameTest, SongsLoopAtTheirMarkerAndSoundsDecode) {
  for (const char* song : {"Title", "Village", "World", "Voyage", "Battle", "Victory"}) {
    TMidiSong parsed = ParseMidiFile(File(std::string("Music/") + song + ".mid"));
    EXPECT_GT(parsed.Events.size(), 50u) << song;
    EXPECT_GT(parsed.LoopTick, 0u) << song;  // after the intro
    EXPECT_LT(parsed.LoopTick, parsed.EndTick) << song;
  }
  platform::TFfmpegAudioDecoder decoder;
  int adpcm = 0;
  for (const auto& [name, bytes] : *files_) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("Sound/", 0) != 0) continue;
    platform::TPcmSound sound = ReadWaveFile(bytes, decoder);
    EXPECT_EQ(sound.SampleRate, 22050) << name;
    EXPECT_GT(sound.Frames(), 500u) << name;
    // The RIFF header takes 12 bytes and the header of a leading format chunk 8, so the two-byte
    // tag sits at 20 and 21. The comparison adds 0 or 1 to the count.
    adpcm += bytes.size() > 21 && bytes[20] == 2;  // format tag 2
  }
  EXPECT_GE(adpcm, 2);
}

}  // namespace
}  // namespace quorin
