#include "windows/search_window.h"

#include <glib-object.h>

#include <optional>
#include <stdexcept>

#include "core/layout.h"
#include "core/marking.h"
#include "core/product.h"
#include "core/text.h"
#include "toolkit/dialogs.h"
#include "toolkit/spoken.h"
#include "windows/pictures.h"
#include "windows/verse_panes.h"
#include "windows/web_link.h"

namespace {

using toolkit::CellAlignment;
using Part = core::SearchPart;

const toolkit::FormDesign kDesign{.name = "Form2",
                                  .client_width = 640,
                                  .client_height = 480,
                                  .left = 225,
                                  .top = 56,
                                  .maximized = true,
                                  .centred = true};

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
    : Form(kDesign),
      query(*this, WidgetName(Part::kQuery), "shabiin", DesignBounds(Part::kQuery)),
      results(*this, WidgetName(Part::kResults),
              {{"", 0},
               {"Surat", 200},
               {"Surat", 0, CellAlignment::kLeft, /*numeric=*/true},
               {"Ayat", 64, CellAlignment::kLeft, /*numeric=*/true}},
              DesignBounds(Part::kResults)),
      ordered_option(*this, WidgetName(Part::kOrderedOption), "Berurutan", nullptr,
                     DesignBounds(Part::kOrderedOption)),
      unordered_option(*this, WidgetName(Part::kUnorderedOption), "Tidak Berurutan",
                       &ordered_option, DesignBounds(Part::kUnorderedOption)),
      translation_pane(*this, WidgetName(Part::kTranslationPane),
                       DesignBounds(Part::kTranslationPane)),
      latin_search_button(*this, WidgetName(Part::kLatinSearchButton), "Cari Latin",
                          DesignBounds(Part::kLatinSearchButton)),
      next_button(*this, WidgetName(Part::kNextButton), "Berikutnya>",
                  DesignBounds(Part::kNextButton)),
      previous_button(*this, WidgetName(Part::kPreviousButton), "<Sebelumnya",
                      DesignBounds(Part::kPreviousButton)),
      larger_text_button(*this, WidgetName(Part::kLargerTextButton), "A",
                         DesignBounds(Part::kLargerTextButton)),
      smaller_text_button(*this, WidgetName(Part::kSmallerTextButton), "A",
                          DesignBounds(Part::kSmallerTextButton)),
      arabic_pane(*this, WidgetName(Part::kArabicPane), DesignBounds(Part::kArabicPane)),
      arabic_search_button(*this, WidgetName(Part::kArabicSearchButton), "Cari Arab",
                           DesignBounds(Part::kArabicSearchButton)),
      play_button(*this, WidgetName(Part::kPlayButton), SharedPlayPicture(),
                  DesignBounds(Part::kPlayButton)),
      link(*this, WidgetName(Part::kLink), "", core::DesignOf(Part::kLink).place.left,
           core::DesignOf(Part::kLink).place.top),
      session_(session),
      callbacks_(std::move(callbacks)) {
  SetColor(toolkit::kSkyBlue);
  GdkPixbuf* icon = NewBookWithLensIcon();
  SetIcon(icon);
  g_object_unref(icon);

  ApplyDesignFonts<Part>([this](Part part) { return ControlOf(part); });
  ordered_option.SetChecked(true);
  SetUpVersePanes(translation_pane, arabic_pane);
  SetUpWebLink(link, [this] { return session_.link_address; });

  SetTabOrder({&query, &results, &unordered_option, &ordered_option, &translation_pane,
               &latin_search_button, &next_button, &previous_button, &larger_text_button,
               &smaller_text_button, &arabic_pane, &arabic_search_button, &play_button, &link});
  ApplyAccessibleNames<Part>([this](Part part) { return ControlOf(part); });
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
  arabic_pane.SetAlignment(toolkit::Alignment::kRight);
  arabic_pane.SetFontFamily(std::string(kArabicFamily));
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

core::SearchMode SearchWindow::Mode() const {
  return ordered_option.Checked() ? core::SearchMode::kOrdered : core::SearchMode::kUnordered;
}

void SearchWindow::Search(core::SearchScript script) {
  last_search_ = core::SearchOptions{query.Text(), Mode(), script};
  results.ReplaceRows({});

  const std::vector<core::SearchHit> hits =
      core::RunSearch(session_.store, last_search_, core::CatalogueVerseCounts(),
                      [] { toolkit::ShowMessage(std::string(kMemoryWarning)); });
  // Each row's texts are made as the grid takes them, into the same strings.
  const std::string empty;
  std::string surah, verse;
  results.ReplaceRows(hits.size(), [&](std::size_t r, const std::string** cells) {
    const core::SearchHit& hit = hits[r];
    surah = core::Decimal(hit.surah);
    verse = core::Decimal(hit.index);
    cells[0] = &empty;
    cells[1] = &hit.label;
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
  const std::string line = core::TranslationLine(session_.store, surah, verse);

  // A Latin query is marked in the translation, an Arabic one where it was
  // searched: in the Arabic text. The query is the field's text now, which
  // may differ from what was searched.
  const bool arabic_search = last_search_.script == core::SearchScript::kArabic;
  toolkit::RichMemo& pane = arabic_search ? arabic_pane : translation_pane;
  const std::string& shown = arabic_search ? arabic : line;
  const std::string marked = arabic_search ? query.Text() : core::LowerAscii(query.Text());
  toolkit::TextAttributes highlight =
      pane.GetTextAttributes(arabic_search ? 0 : kUnmarkedPrefixPosition);
  highlight.color = toolkit::kRed;
  // The Arabic pane recolours its marks in place, keeping its shapes.
  highlight.bold = !arabic_search;

  const std::vector<core::MarkRange> marks = ordered_option.Checked()
                                                 ? core::OrderedMarks(shown, marked)
                                                 : core::UnorderedMarks(shown, marked);
  for (const core::MarkRange& mark : marks)
    pane.SetTextAttributes(mark.start, mark.length, highlight);
}

void SearchWindow::OnNextClicked() {
  StepAndShow(session_, StepDirection::kNext, translation_pane, arabic_pane);
}

void SearchWindow::OnPreviousClicked() {
  StepAndShow(session_, StepDirection::kPrevious, translation_pane, arabic_pane);
}

void SearchWindow::ShowCurrentVerse() {
  ShowVerseInPanes(session_.store, session_.current_surah, session_.current_verse, translation_pane,
                   arabic_pane);
}

void SearchWindow::OnLargerTextClicked() { EnlargePanes(translation_pane, arabic_pane); }

void SearchWindow::OnSmallerTextClicked() { ShrinkPanes(translation_pane, arabic_pane); }

void SearchWindow::OnPlayClicked() { callbacks_.play(); }
