// Damaged and cut-short archives as `kelvanta-suara impor` meets them:
// nothing damaged goes in place and what came whole before a cut stays;
// the checked decoding of gzip, bzip2 and xz on its own; the files that
// wait on those checks; a solid 7z read past the entries after which
// libarchive 3.6.2 loses its place; a path an archive holds twice.
#include <bzlib.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <lzma.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "recitations/batch_commit.h"
#include "recitations/checked_stream.h"
#include "sets.h"

namespace {

using recitations::CheckedStream;
using recitations::Compression;
using sets::Entry;
using sets::Format;

const std::string kCommand = KELVANTA_SUARA;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// `size` bytes that no compressor shrinks, the same for the same seed.
std::string Noise(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// A WAV of 8 kHz mono 16-bit samples whose `data` chunk holds `pcm`.
std::string Wav(const std::string& pcm) {
  const auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff),
                       static_cast<char>(v >> 16 & 0xff), static_cast<char>(v >> 24 & 0xff)};
  };
  const auto le16 = [](std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff)};
  };
  const auto size = static_cast<std::uint32_t>(pcm.size());
  return "RIFF" + le32(36 + size) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(8000) +
         le32(16000) + le16(2) + le16(16) + "data" + le32(size) + pcm;
}

// Recordings 1:1 to 1:7 and 2:1 to 2:5 as WAVs of about `size` bytes each,
// each of its own bytes.
std::vector<Entry> Recordings(std::size_t size) {
  std::vector<Entry> entries;
  for (int s = 1; s <= 2; ++s) {
    for (int v = 1; v <= (s == 1 ? 7 : 5); ++v) {
      Entry entry;
      entry.path = "00" + std::to_string(s) + "00" + std::to_string(v) + ".wav";
      entry.content = Wav(Noise(static_cast<unsigned>(s * 1000 + v), size));
      entries.push_back(entry);
    }
  }
  return entries;
}

std::string SuaraName(const Entry& entry) {
  return std::to_string(entry.path[2] - '0') + "," + std::to_string(entry.path[5] - '0') + ".wav";
}

class ArchiveChecksTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(g_mkdir(work().c_str(), 0755), 0); }
  std::string work() const { return dir_ / "work"; }
  std::string suara() const { return dir_ / "work/suara"; }
  sets::Run Import(const std::string& source, std::vector<std::string> options = {}) {
    std::vector<std::string> argv = {kCommand, "impor", source, "--folder", work()};
    argv.insert(argv.end(), options.begin(), options.end());
    return sets::RunProgram(dir_.path(), argv);
  }
  // Every file in suara/ is one of `entries` with its bytes, and no
  // temporary is left; how many there are.
  int CheckInPlace(const std::vector<Entry>& entries) {
    std::map<std::string, std::string> expected;
    for (const Entry& entry : entries) expected[SuaraName(entry)] = entry.content;
    int count = 0;
    for (const std::string& name : sets::List(suara())) {
      const auto found = expected.find(name);
      if (found == expected.end()) {
        ADD_FAILURE() << "not a recording of the set: " << name;
        continue;
      }
      EXPECT_TRUE(sets::ReadFile(suara() + "/" + name) == found->second) << name << " damaged";
      ++count;
    }
    return count;
  }

  sets::TempDir dir_;
};

enum class Harm { kByteChanged, kLastByteChanged, kCut, kCutAtStart };

struct DamagedCase {
  const char* name;
  Format format;
  const char* file_name;
  Harm harm;
  double where;  // as a share of the archive's size
  int status;
  // How standard error starts after the command's name: with the archive's
  // name and this, or (zip, 7z) with the name of an entry and then holds
  // `entry_error`.
  const char* source_error;
  const char* entry_error;
  int fewest_kept, most_kept;
};
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedArchiveTest : public ArchiveChecksTest,
                           public testing::WithParamInterface<DamagedCase> {};

