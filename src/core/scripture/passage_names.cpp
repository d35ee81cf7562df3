#include "core/scripture/passage_names.h"

#include <map>
#include <string>

#include "core/scripture/facts/passage_names.h"
#include "core/scripture/surah_names.h"

namespace core {
namespace {

const std::map<std::string, VerseRange>& KnownPassages() {
  static const std::map<std::string, VerseRange> passages = [] {
    std::map<std::string, VerseRange> table;
    for (const facts::PassageName& passage : facts::kPassageNames) {
      const VerseRange range{{passage.first_surah, passage.first_verse},
                             {passage.last_surah, passage.last_verse}};
      std::string_view names = passage.names;
      while (!names.empty()) {
        const std::size_t comma = names.find(',');
        for (std::string& key : NameKeys(names.substr(0, comma))) {
          table.emplace(std::move(key), range);
        }
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
      }
    }
    return table;
  }();
  return passages;
}

}  // namespace

std::optional<VerseRange> PassageByName(std::string_view typed) {
  const auto& passages = KnownPassages();
  for (const std::string& key : NameKeys(typed)) {
    const auto found = passages.find(key);
    if (found != passages.end()) return found->second;
  }
  return std::nullopt;
}

}  // namespace core
