#include "recitations/survey.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "core/base/text.h"
#include "core/data/delivered_texts.h"
#include "core/recitation/length_fit.h"
#include "core/recitation/recitation_files.h"
#include "core/recitation/recording_length.h"
#include "core/recitation/verse_pace.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verses.h"
#include "recitations/importer.h"

namespace recitations {

namespace {

// Whether an import holds its lock on `suara` now. The kernel's list of
// locks tells without taking one, so that an import starting meanwhile is
// not turned away; where it cannot be read, a shared lock is tried.
bool ImportUnderWay(const std::string& suara) {
  GStatBuf status;
  if (g_stat(suara.c_str(), &status) != 0) return false;
  gchar* locks = nullptr;
  if (g_file_get_contents("/proc/locks", &locks, nullptr, nullptr)) {
    char device[64];
    g_snprintf(device, sizeof device, " %02x:%02x:%llu ", major(status.st_dev),
               minor(status.st_dev), static_cast<unsigned long long>(status.st_ino));
    bool held = false;
    for (const char* line = locks; line != nullptr && *line != '\0' && !held;) {
      const char* end = std::strchr(line, '\n');
      const std::string text(line, end != nullptr ? end : line + std::strlen(line));
      held = text.find(" FLOCK ") != std::string::npos && text.find(device) != std::string::npos;
      line = end != nullptr ? end + 1 : nullptr;
    }
    g_free(locks);
    return held;
  }
  const int fd = open(suara.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

// One decimal, or two below one.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value < 1 ? "%.2f" : "%.1f", value);
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '.', ',');
  return shown;
}

// The files the reader plays, with their lengths from their heads, judged
// against the set's own pace.
void JudgeLengths(const std::string& folder, const std::vector<core::VerseLength>& lengths,
                  const std::vector<std::string>& names, Survey& survey) {
  if (lengths.size() < core::kLeastFilesForFit) return;
  const auto texts = core::LoadDeliveredTexts(folder, nullptr);
  if (!texts) return;
  const core::PaceVerdict verdict =
      core::JudgePace(lengths, core::CountVerseLetters(texts->arabic));
  for (const core::SurahOutOfPace& surah : verdict.surahs) {
    std::string why;
    if (surah.fit && *surah.fit < core::kWeakSurahFit) {
      char fit[16];
      std::snprintf(fit, sizeof fit, "%.2f", *surah.fit);
      std::string shown = fit;
      std::replace(shown.begin(), shown.end(), '.', ',');
      why = "urutan panjangnya tidak mengikuti ayatnya, kecocokan " + shown;
    } else if (surah.pace > 1) {
      why = "sekitar " + Figure(surah.pace) + " kali lebih panjang dari tempo set ini";
    } else {
      why = "sekitar " + Figure(1 / surah.pace) + " kali lebih pendek dari tempo set ini";
    }
    survey.out_of_pace.push_back({"surat " + core::Decimal(surah.surah) + " (" +
                                      std::string(core::LatinName(surah.surah)) + ")",
                                  std::string(kOutOfPace) + " (" + why + ")"});
  }
  std::vector<SurveyProblem> files;
  for (std::size_t k = 0; k < verdict.files.size(); ++k) {
    const std::size_t i = verdict.files[k];
    files.push_back({names[i], "tidak sesuai panjang ayatnya (" + Figure(lengths[i].length) +
                                   " detik; menurut tempo set ini sekitar " +
                                   Figure(verdict.expected[k]) + " detik)"});
  }
  std::sort(files.begin(), files.end(),
            [](const SurveyProblem& a, const SurveyProblem& b) { return a.name < b.name; });
  survey.out_of_pace.insert(survey.out_of_pace.end(), files.begin(), files.end());
}

}  // namespace

core::VerseFlags RecordedVerses(const std::string& folder,
                                const std::unordered_set<std::string>& recordings) {
  core::VerseFlags recorded = core::PlayableVerses(folder);
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 1; v <= core::VerseCount(s); ++v) {
      const auto number = static_cast<std::size_t>(core::GlobalNumber({s, v}));
      if (!recorded[number]) continue;
      const auto played = core::FindRecitation({s, v}, folder);
      if (!played) continue;
      const char* slash = std::strrchr(played->c_str(), '/');
      if (recordings.count(slash != nullptr ? slash + 1 : *played) != 0) continue;
      // The reader would play it, and nothing would sound.
      recorded[number] = core::CheckRecordingFile(*played) == core::RecordingKind::kRecording;
    }
  }
  return recorded;
}

Survey SurveyFolder(const std::string& folder) {
  Survey survey;
  const std::string suara = core::AudioFolder(folder);
  std::unordered_set<std::string> recordings;
  GDir* dir = g_dir_open(suara.c_str(), 0, nullptr);
  if (dir == nullptr) {
    survey.present = core::PlayableVerses(folder);
    return survey;
  }
  survey.folder_found = true;
  const bool importing = ImportUnderWay(suara);
  std::vector<core::VerseLength> lengths;
  std::vector<std::string> played_names;
  int temporaries = 0;  // of the import under way
  while (const gchar* raw = g_dir_read_name(dir)) {
    const std::string name = raw;
    const std::string path = suara + "/" + name;
    auto add = [&](std::string reason) { survey.problems.push_back({name, std::move(reason)}); };
    GStatBuf link_status, status;
    if (g_lstat(path.c_str(), &link_status) != 0) continue;
    const bool dangling = S_ISLNK(link_status.st_mode) && g_stat(path.c_str(), &status) != 0;
    const auto verse = core::ParseRecitationName(name);
    if (g_str_has_prefix(raw, std::string(kTemporaryPrefix).c_str())) {
      // An import under way may have hundreds: they are told as one.
      if (importing) {
        ++temporaries;
      } else {
        add("sisa impor yang terhenti");
      }
    } else if (!verse) {
      add("nama yang tidak dicari pembaca");
    } else if (dangling) {
      add("tautan putus");
    } else if (g_stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      add("bukan berkas biasa");
    } else if (const core::RecordingInspection inspection = core::InspectRecordingFile(path);
               inspection.kind != core::RecordingKind::kRecording) {
      // Counted apart: the reader would play it, and nothing would sound.
      add(std::string(kNotRecitation) + ": " +
          std::string(core::RecordingKindName(inspection.kind)));
    } else {
      recordings.insert(name);
      if (const auto played = core::FindRecitation(*verse, folder);
          played && !g_str_has_suffix(played->c_str(), ("/" + name).c_str())) {
        add("tidak akan diputar: ada .wav untuk ayat yang sama");
      } else if (inspection.seconds) {
        lengths.push_back({core::GlobalNumber(*verse), *inspection.seconds});
        played_names.push_back(name);
      }
    }
  }
  g_dir_close(dir);
  if (temporaries > 0) {
    survey.problems.push_back({std::string(kTemporaryPrefix) + "*",
                               core::Decimal(temporaries) + " berkas sementara, sedang diimpor"});
  }
  survey.present = RecordedVerses(folder, recordings);
  JudgeLengths(folder, lengths, played_names, survey);
  std::sort(survey.problems.begin(), survey.problems.end(),
            [](const SurveyProblem& a, const SurveyProblem& b) { return a.name < b.name; });
  return survey;
}

}  // namespace recitations
