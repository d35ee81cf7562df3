/* The floor of the reader as a whole process: a plain GTK2 program with what
 * the reader window and the search window show, and nothing else. It reads
 * the three data files whole from the working directory, under the names
 * given on the command line (the comparison takes them from the program's
 * table), shows a maximised window with the surah list (114 rows of number
 * and "LatinName(heading)"), an empty verse list, the Arabic and translation
 * panes and the buttons, all placed once where the reader's layout puts them
 * for the client size given on the command line. "Pencarian" builds a second maximised window
 * with the query box, the two radio buttons, "Cari Latin", "Cari Arab" and
 * the four-column result list; "Cari Latin" fills that list with every
 * entry, as an empty unordered Latin query does, with the model detached.
 * No digest checks, no layout on resize, no search of its own.
 *   usage: kelvanta_floor CLIENT_WIDTH CLIENT_HEIGHT HEADINGS TRANSLATION ARABIC
 * Plain C and a .c file, so the benchmark binary's *.cpp glob leaves it
 * alone. kelvanta_floor_compare drives it beside the program. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define SURAH_COUNT 114

/* The surah catalogue: Latin names and verse counts, as the program has it. */
static const struct {
  const char* latin_name;
  int verse_count;
} kSurahs[SURAH_COUNT] = {
    {"Al Faatihah", 7},
    {"Al Baqarah", 286},
    {"Ali 'Imran", 200},
    {"An Nisaa'", 176},
    {"Al Maa-idah", 120},
    {"Al An'am", 165},
    {"Al A'raaf", 206},
    {"Al Anfaal", 75},
    {"At Taubah", 129},
    {"Yunus", 109},
    {"Huud", 123},
    {"Yusuf", 111},
    {"Ar Ra'd", 43},
    {"Ibrahim", 52},
    {"Al Hijr", 99},
    {"An Nahl", 128},
    {"Al Israa'", 111},
    {"Al Kahfi", 110},
    {"Maryam", 98},
    {"Thaahaa", 135},
    {"Al Anbiyaa'", 112},
    {"Al Hajj", 78},
    {"Al Mu'minuun", 118},
    {"An Nuur", 64},
    {"Al Furqaan", 77},
    {"Asy Syu'araa'", 227},
    {"An Naml", 93},
    {"Al Qashash", 88},
    {"Al 'Ankabuut", 69},
    {"Ar Ruum", 60},
    {"Luqman", 34},
    {"As Sajdah", 30},
    {"Al Ahzab", 73},
    {"Saba'", 54},
    {"Faathir", 45},
    {"Yaasiin", 83},
    {"Ash Shaaffat", 182},
    {"Shaad", 88},
    {"Az Zumar", 75},
    {"Al Mu'min", 85},
    {"Fushshilat", 54},
    {"Asy Syuura", 53},
    {"Az Zukhruf", 89},
    {"Ad Dukhaan", 59},
    {"Al Jaatsiyah", 37},
    {"Al Ahqaaf", 35},
    {"Muhammad", 38},
    {"Al Fath", 29},
    {"Al Hujuraat", 18},
    {"Qaaf", 45},
    {"Adz Dzariyaat", 60},
    {"Ath Thuur", 49},
    {"An Najm", 62},
    {"Al Qamar", 55},
    {"Ar Rahmaan", 78},
    {"Al Waaqi'ah", 96},
    {"Al Hadiid", 29},
    {"Al Mujaadilah", 22},
    {"Al Hasyr", 24},
    {"Al Mumtahanah", 13},
    {"Ash Shaff", 14},
    {"Al Jumu'ah", 11},
    {"Al Munaafiquun", 11},
    {"At Taghaabun", 18},
    {"Ath Thalaaq", 12},
    {"At Tahriim", 12},
    {"Al Mulk", 30},
    {"Al Qalam", 52},
    {"Al Haaqqah", 52},
    {"Al Ma'aarij", 44},
    {"Nuh", 28},
    {"Al Jin", 28},
    {"Al Muzzammil", 20},
    {"Al Muddatstsir", 56},
    {"Al Qiyaamah", 40},
    {"Al Insaan", 31},
    {"Al Mursalaat", 50},
    {"An Naba", 40},
    {"An Nazi'at", 46},
    {"Abasa", 42},
    {"At Takwiir", 29},
    {"Al Infithaar", 19},
    {"Al Muthaffifii", 36},
    {"Al Insyiqaaq", 25},
    {"Al Buruuj", 22},
    {"Ath Thaariq", 17},
    {"Al A'laa", 19},
    {"Al Ghaasyiyah", 26},
    {"Al Fajr", 30},
    {"Al Balad", 20},
    {"Asy Syams", 15},
    {"Al Lail", 21},
    {"Adh Dhuhaa", 11},
    {"Alam Nasyrah", 8},
    {"At Tiin", 8},
    {"Al 'Alaq", 19},
    {"Al Qadr", 5},
    {"Al Bayyinah", 8},
    {"Al Zalzalah", 8},
    {"Al 'Aadiyaat", 11},
    {"Al Qaari'ah", 11},
    {"At Takaatsur", 8},
    {"Al 'Ashr", 3},
    {"Al Humazah", 9},
    {"Al Fiil", 5},
    {"Quraisy", 4},
    {"Al Maa'uun", 7},
    {"Al Kautsar", 3},
    {"Al Kaafiruun", 6},
    {"An Nashr", 3},
    {"Al Lahab", 5},
    {"Al Ikhlash", 4},
    {"Al Falaq", 5},
    {"An Naas", 6},
};

