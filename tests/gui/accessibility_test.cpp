// What a screen reader gets from the windows through ATK: a distinct
// Indonesian name and a fitting role for every component, the go-to fields
// labelled by their captions, and the language of the panes' text, which
// must leave what is drawn exactly as it was.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "toolkit/form.h"
#include "toolkit/rich_memo.h"
#include "windows/help_window.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

namespace {

enum class Which { kReader, kSearch, kHelp };

toolkit::Form& WindowOf(Program& program, Which which) {
  switch (which) {
    case Which::kReader:
      return program.reader_window();
    case Which::kSearch:
      return program.search_window();
    case Which::kHelp:
      return program.help_window();
  }
  return program.reader_window();
}

const char* NameOf(Which which) {
  return which == Which::kReader ? "reader" : which == Which::kSearch ? "search" : "help";
}

AtkObject* AccessibleOf(Program& program, Which which, const std::string& widget_name) {
  toolkit::Control* control = gui_test::FindByWidgetName(WindowOf(program, which), widget_name);
  return control != nullptr ? control->Accessible() : nullptr;
}

std::string AccessibleName(AtkObject* accessible) {
  const char* name = atk_object_get_name(accessible);
  return name != nullptr ? name : "";
}

using AccessibilityTest = gui_test::ProgramTest;

TEST_F(AccessibilityTest, ComponentsHaveTheirNamesAndRoles) {
  struct Case {
    Which window;
    const char* widget;
    const char* name;
    AtkRole role;
  };
  const Case cases[] = {
      {Which::kReader, "StringGrid1", "Daftar surat", ATK_ROLE_TABLE},
      {Which::kReader, "StringGrid2", "Daftar ayat", ATK_ROLE_TABLE},
      {Which::kReader, "Button1", "Pencarian", ATK_ROLE_PUSH_BUTTON},
      {Which::kReader, "Button4", "Perbesar huruf", ATK_ROLE_PUSH_BUTTON},
      {Which::kReader, "Button5", "Perkecil huruf", ATK_ROLE_PUSH_BUTTON},
      {Which::kReader, "Memo2", "Teks Arab", ATK_ROLE_TEXT},
      {Which::kReader, "Memo1", "Terjemahan", ATK_ROLE_TEXT},
      {Which::kReader, "Button3", "Sebelumnya", ATK_ROLE_PUSH_BUTTON},
      {Which::kReader, "Button2", "Berikutnya", ATK_ROLE_PUSH_BUTTON},
      {Which::kReader, "Edit1", "Nomor surat", ATK_ROLE_TEXT},
      {Which::kReader, "Edit2", "Nomor ayat", ATK_ROLE_TEXT},
      {Which::kReader, "Button6", "Tampilkan", ATK_ROLE_PUSH_BUTTON},
      {Which::kReader, "Button7", "Putar bacaan ayat", ATK_ROLE_PUSH_BUTTON},
      {Which::kReader, "Button8", "Rekam", ATK_ROLE_PUSH_BUTTON},
      {Which::kReader, "Button9", "Bantuan", ATK_ROLE_PUSH_BUTTON},
      {Which::kReader, "Label3", "Surat", ATK_ROLE_LABEL},
      {Which::kReader, "Label1", "Garis miring", ATK_ROLE_LABEL},
      {Which::kReader, "Label2", "Ayat", ATK_ROLE_LABEL},
      {Which::kReader, "Label29", "Tautan situs web", ATK_ROLE_LINK},
      {Which::kSearch, "Edit1", "Kata yang dicari", ATK_ROLE_TEXT},
      {Which::kSearch, "StringGrid1", "Hasil pencarian", ATK_ROLE_TABLE},
      {Which::kSearch, "RadioButton1", "Berurutan", ATK_ROLE_RADIO_BUTTON},
      {Which::kSearch, "RadioButton2", "Tidak Berurutan", ATK_ROLE_RADIO_BUTTON},
      {Which::kSearch, "Memo1", "Terjemahan", ATK_ROLE_TEXT},
      {Which::kSearch, "Memo2", "Teks Arab", ATK_ROLE_TEXT},
      {Which::kSearch, "Button1", "Cari Latin", ATK_ROLE_PUSH_BUTTON},
      {Which::kSearch, "Button6", "Cari Arab", ATK_ROLE_PUSH_BUTTON},
      {Which::kSearch, "Button2", "Berikutnya", ATK_ROLE_PUSH_BUTTON},
      {Which::kSearch, "Button3", "Sebelumnya", ATK_ROLE_PUSH_BUTTON},
      {Which::kSearch, "Button4", "Perbesar huruf", ATK_ROLE_PUSH_BUTTON},
      {Which::kSearch, "Button5", "Perkecil huruf", ATK_ROLE_PUSH_BUTTON},
      {Which::kSearch, "Button7", "Putar bacaan ayat", ATK_ROLE_PUSH_BUTTON},
      {Which::kSearch, "Label29", "Tautan situs web", ATK_ROLE_LINK},
      {Which::kHelp, "Memo1", "Petunjuk penggunaan", ATK_ROLE_TEXT},
      {Which::kHelp, "Label29", "Tautan situs web", ATK_ROLE_LINK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NameOf(c.window)) + " " + c.widget);
    AtkObject* accessible = AccessibleOf(program(), c.window, c.widget);
    ASSERT_NE(accessible, nullptr);
    // GTK's accessibility module must be loaded, or every object is a stub.
    ASSERT_FALSE(ATK_IS_NO_OP_OBJECT(accessible));
    EXPECT_EQ(AccessibleName(accessible), c.name);
    EXPECT_EQ(atk_object_get_role(accessible), c.role)
        << atk_role_get_name(atk_object_get_role(accessible));
  }
}

