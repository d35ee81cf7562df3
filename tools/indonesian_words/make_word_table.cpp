// Writes the table of Indonesian words that the translation search reads:
// for each word of the translation that Debian's Indonesian dictionary
// (hunspell-id) can build from one of its roots and affix rules, the
// query words it may be found by. Run at build time; the program reads the
// table compiled in and never the dictionary itself.
//
//   make_word_table id_ID.aff id_ID.dic indonesian.txt output.cpp
//
// A word is found by its root and by the root with any of the affixes the
// word was built with that stand next to it ("menolongnya": tolong,
// tolongnya, menolong, menolongnya), never by a piece of it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct Affix {
  std::string strip;      // letters the root gives up at that end
  std::string add;        // letters added
  std::string flags;      // continuation flags, two letters each
  std::string condition;  // what the root must look like at that end
};

struct AffixClass {
  bool prefix = false;
  bool cross_product = false;
  std::vector<Affix> entries;
};

struct Dictionary {
  std::map<std::string, AffixClass> classes;
  std::string circumfix;
  std::string need_affix;
  std::vector<std::pair<std::string, std::string>> roots;  // word, flags
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (in >> field) {
    if (field[0] == '#') break;
    fields.push_back(field);
  }
  return fields;
}

bool HasFlag(const std::string& flags, const std::string& flag) {
  for (std::size_t i = 0; i + 1 < flags.size(); i += 2) {
    if (flags.compare(i, 2, flag) == 0) return true;
  }
  return false;
}

// One step of a hunspell condition ("[^lr]", "[aeiou]", "p", ".") per
// letter, read from the affix's side of the root.
std::vector<std::string> ConditionSteps(const std::string& condition) {
  std::vector<std::string> steps;
  for (std::size_t i = 0; i < condition.size();) {
    if (condition[i] == '[') {
      const std::size_t close = condition.find(']', i);
      steps.push_back(condition.substr(i, close - i + 1));
      i = close + 1;
    } else {
      steps.push_back(condition.substr(i, 1));
      ++i;
    }
  }
  return steps;
}

bool StepAllows(const std::string& step, char c) {
  if (step == ".") return true;
  if (step.size() == 1) return step[0] == c;
  const bool negated = step[1] == '^';
  const std::string set = step.substr(negated ? 2 : 1, step.size() - (negated ? 3 : 2));
  const bool in = set.find(c) != std::string::npos && c != '^';
  return negated ? !in : in;
}

bool PrefixFits(const Affix& affix, const std::string& root) {
  const std::vector<std::string> steps = ConditionSteps(affix.condition);
  if (root.size() < steps.size() || root.size() < affix.strip.size()) return false;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!StepAllows(steps[i], root[i])) return false;
  }
  return root.compare(0, affix.strip.size(), affix.strip) == 0;
}

bool SuffixFits(const Affix& affix, const std::string& root) {
  const std::vector<std::string> steps = ConditionSteps(affix.condition);
  if (root.size() < steps.size() || root.size() < affix.strip.size()) return false;
  const std::size_t start = root.size() - steps.size();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!StepAllows(steps[i], root[start + i])) return false;
  }
  return root.compare(root.size() - affix.strip.size(), affix.strip.size(), affix.strip) == 0;
}

Dictionary Read(const char* aff_path, const char* dic_path) {
  Dictionary dictionary;
  std::ifstream aff(aff_path);
  if (!aff) throw std::runtime_error(std::string("cannot read ") + aff_path);
  std::string line;
  while (std::getline(aff, line)) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.empty()) continue;
    if (fields[0] == "CIRCUMFIX" && fields.size() > 1) dictionary.circumfix = fields[1];
    if (fields[0] == "NEEDAFFIX" && fields.size() > 1) dictionary.need_affix = fields[1];
    if ((fields[0] != "PFX" && fields[0] != "SFX") || fields.size() < 4) continue;
    AffixClass& affix_class = dictionary.classes[fields[1]];
    affix_class.prefix = fields[0] == "PFX";
    if (fields[2] == "Y" || fields[2] == "N") {  // the class's heading
      affix_class.cross_product = fields[2] == "Y";
      continue;
    }
    Affix affix;
    affix.strip = fields[2] == "0" ? "" : fields[2];
    const std::size_t slash = fields[3].find('/');
    affix.add = fields[3].substr(0, slash);
    if (affix.add == "0") affix.add.clear();
    if (slash != std::string::npos) affix.flags = fields[3].substr(slash + 1);
    affix.condition = fields.size() > 4 ? fields[4] : ".";
    affix_class.entries.push_back(affix);
  }
  std::ifstream dic(dic_path);
  if (!dic) throw std::runtime_error(std::string("cannot read ") + dic_path);
  std::getline(dic, line);  // the number of roots
  while (std::getline(dic, line)) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.empty()) continue;
    const std::size_t slash = fields[0].find('/');
    dictionary.roots.emplace_back(fields[0].substr(0, slash),
                                  slash == std::string::npos ? "" : fields[0].substr(slash + 1));
  }
  return dictionary;
}

