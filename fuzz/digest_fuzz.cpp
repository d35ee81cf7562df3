// The digest and the two check passes on any three files: the digest is
// MD5 of the bytes, and a pass fails exactly where its rule says.
#include <glib.h>

#include <string>
#include <vector>

#include "core/data/data_check.h"
#include "core/product/data_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t rules = input.Byte();
  core::DataFileChecks checks;
  std::vector<std::string> expected;
  std::vector<std::string> second;
  for (int i = 0; i < core::kDataFileCount; ++i) {
    const char* name = core::kDataFiles[i].name;
    const std::string content = input.Piece();
    checks.shown_names[i] = name;
    checks.open_names[i] = fuzz::ScratchFile(name, content);
    gchar* md5 = g_compute_checksum_for_data(
        G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(content.data()), content.size());
    const std::string digest = md5;
    g_free(md5);
    fuzz::Check(core::FileDigest(checks.open_names[i]) == digest, "digest is MD5 of the bytes");
    // Each pass's reference is either the file's digest or something else.
    const bool first_equal = rules & (1u << i);
    const bool second_equal = rules & (8u << i);
    checks.digests.first_pass[i] = first_equal ? digest : "d41d8cd98f00b204e9800998ecf8427E";
    checks.digests.second_pass[i] = second_equal ? digest : std::string(32, '0');
    if (first_equal) expected.push_back(core::CheckFailureMessage(name, 1));
    if (!second_equal) second.push_back(core::CheckFailureMessage(name, 2));
  }
  expected.insert(expected.end(), second.begin(), second.end());
  std::vector<std::string> messages;
  const int failures =
      core::RunDataFileChecks(checks, [&](const std::string& m) { messages.push_back(m); });
  fuzz::Check(messages == expected, "messages of the failed tests, in pass order");
  fuzz::Check(failures == static_cast<int>(expected.size()), "failure count");
  return 0;
}