static const char* const kReaderTitle = "Kelvanta floor";
static const char* const kSearchTitle = "Kelvanta floor-Pencarian";

/* Scale factors as the reader's layout makes them: single precision,
 * never below 1; scaled values truncated. */
static float kx = 1.0f;
static float ky = 1.0f;
static int S(float factor, int n) { return (int)((double)factor * n); }
static int grid_font = 12;
static int grid_row = 20;

static GtkWidget* reader_frame;
static GtkWidget* search_window;
static GtkListStore* results;
static GtkTreeView* results_view;

static void SetFont(GtkWidget* widget, int points, const char* family) {
  PangoFontDescription* font = pango_font_description_new();
  if (family != NULL) pango_font_description_set_family(font, family);
  pango_font_description_set_size(font, points * PANGO_SCALE);
  gtk_widget_modify_font(widget, font);
  pango_font_description_free(font);
}

static void Place(GtkWidget* frame, GtkWidget* widget, int left, int top, int width, int height) {
  gtk_widget_set_size_request(widget, width, height);
  gtk_fixed_put(GTK_FIXED(frame), widget, left, top);
}

static GtkWidget* AddButton(GtkWidget* frame, const char* caption, int left, int top, int width,
                            int height, int points) {
  GtkWidget* button = caption != NULL ? gtk_button_new_with_label(caption) : gtk_button_new();
  if (caption != NULL && points > 0) SetFont(gtk_bin_get_child(GTK_BIN(button)), points, NULL);
  Place(frame, button, S(kx, left), S(ky, top), S(kx, width), S(ky, height));
  return button;
}

static GtkWidget* NewWindow(const char* title, guint16 red, guint16 green, guint16 blue) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), title);
  gtk_window_set_default_size(GTK_WINDOW(window), 640, 480);
  GdkColor colour = {0, red * 257, green * 257, blue * 257};
  gtk_widget_modify_bg(window, GTK_STATE_NORMAL, &colour);
  gtk_window_maximize(GTK_WINDOW(window));
  return window;
}

/* A list of text columns drawn at one row height; widths of 0 hide. The
 * titles are centred, the cells aligned as `xaligns` says. */
static GtkTreeView* NewList(GtkWidget* frame, GtkTreeModel* model, const char* const* titles,
                            const int* widths, const float* xaligns, int columns, int left, int top,
                            int width, int height) {
  GtkWidget* scroller = gtk_scrolled_window_new(NULL, NULL);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  GtkTreeView* view = GTK_TREE_VIEW(gtk_tree_view_new_with_model(model));
  gtk_tree_view_set_enable_search(view, FALSE);
  gtk_tree_view_set_grid_lines(view, GTK_TREE_VIEW_GRID_LINES_BOTH);
  gtk_tree_view_set_rules_hint(view, TRUE);
  SetFont(GTK_WIDGET(view), grid_font, NULL);
  gint separator = 0;
  gtk_widget_style_get(GTK_WIDGET(view), "vertical-separator", &separator, NULL);
  for (int i = 0; i < columns; ++i) {
    GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
    g_object_set(renderer, "ypad", 0, "xalign", xaligns[i], NULL);
    gtk_cell_renderer_set_fixed_size(renderer, -1, MAX(grid_row - separator, 1));
    GtkTreeViewColumn* column =
        gtk_tree_view_column_new_with_attributes(titles[i], renderer, "text", i, NULL);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_alignment(column, 0.5f);
    if (widths[i] > 0) {
      gtk_tree_view_column_set_fixed_width(column, widths[i]);
    } else {
      gtk_tree_view_column_set_visible(column, FALSE);
    }
    gtk_tree_view_append_column(view, column);
  }
  gtk_tree_view_set_fixed_height_mode(view, TRUE);
  gtk_container_add(GTK_CONTAINER(scroller), GTK_WIDGET(view));
  Place(frame, scroller, left, top, width, height);
  return view;
}