// Twelve recordings of 200 KB: 2.4 MB of tar, several bzip2 blocks.
TEST_P(DamagedArchiveTest, NothingDamagedGoesInPlace) {
  const DamagedCase& c = GetParam();
  const std::vector<Entry> entries = Recordings(200000);
  const std::string source = dir_ / c.file_name;
  sets::WriteArchive(source, c.format, entries);
  std::string bytes = sets::ReadFile(source);
  const auto at = static_cast<std::size_t>(static_cast<double>(bytes.size()) * c.where);
  switch (c.harm) {
    case Harm::kByteChanged:
      bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
      break;
    case Harm::kLastByteChanged:  // a gzip trailer's length: only its check tells
      bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
      break;
    case Harm::kCut:
      bytes.resize(at);
      break;
    case Harm::kCutAtStart:
      bytes.resize(100);
      break;
  }
  sets::WriteFile(source, bytes);

  const sets::Run run = Import(source);
  EXPECT_EQ(run.status, c.status) << run.err;
  if (c.entry_error == nullptr) {
    EXPECT_EQ(run.err.rfind(std::string("kelvanta-suara: ") + source + ": " + c.source_error, 0),
              0u)
        << run.err;
  } else {
    EXPECT_EQ(run.err.rfind("kelvanta-suara: 00", 0), 0u) << run.err;
    EXPECT_TRUE(Contains(run.err, c.entry_error)) << run.err;
  }
  const int kept = CheckInPlace(entries);
  EXPECT_GE(kept, c.fewest_kept) << run.out;
  EXPECT_LE(kept, c.most_kept) << run.out;
}

