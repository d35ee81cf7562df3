// An import from any bytes as an archive: whatever libarchive makes of them,
// nothing is written but recitations under the reader's names inside
// suara/, and no temporary file is left behind.
#include <glib.h>
#include <glib/gstdio.h>

#include <string>

#include "core/recitation/recitation_files.h"
#include "fuzz_support.h"
#include "recitations/importer.h"

namespace {

std::string Scratch() {
  static const std::string folder = [] {
    gchar* made = g_dir_make_tmp("kelvanta-import-fuzz-XXXXXX", nullptr);
    if (made == nullptr) fuzz::Fail("no scratch folder");
    std::string path = made;
    g_free(made);
    return path;
  }();
  return folder;
}

// Names in a folder; each is removed when `clear` is set.
std::vector<std::string> Names(const std::string& folder, bool clear) {
  std::vector<std::string> names;
  if (GDir* dir = g_dir_open(folder.c_str(), 0, nullptr)) {
    while (const gchar* name = g_dir_read_name(dir)) names.emplace_back(name);
    g_dir_close(dir);
  }
  if (clear) {
    for (const std::string& name : names) g_remove((folder + "/" + name).c_str());
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string root = Scratch();
  const std::string work = root + "/work";
  const std::string suara = work + "/suara";
  g_mkdir(work.c_str(), 0700);
  const std::string source =
      fuzz::ScratchFile("source", std::string(reinterpret_cast<const char*>(data), size));

  recitations::ImportOptions options;
  options.source = source;
  options.folder = work;
  recitations::ImportListener quiet;
  recitations::Import(options, quiet);

  for (const std::string& name : Names(suara, true)) {
    fuzz::Check(core::ParseRecitationName(name).has_value(), "only the reader's names in suara/");
  }
  const std::vector<std::string> in_work = Names(work, false);
  fuzz::Check(in_work.empty() || (in_work.size() == 1 && in_work[0] == "suara"),
              "nothing beside suara/ in the working folder");
  const std::vector<std::string> in_root = Names(root, false);
  fuzz::Check(in_root.size() == 1 && in_root[0] == "work",
              "nothing written beside the working folder");
  return 0;
}
