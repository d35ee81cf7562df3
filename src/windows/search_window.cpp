#include "windows/search_window.h"

#include <optional>
#include <stdexcept>

#include "core/base/text.h"
#include "core/product/product.h"
#include "core/scripture/citation.h"
#include "core/search/marking.h"
#include "design/layout.h"
#include "toolkit/dialogs.h"
#include "toolkit/spoken.h"
#include "windows/pictures.h"
#include "windows/verse_panes.h"
#include "windows/web_link.h"

namespace {

using toolkit::CellAlignment;
using Part = core::SearchPart;

constexpr std::string_view kMemoryWarning = "Memori Komputer anda ada indikasi bermasalah.";
// A character inside the translation line's "(surah/verse)" prefix, which
// is never marked: its attributes are the pane's own, and the marks take
// their font from there.
constexpr long kUnmarkedPrefixPosition = 3;

// The number in a result grid's cell; a cell holding anything but a plain
// decimal number is a broken row and raises the conversion error, quoting
// the cell.
int ReadGridNumber(const std::string& cell) {
  const bool plain = !cell.empty() && cell.find(' ') == std::string::npos;
  const auto value = plain ? core::ParseWholeNumber(cell) : std::nullopt;
  if (!value) throw std::runtime_error("\"" + cell + "\" is an invalid integer");
  return *value;
}

}  // namespace

SearchWindow::SearchWindow(core::Session& session, Callbacks callbacks)
    : Form(FormDesignOf(core::kSearchFrame)),
      query(*this, Placed(Part::kQuery)),
      results(*this, Placed(Part::kResults),
              {{"", 0},
               {"Surat", 200},
               {"Surat", 0, CellAlignment::kLeft, /*numeric=*/true},
               {"Ayat", 64, CellAlignment::kLeft, /*numeric=*/true}}),
      ordered_option(*this, Placed(Part::kOrderedOption), nullptr),
      unordered_option(*this, Placed(Part::kUnorderedOption), &ordered_option),
      translation_pane(*this, Placed(Part::kTranslationPane)),
      latin_search_button(*this, Placed(Part::kLatinSearchButton)),
      next_button(*this, Placed(Part::kNextButton)),
      previous_button(*this, Placed(Part::kPreviousButton)),
      larger_text_button(*this, Placed(Part::kLargerTextButton)),
      smaller_text_button(*this, Placed(Part::kSmallerTextButton)),
      arabic_pane(*this, Placed(Part::kArabicPane)),
      arabic_search_button(*this, Placed(Part::kArabicSearchButton)),
      play_button(*this, Placed(Part::kPlayButton), SharedPlayPicture()),
      link(*this, Placed(Part::kLink)),
      session_(session),
      callbacks_(std::move(callbacks)) {
  SetColor(toolkit::kSkyBlue);
  SetIcon(NewBookWithLensIcon());

  ApplyDesignFonts<Part>([this](Part part) { return ControlOf(part); });
  ordered_option.SetChecked(true);
  SetUpVersePanes(translation_pane, arabic_pane);
  SetUpWebLink(link, [this] { return session_.link_address; });

  SetTabOrder({&query, &results, &unordered_option, &ordered_option, &translation_pane,
               &latin_search_button, &next_button, &previous_button, &larger_text_button,
               &smaller_text_button, &arabic_pane, &arabic_search_button, &play_button, &link});
  DescribeForScreenReaders<Part>([this](Part part) { return ControlOf(part); });
  toolkit::SetGroupName({&unordered_option, &ordered_option}, "Cara pencarian");

  OnShow = [this] { OnShown(); };
  OnClose = [this] { OnClosed(); };
  OnResize = [this] { OnResized(); };
  query.OnKeyPress = [this](char& key) { OnQueryKeyPress(key); };
  latin_search_button.OnClick = [this] { OnLatinSearchClicked(); };
  arabic_search_button.OnClick = [this] { OnArabicSearchClicked(); };
  results.OnClick = [this] { OnResultChosen(); };
  next_button.OnClick = [this] { OnNextClicked(); };
  previous_button.OnClick = [this] { OnPreviousClicked(); };
  larger_text_button.OnClick = [this] { OnLargerTextClicked(); };
  smaller_text_button.OnClick = [this] { OnSmallerTextClicked(); };
  play_button.OnClick = [this] { OnPlayClicked(); };
}

SearchWindow::~SearchWindow() = default;

PartControl SearchWindow::ControlOf(Part part) {
  switch (part) {
    case Part::kResults:
      return results;
    case Part::kQuery:
      return query;
    case Part::kOrderedOption:
      return ordered_option;
    case Part::kUnorderedOption:
      return unordered_option;
    case Part::kLatinSearchButton:
      return latin_search_button;
    case Part::kArabicSearchButton:
      return arabic_search_button;
    case Part::kNextButton:
      return next_button;
    case Part::kPreviousButton:
      return previous_button;
    case Part::kLargerTextButton:
      return larger_text_button;
    case Part::kSmallerTextButton:
      return smaller_text_button;
    case Part::kPlayButton:
      return play_button;
    case Part::kTranslationPane:
      return translation_pane;
    case Part::kArabicPane:
      return arabic_pane;
    case Part::kLink:
      return link;
    case Part::kCount:
      break;
  }
  return results;  // not reached: every part is listed above
}