// Every component placed in a window, whether listed above or added later,
// has a name of its own there.
TEST_F(AccessibilityTest, EveryComponentIsNamedDistinctlyWithinItsWindow) {
  for (Which which : {Which::kReader, Which::kSearch, Which::kHelp}) {
    SCOPED_TRACE(NameOf(which));
    toolkit::Form& form = WindowOf(program(), which);
    GList* placed =
        gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(form.window()))));
    std::map<std::string, std::string> seen;  // accessible name -> widget name
    int count = 0;
    for (GList* item = placed; item != nullptr; item = item->next) {
      const std::string widget_name = gtk_widget_get_name(GTK_WIDGET(item->data));
      toolkit::Control* control = gui_test::FindByWidgetName(form, widget_name);
      ASSERT_NE(control, nullptr) << widget_name;
      const std::string name = AccessibleName(control->Accessible());
      EXPECT_FALSE(name.empty()) << widget_name;
      const auto [where, fresh] = seen.emplace(name, widget_name);
      EXPECT_TRUE(fresh) << widget_name << " and " << where->second << " are both \"" << name
                         << "\"";
      ++count;
    }
    g_list_free(placed);
    EXPECT_GE(count, 2);
  }
}

std::set<AtkObject*> RelationTargets(AtkObject* accessible, AtkRelationType type) {
  std::set<AtkObject*> targets;
  AtkRelationSet* relations = atk_object_ref_relation_set(accessible);
  AtkRelation* relation = atk_relation_set_get_relation_by_type(relations, type);
  if (relation != nullptr) {
    GPtrArray* array = atk_relation_get_target(relation);
    for (guint i = 0; i < array->len; ++i) targets.insert(ATK_OBJECT(g_ptr_array_index(array, i)));
  }
  g_object_unref(relations);
  return targets;
}

TEST_F(AccessibilityTest, GoToFieldsAreLabelledByTheirCaptions) {
  ReaderWindow& reader = program().reader_window();
  struct Case {
    toolkit::Control& field;
    toolkit::Control& caption;
    toolkit::Control& other_caption;
  };
  const Case cases[] = {
      {reader.go_to_surah, reader.surah_label, reader.verse_label},
      {reader.go_to_verse, reader.verse_label, reader.surah_label},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field.name());
    EXPECT_EQ(RelationTargets(c.field.Accessible(), ATK_RELATION_LABELLED_BY),
              std::set<AtkObject*>{c.caption.Accessible()});
    EXPECT_EQ(RelationTargets(c.caption.Accessible(), ATK_RELATION_LABEL_FOR),
              std::set<AtkObject*>{c.field.Accessible()});
    EXPECT_TRUE(RelationTargets(c.other_caption.Accessible(), ATK_RELATION_LABEL_FOR)
                    .count(c.field.Accessible()) == 0);
  }
}

// The language of every run of the pane's text, as ATK reports it; empty
// for a run without one.
std::vector<std::string> RunLanguages(toolkit::RichMemo& pane) {
  AtkText* text = ATK_TEXT(pane.Accessible());
  const gint count = atk_text_get_character_count(text);
  const char* key = atk_text_attribute_get_name(ATK_TEXT_ATTR_LANGUAGE);
  std::vector<std::string> languages;
  for (gint offset = 0; offset < count;) {
    gint start = 0, end = 0;
    AtkAttributeSet* attributes = atk_text_get_run_attributes(text, offset, &start, &end);
    std::string language;
    for (GSList* item = attributes; item != nullptr; item = item->next) {
      const auto* attribute = static_cast<AtkAttribute*>(item->data);
      if (g_strcmp0(attribute->name, key) == 0) language = attribute->value;
    }
    atk_attribute_set_free(attributes);
    languages.push_back(language);
    if (end <= offset) break;
    offset = end;
  }
  return languages;
}