// As the search folds a word: lower case, apostrophes and hyphens dropped.
std::string Fold(const std::string& word) {
  std::string folded;
  for (char c : word) {
    if (c == '\'' || c == '-' || c == '`') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
  }
  return folded;
}

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// The words of the translation as the search splits them, folded, and the
// pieces of each word written with hyphens ("orang-orang").
std::unordered_set<std::string> TranslationWords(const char* path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  std::unordered_set<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    std::size_t i = 0;
    while (i < line.size()) {
      if (!IsWordByte(static_cast<unsigned char>(line[i]))) {
        ++i;
        continue;
      }
      std::string word, piece;
      while (i < line.size()) {
        const char c = line[i];
        if (IsWordByte(static_cast<unsigned char>(c))) {
          word += c;
          piece += c;
          ++i;
        } else if ((c == '\'' || c == '-' || c == '`') && i + 1 < line.size() &&
                   IsWordByte(static_cast<unsigned char>(line[i + 1]))) {
          if (c == '-') {
            words.insert(Fold(piece));
            piece.clear();
          }
          ++i;
        } else {
          break;
        }
      }
      if (piece.size() != word.size()) words.insert(Fold(piece));
      words.insert(Fold(word));
    }
  }
  return words;
}

// A word as the dictionary builds it: the prefix's letters, the root (less
// what the prefix takes from its start), the suffixes' letters.
struct Built {
  std::string prefix;
  std::string prefix_strip;
  std::string root;
  std::string suffixes;
  std::vector<std::size_t> suffix_ends;  // where each suffix added ends
};

class TableWriter {
 public:
  TableWriter(const Dictionary& dictionary, std::unordered_set<std::string> words)
      : dictionary_(dictionary), words_(std::move(words)) {
    for (const auto& [flag, affix_class] : dictionary.classes) {
      for (const Affix& affix : affix_class.entries) {
        (affix_class.prefix ? prefix_adds_ : suffix_adds_).insert(Fold(affix.add));
      }
    }
  }

  void AddRoot(const std::string& root, const std::string& flags) {
    Built plain;
    plain.root = root;
    if (!HasFlag(flags, dictionary_.need_affix)) Offer(plain);
    for (const auto& [flag, affix_class] : dictionary_.classes) {
      if (!HasFlag(flags, flag)) continue;
      for (const Affix& affix : affix_class.entries) {
        if (affix_class.prefix) {
          if (Circumfix(affix) || !PrefixFits(affix, root)) continue;
          Built built = plain;
          built.prefix = affix.add;
          built.prefix_strip = affix.strip;
          Offer(built);
        } else if (SuffixFits(affix, root)) {
          AddSuffixed(root, flags, affix_class, affix);
        }
      }
    }
  }

  void Write(std::ostream& out) const {
    out << "// Generated by tools/indonesian_words/make_word_table.cpp from Debian's\n"
           "// hunspell-id dictionary (LGPL-3) and the delivered translation. Do\n"
           "// not edit.\n"
           "#include <cstddef>\n\n"
           "namespace core {\n\n"
           "extern const char kIndonesianWordTable[];\n"
           "extern const std::size_t kIndonesianWordTableSize;\n\n"
           "const char kIndonesianWordTable[] =\n";
    std::size_t size = 0;
    for (const auto& [word, stems] : table_) {
      std::string line = word;
      for (const std::string& stem : stems) {
        if (stem != word) line += ' ' + stem;  // a word is always found by itself
      }
      line += '\n';
      size += line.size();
      out << "    \"" << line.substr(0, line.size() - 1) << "\\n\"\n";
    }
    out << "    \"\";\n"
           "const std::size_t kIndonesianWordTableSize = "
        << size << ";\n\n}  // namespace core\n";
  }

  std::size_t size() const { return table_.size(); }

