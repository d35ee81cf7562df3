#include "sets.h"

#include <archive.h>
#include <archive_entry.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/scripture/verses.h"
#include "recitations/source_listing.h"
#include "tiny_recording.h"

namespace sets {

namespace {

using test_files::Take;

std::string Padded(int n, int width) {
  std::string text = std::to_string(n);
  return std::string(width - std::min<int>(width, static_cast<int>(text.size())), '0') + text;
}

}  // namespace

std::string Recording(const std::string& mark) { return test_files::TinyRecording(mark); }

std::string Content(int surah, int verse) {
  return Recording(std::to_string(surah) + ":" + std::to_string(verse));
}

std::vector<Entry> FullSet(Layout layout, const std::string& top) {
  std::vector<Entry> entries;
  const std::string prefix = top.empty() ? "" : top + "/";
  int global = 0;
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 1; v <= core::VerseCount(s); ++v) {
      ++global;
      std::string name;
      switch (layout) {
        case Layout::kSurahVerse:
          name = Padded(s, 3) + Padded(v, 3);
          break;
        case Layout::kSurahFolder:
          name = Padded(s, 3) + "/" + Padded(v, 3);
          break;
        case Layout::kPlainFolder:
          name = std::to_string(s) + "/" + std::to_string(v);
          break;
        case Layout::kGlobalNumber:
          name = std::to_string(global);
          break;
      }
      Entry entry;
      entry.path = prefix + name + ".mp3";
      entry.content = Content(s, v);
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

void WriteArchive(const std::string& path, Format format, const std::vector<Entry>& entries) {
  // Names flagged as UTF-8 are written as they are only in a UTF-8 locale.
  std::optional<recitations::Utf8ArchiveNames> utf8_names;
  if (format == Format::kZipUtf8) utf8_names.emplace();
  archive* a = archive_write_new();
  switch (format) {
    case Format::kZip:
    case Format::kZipUtf8:
      archive_write_set_format_zip(a);
      if (format == Format::kZipUtf8) archive_write_set_options(a, "zip:hdrcharset=UTF-8");
      break;
    case Format::k7z:
      archive_write_set_format_7zip(a);
      break;
    default:
      archive_write_set_format_pax_restricted(a);
      if (format == Format::kTarGz) archive_write_add_filter_gzip(a);
      if (format == Format::kTarBz2) archive_write_add_filter_bzip2(a);
      if (format == Format::kTarXz) archive_write_add_filter_xz(a);
      break;
  }
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK) << archive_error_string(a);
  std::vector<char> zeros(1 << 20, 0);
  for (const Entry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_copy_pathname(entry, e.path.c_str());
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_mtime(entry, 1700000000, 0);
    std::int64_t size = 0;
    switch (e.type) {
      case Entry::kFile:
        archive_entry_set_filetype(entry, AE_IFREG);
        size = e.zeros > 0 ? e.zeros : static_cast<std::int64_t>(e.content.size());
        break;
      case Entry::kFolder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        archive_entry_set_perm(entry, 0755);
        break;
      case Entry::kSymlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_copy_symlink(entry, e.target.c_str());
        break;
      case Entry::kHardlink:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_copy_hardlink(entry, e.target.c_str());
        break;
      case Entry::kFifo:
        archive_entry_set_filetype(entry, AE_IFIFO);
        break;
      case Entry::kDevice:
        archive_entry_set_filetype(entry, AE_IFCHR);
        archive_entry_set_rdevmajor(entry, 1);
        archive_entry_set_rdevminor(entry, 3);
        break;
    }
    archive_entry_set_size(entry, size);
    EXPECT_GE(archive_write_header(a, entry), ARCHIVE_WARN) << e.path << archive_error_string(a);
    if (e.zeros > 0) {
      for (std::int64_t left = e.zeros; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, zeros.size()));
        archive_write_data(a, zeros.data(), n);
        left -= static_cast<std::int64_t>(n);
      }
    } else if (e.type == Entry::kFile && !e.content.empty()) {
      archive_write_data(a, e.content.data(), e.content.size());
    }
    archive_entry_free(entry);
  }
  EXPECT_EQ(archive_write_close(a), ARCHIVE_OK) << archive_error_string(a);
  archive_write_free(a);
}