void ExpectLanguage(toolkit::RichMemo& pane, const std::string& language) {
  SCOPED_TRACE(pane.name());
  ASSERT_GT(pane.CharCount(), 0);
  const std::vector<std::string> languages = RunLanguages(pane);
  ASSERT_FALSE(languages.empty());
  for (const std::string& run : languages) EXPECT_EQ(run, language);
}

TEST_F(AccessibilityTest, PanesTellTheLanguageOfAllTheirText) {
  ReaderWindow& reader = program().reader_window();
  for (const char* verse : {"255", "256"}) {  // the panes cleared and filled again
    reader.go_to_surah.SetText("2");
    reader.go_to_verse.SetText(verse);
    reader.show_button.Click();
    ExpectLanguage(reader.arabic_pane, "ar");
    ExpectLanguage(reader.translation_pane, "id");
  }

  reader.help_button.Click();
  gui_test::Pump();
  ExpectLanguage(program().help_window().help_text, "id");

  // A chosen result's marks split the runs; each keeps the language.
  SearchWindow& search =
      gui_test::OpenSearchAndSearch(program(), "ayat 25", core::WordOrder::kPhrase);
  gui_test::ClickGridRow(search.results.view(), 1);
  ASSERT_GT(RunLanguages(search.translation_pane).size(), 1u);
  ExpectLanguage(search.translation_pane, "id");
  ExpectLanguage(search.arabic_pane, "ar");
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

// The pixels of a pane's text area.
std::vector<guchar> Pixels(toolkit::RichMemo& pane, int* width, int* height) {
  const gui_test::Screenshot shot(gtk_text_view_get_window(pane.view(), GTK_TEXT_WINDOW_TEXT));
  *width = shot.width();
  *height = shot.height();
  std::vector<guchar> pixels;
  if (!shot.ok()) return pixels;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const gui_test::Screenshot::Rgb p = shot.At(x, y);
      pixels.insert(pixels.end(), {p.r, p.g, p.b});
    }
  }
  return pixels;
}

std::vector<std::string> DataLines(const std::string& file, std::initializer_list<int> lines) {
  gchar* content = nullptr;
  const std::string path = std::string(KELVANTA_DATA_DIR) + "/" + file;
  if (!g_file_get_contents(path.c_str(), &content, nullptr, nullptr)) return {};
  gchar** all = g_strsplit(content, "\n", -1);
  std::vector<std::string> picked;
  for (int line : lines) picked.emplace_back(all[line]);
  g_strfreev(all);
  g_free(content);
  return picked;
}

// Two panes, alike but for the language, side by side in a window of their
// own, on the delivered texts: the language must not change the font
// chosen, the shaping or the line breaks.
TEST(PaneLanguage, DrawsExactlyAsWithoutIt) {
  struct Case {
    std::string file;
    const char* language;
    const char* family;  // empty: the theme's
    int font_height;
    toolkit::Alignment alignment;
  };
  const Case cases[] = {
      {gui_test::kArabicFile, "ar", "Scheherazade", 27, toolkit::Alignment::kRight},
      {gui_test::kTranslationFile, "id", "", 16, toolkit::Alignment::kLeft},
  };
  toolkit::Form form({"LanguageProbe", 840, 480});
  toolkit::RichMemo plain(form, {"Plain", {0, 0, 416, 470}});
  toolkit::RichMemo tagged(form, {"Tagged", {420, 0, 416, 470}});
  form.Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The opening verse, 2/1, the longest verse 2/282, 2/255 and the last.
    const std::vector<std::string> lines = DataLines(c.file, {0, 7, 288, 261, 6235});
    ASSERT_EQ(lines.size(), 5u);
    tagged.SetLanguage(c.language);
    for (toolkit::RichMemo* pane : {&plain, &tagged}) {
      if (*c.family != '\0') pane->SetFontFamily(c.family);
      pane->SetFontHeight(c.font_height);
      pane->SetAlignment(c.alignment);
      pane->Clear();
      for (const std::string& line : lines) pane->AppendLine(line);
    }
    ExpectLanguage(tagged, c.language);
    int plain_width = 0, plain_height = 0, tagged_width = 0, tagged_height = 0;
    const std::vector<guchar> without = Pixels(plain, &plain_width, &plain_height);
    const std::vector<guchar> with = Pixels(tagged, &tagged_width, &tagged_height);
    ASSERT_FALSE(without.empty());
    EXPECT_EQ(plain_width, tagged_width);
    EXPECT_EQ(plain_height, tagged_height);
    EXPECT_TRUE(with == without) << "the language changed the drawing";
  }
}

}  // namespace