const DamagedCase kDamagedCases[] = {
    // A single gzip member: one byte wrong anywhere, and nothing is sound.
    {"GzipByteChanged", Format::kTarGz, "set.tar.gz", Harm::kByteChanged, 0.5, 2,
     "rusak: gzip tidak lolos pemeriksaan (", nullptr, 0, 0},
    {"GzipTrailerChanged", Format::kTarGz, "set.tar.gz", Harm::kLastByteChanged, 0, 2,
     "rusak: gzip tidak lolos pemeriksaan (incorrect length check)", nullptr, 0, 0},
    {"GzipCut", Format::kTarGz, "set.tar.gz", Harm::kCut, 0.6, 1,
     "rusak atau tidak terbaca (terpotong setelah ", nullptr, 5, 7},
    {"GzipCutAtStart", Format::kTarGz, "set.tar.gz", Harm::kCutAtStart, 0, 2,
     "rusak: gzip terpotong", nullptr, 0, 0},
    // bzip2 blocks of 900 KB: those before the damaged one are sound.
    {"Bzip2ByteChanged", Format::kTarBz2, "set.tar.bz2", Harm::kByteChanged, 0.6, 1,
     "rusak atau tidak terbaca (rusak setelah ", nullptr, 1, 7},
    {"Bzip2CutAtStart", Format::kTarBz2, "set.tar.bz2", Harm::kCutAtStart, 0, 2,
     "rusak: bzip2 terpotong", nullptr, 0, 0},
    {"Bzip2Cut", Format::kTarBz2, "set.tar.bz2", Harm::kCut, 0.6, 1,
     "rusak atau tidak terbaca (terpotong setelah ", nullptr, 1, 7},
    // One xz block in one stream.
    {"XzByteChanged", Format::kTarXz, "set.tar.xz", Harm::kByteChanged, 0.5, 2,
     "rusak: xz tidak lolos pemeriksaan (", nullptr, 0, 0},
    {"XzCut", Format::kTarXz, "set.tar.xz", Harm::kCut, 0.6, 1,
     "rusak atau tidak terbaca (terpotong setelah ", nullptr, 5, 7},
    // zip and 7z: each entry's CRC; the entry the byte fell in is named.
    {"ZipByteChanged", Format::kZip, "set.zip", Harm::kByteChanged, 0.5, 1, nullptr,
     "rusak atau tidak terbaca (ZIP bad CRC", 11, 11},
    {"SevenZipByteChanged", Format::k7z, "set.7z", Harm::kByteChanged, 0.5, 1, nullptr,
     "rusak atau tidak terbaca (", 0, 11},
};
INSTANTIATE_TEST_SUITE_P(, DamagedArchiveTest, testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SevenZipCase {
  const char* name;
  std::vector<Entry> entries;  // as the 7z holds them
  std::vector<std::string> in_place;
  const char* error;
  std::vector<std::string> imported;
};
void PrintTo(const SevenZipCase& c, std::ostream* out) { *out << c.name; }

class SevenZipTest : public ArchiveChecksTest, public testing::WithParamInterface<SevenZipCase> {};

// libarchive 3.6.2 fails on the entry after those passed over when they
// end on its 64 KiB buffer, in a 7z's first folder ("Truncated 7-Zip file
// body"); bsdtar fails so too.
TEST_P(SevenZipTest, EntriesPassedOverDoNotLoseThePlace) {
  const SevenZipCase& c = GetParam();
  const std::string source = dir_ / "set.7z";
  sets::WriteArchive(source, Format::k7z, c.entries);
  ASSERT_EQ(g_mkdir(suara().c_str(), 0755), 0);
  std::vector<Entry> expected;
  for (const Entry& entry : c.entries) {
    if (entry.path.size() == 10 && entry.path.compare(6, 4, ".wav") == 0) {
      expected.push_back(entry);
    }
  }
  for (const std::string& name : c.in_place) {
    for (const Entry& entry : expected) {
      if (SuaraName(entry) == name) sets::WriteFile(suara() + "/" + name, entry.content);
    }
  }
  const sets::Run run = Import(source);
  EXPECT_EQ(run.err, c.error);
  std::vector<std::string> in_place = c.in_place;
  in_place.insert(in_place.end(), c.imported.begin(), c.imported.end());
  std::sort(in_place.begin(), in_place.end());
  EXPECT_EQ(sets::List(suara()), in_place) << run.out;
  CheckInPlace(expected);
}

Entry File(const std::string& path, const std::string& content) {
  Entry entry;
  entry.path = path;
  entry.content = content;
  return entry;
}

const Entry kCover = File("cover.jpg", Noise(7, 64 * 1024));
const Entry k11 = File("001001.wav", Wav(Noise(11, 1000)));
const Entry k12 = File("001002.wav", Wav(Noise(12, 1000)));
// 64 KiB in all, header included.
const Entry k13 = File("001003.wav", Wav(Noise(13, 64 * 1024 - 44)));

const SevenZipCase kSevenZipCases[] = {
    {"CoverFirst", {kCover, k11, k12}, {}, "", {"1,1.wav", "1,2.wav"}},
    {"RecordingInPlaceFirst", {k13, k11, k12}, {"1,3.wav"}, "", {"1,1.wav", "1,2.wav"}},
    // The md5 list is read while listing: after the cover, it was read as
    // empty, and the wrong md5 went unseen.
    {"Md5ListAfterCover",
     {kCover,
      File("sums.md5",
           sets::Md5Line(k11.content, "001001.wav") + sets::Md5Line("other bytes", "001002.wav")),
      k11, k12},
     {},
     "kelvanta-suara: 001002.wav: md5 tidak cocok\n",
     {"1,1.wav"}},
};
INSTANTIATE_TEST_SUITE_P(, SevenZipTest, testing::ValuesIn(kSevenZipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tar updated with `tar -u` holds the newer copy after the first: the
// last copy is the one imported, as tar extracts it, in every format.
TEST_F(ArchiveChecksTest, TheLastCopyOfAPathWinsInEveryFormat) {
  const std::vector<Entry> entries = {File("001001.wav", Wav("stale copy")), k12,
                                      File("001001.wav", k11.content)};
  for (const auto& [format, name] :
       std::vector<std::pair<Format, std::string>>{{Format::kTar, "set.tar"},
                                                   {Format::kTarGz, "set.tar.gz"},
                                                   {Format::kTarBz2, "set.tar.bz2"},
                                                   {Format::kTarXz, "set.tar.xz"},
                                                   {Format::kZip, "set.zip"},
                                                   {Format::k7z, "set.7z"}}) {
    SCOPED_TRACE(name);
    sets::RemoveTree(suara());
    sets::WriteArchive(dir_ / name, format, entries);
    const sets::Run run = Import(dir_ / name);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(run.out, "Diimpor: 2\nSudah ada: 0\nDilewati: 0\nGagal: 0\n")) << run.out;
    EXPECT_EQ(CheckInPlace({k11, k12}), 2);
  }
}

// The checked decoding on its own.

std::string Gzip(const std::string& data) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, data.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// bzip2 in blocks of 100 KB.
std::string Bzip2(const std::string& data) {
  std::string out(data.size() + data.size() / 100 + 1024, '\0');
  unsigned size = static_cast<unsigned>(out.size());
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(data.data()),
                                     static_cast<unsigned>(data.size()), 1, 0, 0),
            BZ_OK);
  out.resize(size);
  return out;
}

