// A recording's length read from its own header: WAV chunks and MP3 frames
// (Xing/Info, VBRI, or every frame walked), on small files made here.
#include "core/recitation/recording_length.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

void Little(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}
void Big(std::string& out, std::uint32_t value) {
  for (int i = 3; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A PCM WAV of `frames` sample frames; `before_data` is put between the
// "fmt " and "data" chunks; a `declared` data size other than 0 is written
// instead of the true one.
std::string Wav(std::uint32_t rate, int channels, int bits, std::uint32_t frames,
                const std::string& before_data = "", std::uint32_t declared = 0) {
  const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
  const std::uint32_t data = frames * block;
  std::string wav = "RIFF";
  Little(wav, 36 + static_cast<std::uint32_t>(before_data.size()) + data, 4);
  wav += "WAVEfmt ";
  Little(wav, 16, 4);
  Little(wav, 1, 2);
  Little(wav, static_cast<std::uint32_t>(channels), 2);
  Little(wav, rate, 4);
  Little(wav, rate * block, 4);
  Little(wav, block, 2);
  Little(wav, static_cast<std::uint32_t>(bits), 2);
  wav += before_data;
  wav += "data";
  Little(wav, declared != 0 ? declared : data, 4);
  wav += std::string(data, '\x01');
  return wav;
}

// One frame: the four header bytes, then zeros to `length`, with `inside`
// written at `at` bytes from the frame's start.
std::string Frame(const char (&header)[5], int length, int at = 0, const std::string& inside = "") {
  std::string frame(header, 4);
  frame.resize(static_cast<std::size_t>(length), '\0');
  if (!inside.empty()) frame.replace(static_cast<std::size_t>(at), inside.size(), inside);
  return frame;
}
std::string Frames(const char (&header)[5], int length, int count) {
  std::string frames;
  for (int i = 0; i < count; ++i) frames += Frame(header, length);
  return frames;
}

// MPEG 1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes (418 padded), 1152 samples.
constexpr char kStereo[] = "\xff\xfb\x90\x00";
constexpr char kPadded[] = "\xff\xfb\x92\x00";
constexpr char kMono[] = "\xff\xfb\x90\xc0";
constexpr double kMpeg1Frame = 1152.0 / 44100;

std::string Id3v2(std::uint32_t body) {
  std::string tag = "ID3\x04";
  tag += '\0';
  tag += '\0';
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((body >> shift) & 0x7f);
  return tag + std::string(body, 'T');
}

std::string Xing(const char* tag, std::uint32_t frames) {
  std::string xing = tag;
  Big(xing, 1);  // the frame count is there
  Big(xing, frames);
  return xing;
}

TEST(RecordingLengthTest, ReadsWavAndMp3HeadersAndRefusesToGuess) {
  std::string vbri = "VBRI";
  vbri += std::string(6, '\x01');
  Big(vbri, 417 * 301);  // bytes, its own frame with them
  Big(vbri, 500);        // frames: a varying rate, so more than 300 of the first ones' length
  std::string list = "LIST";
  Little(list, 3, 4);
  list += "abc";
  list += '\0';  // an odd chunk is padded
  std::string damaged =
      Frames(kStereo, 417, 3) + std::string(100, '\x55') + Frames(kStereo, 417, 4);

  struct Case {
    const char* what;
    std::string bytes;
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {"wav, 8 kHz mono", Wav(8000, 1, 16, 800), 0.1},
      {"wav, a chunk of odd size before the data", Wav(44100, 2, 16, 44100, list), 1.0},
      {"wav whose data size runs past its end", Wav(22050, 1, 8, 22050, "", 0xffffffffu), 1.0},
      {"riff without a data chunk", std::string("RIFF\x04\0\0\0WAVE", 12), std::nullopt},
      {"mp3 after an id3v2 tag, frames walked, padded or not",
       Id3v2(300) + Frames(kStereo, 417, 10) + Frames(kPadded, 418, 10), 20 * kMpeg1Frame},
      {"mp3 with a Xing header",
       Frame(kStereo, 417, 36, Xing("Xing", 1000)) + Frames(kStereo, 417, 1000),
       1000 * kMpeg1Frame},
      {"mono mp3 with an Info header",
       Frame(kMono, 417, 21, Xing("Info", 77)) + Frames(kMono, 417, 77), 77 * kMpeg1Frame},
      {"mp3 with a VBRI header", Frame(kStereo, 417, 36, vbri) + Frames(kStereo, 417, 300),
       500 * kMpeg1Frame},
      {"mpeg 2 layer III, 64 kbit/s, 22.05 kHz", Frames("\xff\xf3\x80\x00", 208, 10),
       10 * 576.0 / 22050},
      {"mpeg 2.5 layer III, 8 kbit/s, 8 kHz", Frames("\xff\xe3\x18\x00", 72, 5), 5 * 576.0 / 8000},
      {"mpeg 1 layer II", Frames("\xff\xfd\x80\x00", 417, 4), 4 * kMpeg1Frame},
      {"an id3v1 tag at the end", Frames(kStereo, 417, 5) + "TAG" + std::string(125, 'x'),
       5 * kMpeg1Frame},
      {"damage between frames", damaged, 7 * kMpeg1Frame},
      {"text", "hello, this is no recording\n", std::nullopt},
      {"an id3v2 tag and nothing else", Id3v2(20), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto seconds = core::RecordedSeconds(c.bytes);
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.what;
    if (seconds) {
      EXPECT_NEAR(*seconds, *c.seconds, 1e-9) << c.what;
    }
  }
}

std::string BigField(std::uint32_t value) {
  std::string field;
  Big(field, value);
  return field;
}

std::string XingWithBytes(const char* tag, std::uint32_t frames, std::uint32_t bytes) {
  std::string xing = tag;
  Big(xing, 3);  // the frame count and the byte count are there
  Big(xing, frames);
  Big(xing, bytes);
  return xing;
}

// A header's length is taken only where the file bears it out; otherwise
// the frames or the data are what count. Each case also gives the length
// read from the file's head alone, as a look over a whole set reads it.
TEST(RecordingLengthTest, HeadersAreBelievedOnlyWhereTheFileAgrees) {
  const std::string info = Frame(kStereo, 417, 36, Xing("Info", 40)) + Frames(kStereo, 417, 40);
  const std::string tagged = Id3v2(200) + info;
  const std::string lame =
      Frame(kStereo, 417, 36, XingWithBytes("Xing", 40, 41 * 417)) + Frames(kStereo, 417, 40);
  const std::string wav = Wav(8000, 1, 16, 800);
  auto with = [](std::string bytes, std::size_t at, const std::string& field) {
    bytes.replace(at, field.size(), field);
    return bytes;
  };
  std::string rate;
  Little(rate, 1000, 4);
  std::string short_size;
  Little(short_size, 100, 4);
  std::string list = "LIST";
  Little(list, 4, 4);
  list += "abcd";
  std::string coded = wav;  // a coded format (MPEG in WAV): its own byte rate
  coded.replace(20, 2, std::string("\x55\0", 2));
  coded.replace(28, 4, rate);

  const struct {
    const char* what;
    std::string bytes;
    double seconds;
    double from_head;  // within 2 %
  } cases[] = {
      {"an Info header that agrees", info, 40 * kMpeg1Frame, 40 * kMpeg1Frame},
      {"an Info header counting far too many frames", with(info, 36 + 8, BigField(1000000)),
       40 * kMpeg1Frame, 40 * kMpeg1Frame},
      {"an Info header counting too few", with(info, 36 + 8, BigField(10)), 40 * kMpeg1Frame,
       40 * kMpeg1Frame},
      {"a Xing header counting a quarter of the frames",
       with(with(info, 36, "Xing"), 36 + 8, BigField(10)), 40 * kMpeg1Frame, 40 * kMpeg1Frame},
      {"a Xing header whose byte count agrees", lame, 40 * kMpeg1Frame, 40 * kMpeg1Frame},
      {"a Xing header whose byte count does not", with(lame, 36 + 12, BigField(65536)),
       40 * kMpeg1Frame, 40 * kMpeg1Frame},
      {"two files joined with cat, each with its tag and header", tagged + tagged, 80 * kMpeg1Frame,
       81 * kMpeg1Frame},
      {"three joined without tags", info + info + info, 120 * kMpeg1Frame, 122 * kMpeg1Frame},
      {"a Xing file joined with cat", lame + lame, 80 * kMpeg1Frame, 81 * kMpeg1Frame},
      {"wav with a data size of 0", with(wav, 40, std::string(4, '\0')), 0.1, 0.1},
      {"wav with a wrong byte rate", with(wav, 28, rate), 0.1, 0.1},
      {"wav with a data size written short", with(wav, 40, short_size), 0.1, 0.1},
      {"wav whose data is followed by a chunk", with(wav, 40, short_size).substr(0, 144) + list,
       100.0 / 16000, 100.0 / 16000},
      {"wav followed by an id3 tag as it is", wav + Id3v2(500), 0.1, 0.1},
      {"wav followed by padding", wav + std::string(512, '\0'), 0.1, 0.1},
      {"wav cut in its data", wav.substr(0, 44 + 800), 0.05, 0.05},
      {"wav of a coded format", coded, 1600.0 / 1000, 1600.0 / 1000},
  };
  for (const auto& c : cases) {
    const auto seconds = core::RecordedSeconds(c.bytes);
    ASSERT_TRUE(seconds.has_value()) << c.what;
    EXPECT_NEAR(*seconds, c.seconds, 1e-9) << c.what;
    const auto from_head = core::EstimatedSeconds(c.bytes);
    ASSERT_TRUE(from_head.has_value()) << c.what;
    EXPECT_NEAR(*from_head, c.from_head, c.from_head * 0.02) << c.what;
  }
}

TEST(RecordingLengthTest, ReadsFilesThroughItsBlocksAndOnlyRegularOnes) {
  gchar* made = g_dir_make_tmp("recording-length-XXXXXX", nullptr);
  ASSERT_NE(made, nullptr);
  const std::string dir = made;
  g_free(made);
  // Longer than one block read, so the walk crosses from block to block.
  const std::string mp3 = Id3v2(1000) + Frames(kStereo, 417, 400);
  const std::string file = dir + "/2,255.mp3";
  ASSERT_TRUE(
      g_file_set_contents(file.c_str(), mp3.data(), static_cast<gssize>(mp3.size()), nullptr));
  const auto seconds = core::RecordedSecondsOfFile(file);
  ASSERT_TRUE(seconds.has_value());
  EXPECT_NEAR(*seconds, 400 * kMpeg1Frame, 1e-9);

  const std::string fifo = dir + "/fifo.mp3";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(core::RecordedSecondsOfFile(fifo).has_value());  // and does not block
  EXPECT_FALSE(core::RecordedSecondsOfFile(dir).has_value());
  EXPECT_FALSE(core::RecordedSecondsOfFile(dir + "/absent.mp3").has_value());
  g_remove(fifo.c_str());
  g_remove(file.c_str());
  g_rmdir(dir.c_str());
}

// Only bytes that parse as audio are a recording; anything else is told by
// what it is.
TEST(RecordingCheckTest, OnlyRealRecordingsCount) {
  using K = core::RecordingKind;
  std::string streamed = Wav(8000, 1, 16, 100);
  streamed.replace(40, 4, "\xff\xff\xff\xff", 4);
  std::string unsized = Wav(8000, 1, 16, 100);
  unsized.replace(40, 4, std::string(4, '\0'));
  const std::string wav = Wav(8000, 1, 16, 100);
  const std::string mp3 = Frames(kStereo, 417, 10);
  const struct {
    const char* name;
    std::string bytes;
    K kind;
  } cases[] = {
      {"wav", wav, K::kRecording},
      {"wav with a chunk before its data",
       Wav(8000, 2, 16, 10, std::string("LIST\x04\0\0\0abcd", 12)), K::kRecording},
      {"wav with bytes after its data", wav + "trailing", K::kRecording},
      {"wav written as a stream", streamed, K::kRecording},
      {"wav with a data size of 0", unsized, K::kRecording},
      {"wav cut in its data", Wav(8000, 1, 16, 100, "", 4000), K::kCut},
      {"wav cut in its header", wav.substr(0, 30), K::kCut},
      {"riff that is no wave", std::string("RIFF\x04\0\0\0AVI LIST", 16), K::kOther},
      {"mp3", mp3, K::kRecording},
      {"mp3 after a tag", Id3v2(300) + mp3, K::kRecording},
      {"mp3 of two frames", Frames(kStereo, 417, 2), K::kRecording},
      {"mp3 of two frames and a few bytes", Frames(kStereo, 417, 2) + "xyz", K::kRecording},
      {"mp3 of two frames and a tag", Frames(kStereo, 417, 2) + "TAG" + std::string(125, ' '),
       K::kRecording},
      {"mpeg 2.5 layer III", Frames("\xff\xe3\x18\x00", 72, 4), K::kRecording},
      {"mpeg 1 layer II", Frames("\xff\xfd\x80\x00", 417, 4), K::kRecording},
      {"mpeg 1 layer I", Frames("\xff\xff\x90\x00", 416, 4), K::kOther},
      {"mp3 cut in its second frame", Frames(kStereo, 417, 2).substr(0, 600), K::kCut},
      {"a tag alone", Id3v2(300), K::kCut},
      {"a tag longer than the file", Id3v2(300).substr(0, 100), K::kCut},
      {"three bytes of a tag", "ID3", K::kCut},
      {"an html page", "<!DOCTYPE html>\n<html><body>404 Not Found</body></html>\n", K::kHtml},
      {"an html page after spaces and a byte order mark", "\xEF\xBB\xBF \r\n<html>", K::kHtml},
      {"text", "Not Found\n", K::kText},
      {"nothing", "", K::kEmpty},
      {"zeros", std::string(4096, '\0'), K::kOther},
      {"a picture", "\xff\xd8\xff\xe0\0\x10JFIF" + std::string(2000, 'x'), K::kOther},
      {"frames with something else after", Frames(kStereo, 417, 2) + std::string(2000, 'x'),
       K::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::CheckRecording(c.bytes), c.kind) << c.name;
  }
  EXPECT_EQ(core::RecordingKindName(K::kHtml), "HTML");
  EXPECT_EQ(core::RecordingKindName(K::kCut), "terpotong");
}

}  // namespace