static void AddPane(GtkWidget* frame, int top, int points, const char* family,
                    GtkJustification justification) {
  GtkWidget* scroller = gtk_scrolled_window_new(NULL, NULL);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
                                 GTK_POLICY_ALWAYS);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  GtkWidget* text = gtk_text_view_new();
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text), GTK_WRAP_WORD);
  gtk_text_view_set_editable(GTK_TEXT_VIEW(text), FALSE);
  gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(text), FALSE);
  gtk_text_view_set_justification(GTK_TEXT_VIEW(text), justification);
  SetFont(text, points, family);
  gtk_container_add(GTK_CONTAINER(scroller), text);
  Place(frame, scroller, S(kx, 224), S(ky, top), S(kx, 416), S(ky, 180));
}

/* Every entry of the translation table, slot 0 included, as an empty
 * unordered Latin query finds them: "Name (s)/v", s, v. */
static void FillResults(GtkButton* button, gpointer unused) {
  (void)button;
  (void)unused;
  gtk_tree_view_set_model(results_view, NULL);
  gtk_list_store_clear(results);
  char label[96], surah_text[12], verse_text[12];
  for (int s = 1; s <= SURAH_COUNT; ++s) {
    snprintf(surah_text, sizeof surah_text, "%d", s);
    for (int v = 0; v <= kSurahs[s - 1].verse_count; ++v) {
      snprintf(label, sizeof label, "%s (%d)/%d", kSurahs[s - 1].latin_name, s, v);
      snprintf(verse_text, sizeof verse_text, "%d", v);
      gtk_list_store_insert_with_values(results, NULL, -1, 0, "", 1, label, 2, surah_text, 3,
                                        verse_text, -1);
    }
  }
  gtk_tree_view_set_model(results_view, GTK_TREE_MODEL(results));
}

static gboolean HideSearch(GtkWidget* window, GdkEvent* event, gpointer unused) {
  (void)event;
  (void)unused;
  gtk_widget_hide(window);
  gtk_widget_set_sensitive(reader_frame, TRUE);
  return TRUE;
}

static void BuildSearchWindow(void) {
  search_window = NewWindow(kSearchTitle, 0xA6, 0xCA, 0xF0);
  g_signal_connect(search_window, "delete-event", G_CALLBACK(HideSearch), NULL);
  GtkWidget* frame = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(search_window), frame);

  GtkWidget* query = gtk_entry_new();
  gtk_entry_set_width_chars(GTK_ENTRY(query), 1);
  gtk_entry_set_text(GTK_ENTRY(query), "shabiin");
  SetFont(query, S(ky, 12), NULL);
  Place(frame, query, 0, S(ky, 9), S(kx, 226), -1);

  GtkWidget* ordered = gtk_radio_button_new_with_label(NULL, "Berurutan");
  GtkWidget* unordered =
      gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(ordered), "Tidak Berurutan");
  SetFont(gtk_bin_get_child(GTK_BIN(ordered)), S(ky, 14), NULL);
  SetFont(gtk_bin_get_child(GTK_BIN(unordered)), S(ky, 14), NULL);
  Place(frame, ordered, S(kx, 480), S(ky, 24), -1, -1);
  Place(frame, unordered, S(kx, 480), 0, -1, -1);

  GtkWidget* latin = AddButton(frame, "Cari Latin", 232, 8, 96, 32, S(ky, 14));
  g_signal_connect(latin, "clicked", G_CALLBACK(FillResults), NULL);
  AddButton(frame, "Cari Arab", 336, 8, 96, 32, S(ky, 14));

  results = gtk_list_store_new(4, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
  const int width = S(kx, 224);
  const char* const titles[] = {"", "Surat", "Surat", "Ayat"};
  const int widths[] = {0, width * 19 / 20, 0, 64};
  const float xaligns[] = {0, 0, 0, 0};
  results_view = NewList(frame, GTK_TREE_MODEL(results), titles, widths, xaligns, 4, 0, S(ky, 40),
                         width, S(ky, 436));
  /* Our own reference stays: the fill takes the model off the view. */
  gtk_widget_show_all(search_window);
}

static void ShowSearch(GtkButton* button, gpointer unused) {
  (void)button;
  (void)unused;
  if (search_window == NULL) {
    BuildSearchWindow();
  } else {
    gtk_window_present(GTK_WINDOW(search_window));
  }
  gtk_widget_set_sensitive(reader_frame, FALSE);
}

/* Splits a file's text into lines in place; LF, CR LF and a lone CR end a
 * line. Missing lines read as empty: they point at the text's closing NUL. */