std::string Xz(const std::string& data) {
  std::string out(lzma_stream_buffer_bound(data.size()), '\0');
  std::size_t size = 0;
  EXPECT_EQ(lzma_easy_buffer_encode(0, LZMA_CHECK_CRC64, nullptr,
                                    reinterpret_cast<const std::uint8_t*>(data.data()), data.size(),
                                    reinterpret_cast<std::uint8_t*>(out.data()), &size, out.size()),
            LZMA_OK);
  out.resize(size);
  return out;
}

// xz in blocks of 100 KB, each ended by a full flush.
std::string XzInBlocks(const std::string& data) {
  lzma_stream s = LZMA_STREAM_INIT;
  EXPECT_EQ(lzma_easy_encoder(&s, 0, LZMA_CHECK_CRC64), LZMA_OK);
  std::string out(lzma_stream_buffer_bound(data.size()) + 4096, '\0');
  s.next_out = reinterpret_cast<std::uint8_t*>(out.data());
  s.avail_out = out.size();
  for (std::size_t at = 0; at < data.size(); at += 100000) {
    s.next_in = reinterpret_cast<const std::uint8_t*>(data.data()) + at;
    s.avail_in = std::min<std::size_t>(100000, data.size() - at);
    const lzma_action action = at + 100000 < data.size() ? LZMA_FULL_FLUSH : LZMA_FINISH;
    while (lzma_code(&s, action) == LZMA_OK) {
    }
  }
  out.resize(s.total_out);
  lzma_end(&s);
  return out;
}

struct StreamCase {
  const char* name;
  Compression kind;
  std::string compressed;
  std::string data;  // what it holds, or held before it was harmed
  CheckedStream::State state;
  std::size_t fewest_checked, most_checked;
};
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

std::string Changed(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
  return bytes;
}

std::vector<StreamCase> StreamCases() {
  const std::string first = Noise(1, 300000), second = Noise(2, 200000);
  const std::string both = first + second;
  const std::string gzip2 = Gzip(first) + Gzip(second);
  const std::string bzip2 = Bzip2(both);
  const std::string xz2 = Xz(first) + std::string(8, '\0') + Xz(second);
  const std::string xz_blocks = XzInBlocks(both);
  using State = CheckedStream::State;
  return {
      {"GzipTwoMembers", Compression::kGzip, gzip2, both, State::kEnded, both.size(), both.size()},
      // The second member's CRC is wrong: the first member alone is sound.
      {"GzipSecondCrcWrong", Compression::kGzip, Changed(gzip2, gzip2.size() - 6), both,
       State::kDamaged, first.size(), first.size()},
      {"GzipCutInSecond", Compression::kGzip, gzip2.substr(0, gzip2.size() - 1000), both,
       State::kCut, first.size(), first.size()},
      {"Bzip2Sound", Compression::kBzip2, bzip2, both, State::kEnded, both.size(), both.size()},
      // Five blocks; the fourth damaged: the first three are sound.
      {"Bzip2FourthBlockDamaged", Compression::kBzip2, Changed(bzip2, bzip2.size() * 7 / 10), both,
       State::kDamaged, 100000, 400000},
      {"XzTwoStreamsPadded", Compression::kXz, xz2, both, State::kEnded, both.size(), both.size()},
      {"XzSecondStreamDamaged", Compression::kXz, Changed(xz2, xz2.size() - 100000), both,
       State::kDamaged, first.size(), first.size()},
      {"XzInBlocks", Compression::kXz, xz_blocks, both, State::kEnded, both.size(), both.size()},
      // Five blocks; the fourth damaged: the first three are sound.
      {"XzFourthBlockDamaged", Compression::kXz, Changed(xz_blocks, xz_blocks.size() * 7 / 10),
       both, State::kDamaged, 300000, 300000},
      {"XzCutInFourthBlock", Compression::kXz, xz_blocks.substr(0, xz_blocks.size() * 7 / 10), both,
       State::kCut, 300000, 300000},
  };
}

class CheckedStreamTest : public testing::TestWithParam<StreamCase> {};