void SearchWindow::OnShown() {
  link.SetCaption(core::AssembleLinkCaption(session_.chars));
  results.SetAlternateColor(toolkit::kAlternateRow);
  results.SetSortable(true);
  SetCaption(session_.title_text + std::string(core::kSearchCaptionSuffix));
  link.SetAccessibleDescription(session_.link_address);
}

void SearchWindow::OnClosed() { callbacks_.closed(); }

void SearchWindow::OnResized() {
  ApplyLayout(core::SearchWindowLayout(ClientWidth(), ClientHeight()),
              [this](Part part) { return ControlOf(part); });
}

void SearchWindow::OnQueryKeyPress(char& key) {
  if (key == '\r') latin_search_button.Click();
}

core::WordOrder SearchWindow::Order() const {
  return ordered_option.Checked() ? core::WordOrder::kPhrase : core::WordOrder::kAnyOrder;
}

void SearchWindow::Search(core::SearchScript script) {
  last_search_ = core::SearchOptions{query.Text(), Order(), script};
  // The list is empty while the search runs (and while its memory warning
  // is up). The grid sets the rows it takes away aside, and when the search
  // lists the same rows again, as a repeated search does, it shows those
  // untouched instead of building 6,350 rows anew (measured, the repeated
  // every-entry search's handler takes 0.23 of a bare tree view's fill with
  // this, 0.38 without). The memo lives in the grid because only the grid
  // knows when its rows stop being what it was given (a sort, a cell set).
  results.ReplaceRows({});

  const std::vector<core::FoundVerse> hits =
      core::RunSearch(session_.store, last_search_, core::CatalogueVerseCounts(),
                      [] { toolkit::ShowMessage(std::string(kMemoryWarning)); });
  // Each row's texts are made as the grid takes them, into the same strings.
  // The label names the surah as the table searched does (an Arabic search:
  // by its Arabic heading).
  const core::VerseTable& searched =
      script == core::SearchScript::kLatin ? session_.store.translation : session_.store.arabic;
  const std::string empty;
  std::string label, surah, verse;
  results.ReplaceRows(hits.size(), [&](std::size_t r, const std::string** cells) {
    const core::Verse hit = hits[r].verse;
    label = core::SearchRowLabel(searched.At(hit.surah, 0), hit);
    surah = core::Decimal(hit.surah);
    verse = core::Decimal(hit.verse);
    cells[0] = &empty;
    cells[1] = &label;
    cells[2] = &surah;
    cells[3] = &verse;
  });
  toolkit::Announce(results, core::FoundRowsAnnouncement(hits.size()));
}

void SearchWindow::OnLatinSearchClicked() { Search(core::SearchScript::kLatin); }

void SearchWindow::OnArabicSearchClicked() { Search(core::SearchScript::kArabic); }

void SearchWindow::OnResultChosen() {
  const int row = results.Row();
  const int surah = ReadGridNumber(results.Cell(2, row));
  const int verse = ReadGridNumber(results.Cell(3, row));
  session_.current_surah = surah;
  session_.current_verse = verse;

  ShowCurrentVerse();

  // Marks are placed on the stored bytes, not the text as shown.
  const std::string arabic(session_.store.arabic.At(surah, verse));
  const std::string line = core::TranslationLine(session_.store, {surah, verse});

  // What is marked is read at two moments. The script is the last search's:
  // the rows listed came from that text, so a Latin query is marked in the
  // translation and an Arabic one where it was found, in the Arabic text.
  // The query and the mode are read now, from the field and the options as
  // they stand at this click, which need not be what the search used: a
  // user who edits the query after searching sees the new text marked.
  const bool arabic_search = last_search_.script == core::SearchScript::kArabic;
  toolkit::RichMemo& pane = arabic_search ? arabic_pane : translation_pane;
  const std::string& shown = arabic_search ? arabic : line;
  const std::string marked = arabic_search ? query.Text() : core::LowerAscii(query.Text());
  toolkit::TextAttributes highlight =
      pane.GetTextAttributes(arabic_search ? 0 : kUnmarkedPrefixPosition);
  highlight.color = toolkit::kRed;
  // The Arabic pane recolours its marks in place, keeping its shapes.
  highlight.bold = !arabic_search;

  const std::vector<core::ByteRange> marks = ordered_option.Checked()
                                                 ? core::OrderedMarks(shown, marked)
                                                 : core::UnorderedMarks(shown, marked);
  // The pane counts in characters.
  for (const core::ByteRange& mark : marks) {
    const long start = core::CharacterOffset(shown, mark.begin);
    pane.SetTextAttributes(start, core::CharacterOffset(shown, mark.end) - start, highlight);
  }
}

void SearchWindow::OnNextClicked() {
  StepAndShow(session_, StepDirection::kNext, translation_pane, arabic_pane);
}

void SearchWindow::OnPreviousClicked() {
  StepAndShow(session_, StepDirection::kPrevious, translation_pane, arabic_pane);
}

void SearchWindow::ShowCurrentVerse() {
  ShowVerseInPanes(session_.store, {session_.current_surah, session_.current_verse},
                   translation_pane, arabic_pane);
}

void SearchWindow::OnLargerTextClicked() { EnlargePanes(translation_pane, arabic_pane); }

void SearchWindow::OnSmallerTextClicked() { ShrinkPanes(translation_pane, arabic_pane); }

void SearchWindow::OnPlayClicked() { callbacks_.play(); }