 private:
  bool Circumfix(const Affix& affix) const {
    return !dictionary_.circumfix.empty() && HasFlag(affix.flags, dictionary_.circumfix);
  }

  void AddSuffixed(const std::string& root, const std::string& flags,
                   const AffixClass& suffix_class, const Affix& suffix) {
    Built built;
    built.root = root.substr(0, root.size() - suffix.strip.size());
    built.suffixes = suffix.add;
    built.suffix_ends = {suffix.add.size()};
    built.prefix_strip.clear();
    const std::string stem = built.root + built.suffixes;
    const bool circumfix = Circumfix(suffix);
    if (!circumfix) Offer(built, root);
    // A second suffix the first allows ("-an" then "-nya").
    std::vector<Built> stacked = {built};
    for (const auto& [flag, second_class] : dictionary_.classes) {
      if (second_class.prefix || !HasFlag(suffix.flags, flag)) continue;
      for (const Affix& second : second_class.entries) {
        if (!SuffixFits(second, stem) || !second.strip.empty()) continue;
        Built more = built;
        more.suffixes += second.add;
        more.suffix_ends.push_back(more.suffixes.size());
        if (!circumfix) Offer(more, root);
        stacked.push_back(more);
      }
    }
    // A prefix with it: one the root allows beside a suffix of its own, or
    // one the suffix asks for (the two halves of ke-...-an).
    for (const auto& [flag, prefix_class] : dictionary_.classes) {
      if (!prefix_class.prefix) continue;
      const bool by_root =
          HasFlag(flags, flag) && prefix_class.cross_product && suffix_class.cross_product;
      if (!by_root && !HasFlag(suffix.flags, flag)) continue;
      for (const Affix& prefix : prefix_class.entries) {
        if (Circumfix(prefix) != circumfix || !PrefixFits(prefix, root)) continue;
        for (Built with : stacked) {
          with.prefix = prefix.add;
          with.prefix_strip = prefix.strip;
          Offer(with, root);
        }
      }
    }
  }

  // Records a built word that the translation holds, with its stems.
  void Offer(const Built& built, const std::string& whole_root = "") {
    const std::string root = whole_root.empty() ? built.root : whole_root;
    const std::string body = built.root.substr(built.prefix_strip.size());
    const std::string word = Fold(built.prefix + body + built.suffixes);
    if (!words_.count(word)) return;
    std::vector<std::size_t> ends = {0};
    for (std::size_t end = 1; end <= built.suffixes.size(); ++end) {
      // Inside one suffix as written ("annya"), where a shorter suffix ends.
      if (suffix_adds_.count(Fold(built.suffixes.substr(0, end))) ||
          std::find(built.suffix_ends.begin(), built.suffix_ends.end(), end) !=
              built.suffix_ends.end()) {
        ends.push_back(end);
      }
    }
    std::set<std::string>& stems = table_[word];
    for (std::size_t end : ends) {
      const std::string suffixes = built.suffixes.substr(0, end);
      stems.insert(Fold(end == 0 ? root : built.root + suffixes));
      // The prefix whole, or from where a shorter prefix begins inside it.
      for (std::size_t start = 0; start < built.prefix.size(); ++start) {
        if (start == 0 || prefix_adds_.count(Fold(built.prefix.substr(start)))) {
          stems.insert(Fold(built.prefix.substr(start) + body + suffixes));
        }
      }
    }
  }

  const Dictionary& dictionary_;
  std::unordered_set<std::string> words_;
  std::set<std::string> prefix_adds_, suffix_adds_;
  std::map<std::string, std::set<std::string>> table_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make_word_table AFF DIC TRANSLATION OUTPUT.cpp\n";
    return 2;
  }
  try {
    const Dictionary dictionary = Read(argv[1], argv[2]);
    TableWriter writer(dictionary, TranslationWords(argv[3]));
    for (const auto& [root, flags] : dictionary.roots) {
      // Words in the ISO 8859-1 letters beyond ASCII are not in the
      // translation's spelling; leave them out rather than misread them.
      if (std::any_of(root.begin(), root.end(), [](char c) { return c & 0x80; })) continue;
      writer.AddRoot(root, flags);
    }
    const std::string temporary = std::string(argv[4]) + ".part";
    {
      std::ofstream out(temporary);
      writer.Write(out);
      if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), argv[4]) != 0) {
      throw std::runtime_error(std::string("cannot write ") + argv[4]);
    }
  } catch (const std::exception& e) {
    std::cerr << "make_word_table: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