// Whatever the harm, the bytes counted as checked are the ones compressed.
TEST_P(CheckedStreamTest, CountsAsCheckedOnlyWhatPassedItsCheck) {
  const StreamCase& c = GetParam();
  ASSERT_EQ(recitations::CompressionOf(reinterpret_cast<const unsigned char*>(c.compressed.data()),
                                       c.compressed.size()),
            c.kind);
  std::size_t offset = 0;
  CheckedStream stream(c.kind, [&](char* buffer, std::size_t size) -> long {
    // Small reads, so members and blocks end anywhere in them.
    const std::size_t n = std::min({size, c.compressed.size() - offset, std::size_t{4099}});
    std::memcpy(buffer, c.compressed.data() + offset, n);
    offset += n;
    return static_cast<long>(n);
  });
  std::string decoded;
  std::vector<char> buffer(8192);
  for (long n; (n = stream.Read(buffer.data(), buffer.size())) > 0;) {
    decoded.append(buffer.data(), static_cast<std::size_t>(n));
    ASSERT_LE(stream.checked(), stream.decoded());
    const auto checked = static_cast<std::size_t>(stream.checked());
    ASSERT_LE(checked, c.data.size());
    ASSERT_TRUE(decoded.compare(0, checked, c.data, 0, checked) == 0) << "at " << checked;
  }
  EXPECT_EQ(stream.state(), c.state) << stream.fault();
  EXPECT_GE(static_cast<std::size_t>(stream.checked()), c.fewest_checked);
  EXPECT_LE(static_cast<std::size_t>(stream.checked()), c.most_checked);
  EXPECT_EQ(stream.fault().empty(), c.state == CheckedStream::State::kEnded) << stream.fault();
}

INSTANTIATE_TEST_SUITE_P(, CheckedStreamTest, testing::ValuesIn(StreamCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Files from a compressed archive wait, synced, under their temporary
// names until the checks over their bytes pass.
TEST(BatchCommitTest, FilesWaitForTheChecksOverTheirBytes) {
  using recitations::BatchCommit;
  using recitations::CommittedFile;
  using Unchecked = BatchCommit::Unchecked;
  struct Case {
    const char* name;
    std::int64_t sound_up_to;  // before the end
    Unchecked unchecked;
    CommittedFile::Kind kind;  // how the file waiting on byte 100 fares; none: -1
    bool told;
  };
  const Case cases[] = {
      {"checked in time", 100, Unchecked::kDamaged, CommittedFile::kPlaced, true},
      {"damaged", 99, Unchecked::kDamaged, CommittedFile::kDamaged, true},
      {"cut", 99, Unchecked::kKeep, CommittedFile::kPlaced, true},
      {"stopped", 99, Unchecked::kDrop, CommittedFile::kPlaced, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sets::TempDir dir;
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    std::vector<CommittedFile> told;
    {
      BatchCommit commit(folder);
      for (const auto& [name, sound_after] :
           std::vector<std::pair<std::string, std::int64_t>>{{"a", 0}, {"b", 100}}) {
        sets::WriteFile(dir / (name + ".part"), name);
        recitations::PendingFile pending;
        pending.temporary = name + ".part";
        pending.final_name = name;
        pending.shown = name;
        pending.bytes = 1;
        pending.sound_after = sound_after;
        for (CommittedFile& f : commit.Add(std::move(pending))) told.push_back(std::move(f));
      }
      EXPECT_TRUE(commit.Waiting());
      for (CommittedFile& f : commit.SoundUpTo(c.sound_up_to)) told.push_back(std::move(f));
      for (CommittedFile& f : commit.Finish(c.unchecked)) told.push_back(std::move(f));
    }
    close(folder);
    std::map<std::string, CommittedFile::Kind> kinds;
    for (const CommittedFile& f : told) kinds[f.file.shown] = f.kind;
    EXPECT_EQ(kinds.count("a"), 1u);
    EXPECT_EQ(kinds["a"], CommittedFile::kPlaced);
    EXPECT_EQ(kinds.count("b"), c.told ? 1u : 0u);
    if (c.told) EXPECT_EQ(kinds["b"], c.kind);
    const bool b_in_place = c.told && c.kind == CommittedFile::kPlaced;
    const std::vector<std::string> in_place =
        b_in_place ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{"a"};
    EXPECT_EQ(sets::List(dir.path()), in_place);
  }
}

}  // namespace