static void SplitLines(gchar* text, gsize length, gchar** lines, int count) {
  gchar* at = text;
  gchar* end = text + length;
  for (int i = 0; i < count; ++i) {
    lines[i] = at;
    while (at < end && *at != '\n' && *at != '\r') ++at;
    if (at < end) {
      const gboolean crlf = *at == '\r' && at + 1 < end && at[1] == '\n';
      *at = '\0';
      at += crlf ? 2 : 1;
    }
  }
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 6) {
    fprintf(stderr,
            "usage: kelvanta_floor CLIENT_WIDTH CLIENT_HEIGHT HEADINGS TRANSLATION ARABIC\n");
    return 2;
  }
  const int width = atoi(argv[1]);
  const int height = atoi(argv[2]);
  kx = (float)width / 640.0f;
  ky = (float)height / 480.0f;
  if (!(ky > 1.0f)) ky = 1.0f;
  if (!(kx > 1.0f)) kx = 1.0f;
  if (S(ky, 8) > 14) {
    grid_font = 14;
    grid_row = 30;
  } else {
    grid_font = S(ky, 12);
    grid_row = S(ky, 20);
  }

  const char* const kFiles[3] = {argv[3], argv[4], argv[5]};
  gchar* texts[3];
  gsize lengths[3];
  for (int i = 0; i < 3; ++i) {
    if (!g_file_get_contents(kFiles[i], &texts[i], &lengths[i], NULL)) {
      fprintf(stderr, "kelvanta_floor: cannot read %s\n", kFiles[i]);
      return 1;
    }
  }
  gchar* headings[SURAH_COUNT];
  SplitLines(texts[0], lengths[0], headings, SURAH_COUNT);

  GtkWidget* window = NewWindow(kReaderTitle, 0xC0, 0xDC, 0xC0);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  reader_frame = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window), reader_frame);

  GtkListStore* surahs = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_STRING);
  for (int s = 1; s <= SURAH_COUNT; ++s) {
    char number[12];
    snprintf(number, sizeof number, "%d", s);
    gchar* name = g_strconcat(kSurahs[s - 1].latin_name, "(", headings[s - 1], ")", NULL);
    gtk_list_store_insert_with_values(surahs, NULL, -1, 0, number, 1, name, -1);
    g_free(name);
  }
  const int surah_width = S(kx, 152);
  const char* const surah_titles[] = {"No", "Surat"};
  const int surah_widths[] = {surah_width * 3 / 20, surah_width * 3 / 4};
  const float surah_xaligns[] = {1, 0};
  NewList(reader_frame, GTK_TREE_MODEL(surahs), surah_titles, surah_widths, surah_xaligns, 2, 0, 0,
          surah_width, S(ky, 480));
  g_object_unref(surahs);

  GtkListStore* verses = gtk_list_store_new(1, G_TYPE_STRING);
  const int verse_width = S(kx, 72);
  const char* const verse_titles[] = {"Ayat"};
  const int verse_widths[] = {verse_width * 7 / 10};
  const float verse_xaligns[] = {0.5f};
  NewList(reader_frame, GTK_TREE_MODEL(verses), verse_titles, verse_widths, verse_xaligns, 1,
          surah_width, 0, verse_width, S(ky, 480));
  g_object_unref(verses);

  AddPane(reader_frame, 40, S(ky, 24), "Scheherazade", GTK_JUSTIFY_RIGHT);
  AddPane(reader_frame, 264, S(ky, 12), NULL, GTK_JUSTIFY_LEFT);

  GtkWidget* search = AddButton(reader_frame, "Pencarian", 424, 0, 104, 32, S(ky, 14));
  g_signal_connect(search, "clicked", G_CALLBACK(ShowSearch), NULL);
  AddButton(reader_frame, "A", 230, 0, 26, 32, S(ky, 20));
  AddButton(reader_frame, "A", 255, 0, 26, 32, S(ky, 8));
  AddButton(reader_frame, "Berikutnya>", 530, 226, 110, 32, S(ky, 12));
  AddButton(reader_frame, "<Sebelumnya", 420, 226, 110, 32, S(ky, 12));
  AddButton(reader_frame, "Tampilkan", 512, 448, 128, 32, S(ky, 14));
  AddButton(reader_frame, NULL, 360, 0, 50, 32, 0);
  AddButton(reader_frame, "Rekam", 288, 0, 72, 32, S(ky, 14));
  AddButton(reader_frame, "Bantuan", 544, 0, 96, 32, S(ky, 14));

  gtk_widget_show_all(window);
  gtk_main();
  for (int i = 0; i < 3; ++i) g_free(texts[i]);
  return 0;
}
