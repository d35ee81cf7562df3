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
#include <cstring>

#include "core/recitation/recitation_files.h"
#include "core/recitation/recording_length.h"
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

}  // namespace

Survey SurveyFolder(const std::string& folder) {
  Survey survey;
  survey.present = core::PlayableVerses(folder);
  const std::string suara = core::AudioFolder(folder);
  GDir* dir = g_dir_open(suara.c_str(), 0, nullptr);
  if (dir == nullptr) return survey;
  survey.folder_found = true;
  const bool importing = ImportUnderWay(suara);
  while (const gchar* raw = g_dir_read_name(dir)) {
    const std::string name = raw;
    const std::string path = suara + "/" + name;
    auto add = [&](const char* reason) { survey.problems.push_back({name, reason}); };
    GStatBuf link_status, status;
    if (g_lstat(path.c_str(), &link_status) != 0) continue;
    const bool dangling = S_ISLNK(link_status.st_mode) && g_stat(path.c_str(), &status) != 0;
    const auto verse = core::ParseRecitationName(name);
    if (g_str_has_prefix(raw, std::string(kTemporaryPrefix).c_str())) {
      add(importing ? "sedang diimpor" : "sisa impor yang terhenti");
    } else if (!verse) {
      add("nama yang tidak dicari pembaca");
    } else if (dangling) {
      add("tautan putus");
    } else if (g_stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      add("bukan berkas biasa");
    } else if (status.st_size == 0) {
      add("kosong");
    } else if (const core::RecordingKind kind = core::CheckRecordingFile(path);
               kind != core::RecordingKind::kRecording) {
      // Counted apart: the reader would play it, and nothing would sound.
      survey.problems.push_back(
          {name, std::string(kNotRecitation) + ": " + std::string(core::RecordingKindName(kind))});
      const auto played = core::FindRecitation(*verse, folder);
      if (played && g_str_has_suffix(played->c_str(), ("/" + name).c_str())) {
        survey.present[static_cast<std::size_t>(core::GlobalNumber(*verse))] = false;
      }
    } else if (const auto played = core::FindRecitation(*verse, folder);
               played && !g_str_has_suffix(played->c_str(), ("/" + name).c_str())) {
      add("tidak akan diputar: ada .wav untuk ayat yang sama");
    }
  }
  g_dir_close(dir);
  std::sort(survey.problems.begin(), survey.problems.end(),
            [](const SurveyProblem& a, const SurveyProblem& b) { return a.name < b.name; });
  return survey;
}

}  // namespace recitations