void WriteFolder(const std::string& root, const std::vector<Entry>& entries) {
  ASSERT_EQ(g_mkdir_with_parents(root.c_str(), 0755), 0);
  for (const Entry& e : entries) {
    const std::string path = root + "/" + e.path;
    g_mkdir_with_parents(Take(g_path_get_dirname(path.c_str())).c_str(), 0755);
    switch (e.type) {
      case Entry::kFile:
        WriteFile(path,
                  e.zeros > 0 ? std::string(static_cast<std::size_t>(e.zeros), '\0') : e.content);
        break;
      case Entry::kFolder:
        g_mkdir_with_parents(path.c_str(), 0755);
        break;
      case Entry::kSymlink:
        ASSERT_EQ(symlink(e.target.c_str(), path.c_str()), 0) << path;
        break;
      case Entry::kHardlink:
        ASSERT_EQ(link((root + "/" + e.target).c_str(), path.c_str()), 0) << path;
        break;
      case Entry::kFifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
        break;
      case Entry::kDevice:
        break;
    }
  }
}

std::string Md5Line(const std::string& content, const std::string& name) {
  return Take(g_compute_checksum_for_string(G_CHECKSUM_MD5, content.data(),
                                            static_cast<gssize>(content.size()))) +
         "  " + name + "\n";
}

core::VerseLetters LettersOf(const std::string& data_dir) {
  core::VerseTable arabic;
  core::LoadVerses(data_dir + "/quran-text.txt", arabic);
  return core::CountVerseLetters(arabic);
}

std::vector<std::int64_t> RecordedSamples(const core::VerseLetters& letters,
                                          const std::vector<int>& verses, unsigned seed) {
  std::mt19937 random(seed);
  std::lognormal_distribution<double> noise(0, 0.2);
  std::vector<std::int64_t> samples;
  // About 20 samples a letter and a pause of 160: a fast reciter at a low
  // rate, so that the sets stay small.
  for (const int verse : verses) {
    samples.push_back(
        std::llround((letters[static_cast<std::size_t>(verse)] * noise(random) + 8) * 20));
  }
  return samples;
}

namespace {

// A 16-bit mono PCM WAV at 8 kHz of `samples` samples: a square wave of
// `period` samples at `level`.
std::string SquareWaveWav(std::uint32_t samples, std::uint32_t period, std::int16_t level) {
  std::string wav;
  wav.reserve(44 + 2 * std::size_t{samples});
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](std::uint16_t v) {
    wav += static_cast<char>(v & 0xff);
    wav += static_cast<char>(v >> 8);
  };
  constexpr std::uint32_t kRate = 8000;
  wav += "RIFF";
  u32(36 + samples * 2);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  wav += "data";
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    u16(static_cast<std::uint16_t>((i % period) < period / 2 ? level : -level));
  }
  return wav;
}

}  // namespace

std::string WavOfSamples(std::int64_t samples) {
  return SquareWaveWav(static_cast<std::uint32_t>(samples), 16, 800);
}

std::vector<int> SurahVerses(int surah, int count) {
  std::vector<int> verses;
  for (int v = 1; v <= count; ++v) verses.push_back(core::GlobalNumber({surah, v}));
  return verses;
}

std::string Numbered(int n, int width) { return Padded(n, width); }

std::string ShortWav() { return SquareWaveWav(800, 20, 3000); }

gchar** EnvironmentWith(const std::vector<std::string>& settings) {
  gchar** environment = g_get_environ();
  for (const std::string& setting : settings) {
    const std::size_t equals = setting.find('=');
    environment = g_environ_setenv(environment, setting.substr(0, equals).c_str(),
                                   setting.substr(equals + 1).c_str(), TRUE);
  }
  return environment;
}

Run RunProgram(const std::string& directory, const std::vector<std::string>& argv,
               const std::vector<std::string>& environment) {
  gchar** env = EnvironmentWith(environment);
  Run run = test_files::RunToEnd(directory, argv, env);
  g_strfreev(env);
  return run;
}

TempDir::TempDir() {
  path_ = Take(realpath(Take(g_dir_make_tmp("kelvanta-suara-XXXXXX", nullptr)).c_str(), nullptr));
}

TempDir::~TempDir() {
  if (!path_.empty()) RemoveTree(path_);
}

std::string ReadFile(const std::string& path) {
  gchar* text = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &text, &length, nullptr)) return "(unreadable)";
  std::string content(text, length);
  g_free(text);
  return content;
}

// Plain writes: g_file_set_contents would sync each of thousands of files.
void WriteFile(const std::string& path, const std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  ASSERT_TRUE(std::fclose(file) == 0 && written) << path;
}

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  if (GDir* dir = g_dir_open(folder.c_str(), 0, nullptr)) {
    while (const gchar* name = g_dir_read_name(dir)) names.emplace_back(name);
    g_dir_close(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sets
