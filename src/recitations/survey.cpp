#include "recitations/survey.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <algorithm>

#include "core/recitation/recitation_files.h"
#include "recitations/importer.h"

namespace recitations {

Survey SurveyFolder(const std::string& folder) {
  Survey survey;
  survey.present = core::PlayableVerses(folder);
  const std::string suara = core::AudioFolder(folder);
  GDir* dir = g_dir_open(suara.c_str(), 0, nullptr);
  if (dir == nullptr) return survey;
  survey.folder_found = true;
  while (const gchar* raw = g_dir_read_name(dir)) {
    const std::string name = raw;
    const std::string path = suara + "/" + name;
    auto add = [&](const char* reason) { survey.problems.push_back({name, reason}); };
    GStatBuf link_status, status;
    if (g_lstat(path.c_str(), &link_status) != 0) continue;
    const bool dangling = S_ISLNK(link_status.st_mode) && g_stat(path.c_str(), &status) != 0;
    const auto verse = core::ParseRecitationName(name);
    if (g_str_has_prefix(raw, std::string(kTemporaryPrefix).c_str())) {
      add("sisa impor yang terhenti");
    } else if (!verse) {
      add("nama yang tidak dicari pembaca");
    } else if (dangling) {
      add("tautan putus");
    } else if (g_stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      add("bukan berkas biasa");
    } else if (status.st_size == 0) {
      add("kosong");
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
