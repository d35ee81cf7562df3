#include "toolkit/rich_memo.h"

#include <algorithm>

#include "core/base/text.h"

namespace toolkit {
namespace {

// GTK2 swaps left and right for a paragraph whose writing direction differs
// from the widget's, so an Arabic line asked to sit right in a left-to-right
// pane must be given the opposite justification to land flush right.
GtkJustification ScreenJustification(Alignment alignment, PangoDirection paragraph,
                                     GtkTextDirection widget) {
  if (alignment == Alignment::kCentre) return GTK_JUSTIFY_CENTER;
  const bool paragraph_rtl = paragraph == PANGO_DIRECTION_RTL;
  const bool widget_rtl = widget == GTK_TEXT_DIR_RTL;
  const bool swapped = paragraph != PANGO_DIRECTION_NEUTRAL && paragraph_rtl != widget_rtl;
  const bool right = (alignment == Alignment::kRight) != swapped;
  return right ? GTK_JUSTIFY_RIGHT : GTK_JUSTIFY_LEFT;
}

// The writing direction of a paragraph, from its first strong letter:
// Hebrew and Arabic script make it right-to-left, other letters left-to-right.
PangoDirection ParagraphDirection(const char* text) {
  for (const char* p = text; *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    const bool rtl = (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
                     (c >= 0xFE70 && c <= 0xFEFF);
    if (rtl) return PANGO_DIRECTION_RTL;
    if (g_unichar_isalpha(c)) return PANGO_DIRECTION_LTR;
  }
  return PANGO_DIRECTION_NEUTRAL;
}

// Puts `tag` on the whole text of `buffer`.
void TagAll(GtkTextBuffer* buffer, GtkTextTag* tag) {
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gtk_text_buffer_apply_tag(buffer, tag, &start, &end);
}

// After any change of the text, `tag` covers it all again.
void OnChangedTagAll(GtkTextBuffer* buffer, gpointer tag) { TagAll(buffer, GTK_TEXT_TAG(tag)); }

GtkTextIter IterAtChar(GtkTextBuffer* buffer, long position) {
  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_offset(buffer, &iter, static_cast<gint>(position));
  return iter;
}

}  // namespace

RichMemo::RichMemo(Form& owner, const Placement& placement)
    : Control(owner, placement.name, gtk_scrolled_window_new(nullptr, nullptr), nullptr) {
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget()), GTK_POLICY_NEVER,
                                 GTK_POLICY_ALWAYS);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(widget()), GTK_SHADOW_IN);
  view_ = GTK_TEXT_VIEW(gtk_text_view_new());
  buffer_ = gtk_text_view_get_buffer(view_);
  gtk_container_add(GTK_CONTAINER(widget()), GTK_WIDGET(view_));
  SetFontTarget(GTK_WIDGET(view_));
  gtk_text_buffer_create_tag(buffer_, "justify-left", "justification", GTK_JUSTIFY_LEFT, nullptr);
  gtk_text_buffer_create_tag(buffer_, "justify-right", "justification", GTK_JUSTIFY_RIGHT, nullptr);
  gtk_text_buffer_create_tag(buffer_, "justify-centre", "justification", GTK_JUSTIFY_CENTER,
                             nullptr);
  SetWordWrap(true);
  SetBounds(placement.bounds);
  g_signal_connect_after(view_, "expose-event", G_CALLBACK(OnExposeAfter), this);
  g_signal_connect(view_, "move-cursor", G_CALLBACK(OnMoveCursor), this);
  g_signal_connect_after(view_, "move-cursor", G_CALLBACK(OnMoveCursorAfter), this);
}

void RichMemo::SetKeepsShapes(bool keeps) { keeps_shapes_ = keeps; }

gboolean RichMemo::OnExposeAfter(GtkWidget*, GdkEventExpose* event, gpointer self) {
  auto* memo = static_cast<RichMemo*>(self);
  GdkWindow* text_window = gtk_text_view_get_window(memo->view_, GTK_TEXT_WINDOW_TEXT);
  if (event->window != text_window || memo->recoloured_.empty()) return FALSE;
  cairo_t* cr = gdk_cairo_create(text_window);
  gdk_cairo_region(cr, event->region);
  cairo_clip(cr);
  // Black text on the white ground, screened with a colour, becomes text
  // in that colour with the same edges: 1 - (1 - ink) x (1 - colour).
  cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
  for (const Recoloured& range : memo->recoloured_) {
    for (long position = range.start; position < range.end; ++position) {
      GtkTextIter iter = IterAtChar(memo->buffer_, position);
      GdkRectangle place;
      gtk_text_view_get_iter_location(memo->view_, &iter, &place);
      // Right-to-left characters come with their width negative.
      if (place.width < 0) {
        place.x += place.width;
        place.width = -place.width;
      }
      gint x = 0, y = 0;
      gtk_text_view_buffer_to_window_coords(memo->view_, GTK_TEXT_WINDOW_TEXT, place.x, place.y, &x,
                                            &y);
      cairo_rectangle(cr, x, y, place.width, place.height);
    }
    cairo_set_source_rgb(cr, range.color.red / 255.0, range.color.green / 255.0,
                         range.color.blue / 255.0);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return FALSE;
}

void RichMemo::Clear() {
  recoloured_.clear();
  gtk_text_buffer_set_text(buffer_, "", 0);
  line_count_ = 0;
}

void RichMemo::AppendLine(std::string_view text) {
  const std::string shown = core::DisplayUtf8(text);
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer_, &end);
  if (line_count_ > 0) {
    gtk_text_buffer_insert(buffer_, &end, "\n", 1);
    gtk_text_buffer_get_end_iter(buffer_, &end);
  }
  gtk_text_buffer_insert(buffer_, &end, shown.data(), static_cast<gint>(shown.size()));
  ++line_count_;
  JustifyLine(line_count_ - 1);
  // Text put in at the caret pushes it along; a read-only pane, filled by
  // the program, keeps it at the start, where a screen reader begins.
  if (!read_only_) return;
  GtkTextIter caret;
  gtk_text_buffer_get_iter_at_mark(buffer_, &caret, gtk_text_buffer_get_insert(buffer_));
  if (gtk_text_iter_get_offset(&caret) != 0) {
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(buffer_, &start);
    gtk_text_buffer_place_cursor(buffer_, &start);
  }
}

std::string RichMemo::Line(int index) const {
  if (index < 0 || index >= line_count_) return "";
  GtkTextIter start;
  gtk_text_buffer_get_iter_at_line(buffer_, &start, index);
  GtkTextIter end = start;
  if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
  gchar* text = gtk_text_buffer_get_text(buffer_, &start, &end, TRUE);
  std::string line = text;
  g_free(text);
  return line;
}

std::string RichMemo::Text() const {
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer_, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer_, &start, &end, TRUE);
  std::string result = text;
  g_free(text);
  return result;
}

long RichMemo::CaretPosition() const {
  GtkTextIter caret;
  gtk_text_buffer_get_iter_at_mark(buffer_, &caret, gtk_text_buffer_get_insert(buffer_));
  return gtk_text_iter_get_offset(&caret);
}

long RichMemo::CharCount() const { return gtk_text_buffer_get_char_count(buffer_); }

TextAttributes RichMemo::GetTextAttributes(long position) const {
  TextAttributes attributes;
  attributes.family = FontFamily();
  attributes.size = FontSize();
  const GdkColor& text_color = gtk_widget_get_style(GTK_WIDGET(view_))->text[GTK_STATE_NORMAL];
  attributes.color = {static_cast<std::uint8_t>(text_color.red >> 8),
                      static_cast<std::uint8_t>(text_color.green >> 8),
                      static_cast<std::uint8_t>(text_color.blue >> 8)};
  if (position < 0 || position >= CharCount()) return attributes;

  GtkTextIter iter = IterAtChar(buffer_, position);
  GSList* tags = gtk_text_iter_get_tags(&iter);  // lowest priority first
  for (GSList* item = tags; item != nullptr; item = item->next) {
    GtkTextTag* tag = GTK_TEXT_TAG(item->data);
    gboolean family_set = FALSE, size_set = FALSE, color_set = FALSE, weight_set = FALSE;
    gchar* family = nullptr;
    gdouble size_points = 0;
    GdkColor* color = nullptr;
    gint weight = PANGO_WEIGHT_NORMAL;
    g_object_get(tag, "family-set", &family_set, "size-set", &size_set, "foreground-set",
                 &color_set, "weight-set", &weight_set, "family", &family, "size-points",
                 &size_points, "foreground-gdk", &color, "weight", &weight, nullptr);
    if (family_set && family != nullptr) attributes.family = family;
    if (size_set) attributes.size = static_cast<int>(size_points + 0.5);
    if (color_set && color != nullptr) {
      attributes.color = {static_cast<std::uint8_t>(color->red >> 8),
                          static_cast<std::uint8_t>(color->green >> 8),
                          static_cast<std::uint8_t>(color->blue >> 8)};
    }
    if (weight_set) attributes.bold = weight >= PANGO_WEIGHT_BOLD;
    g_free(family);
    if (color != nullptr) gdk_color_free(color);
  }
  g_slist_free(tags);
  for (const Recoloured& range : recoloured_) {
    if (position >= range.start && position < range.end) attributes.color = range.color;
  }
  return attributes;
}

void RichMemo::SetTextAttributes(long start, long length, const TextAttributes& attributes) {
  const long count = CharCount();
  if (length <= 0 || start < 0 || start >= count) return;
  const long end_position = std::min(start + length, count);
  if (keeps_shapes_) {
    recoloured_.push_back({start, end_position, attributes.color});
    gtk_widget_queue_draw(GTK_WIDGET(view_));
    return;
  }
  // One tag per set of attributes: choosing verse after verse must not
  // pile up tags in the buffer's table.
  gchar* name = g_strdup_printf("mark:%s:%d:%02x%02x%02x:%d", attributes.family.c_str(),
                                attributes.size, attributes.color.red, attributes.color.green,
                                attributes.color.blue, attributes.bold ? 1 : 0);
  GtkTextTag* tag = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(buffer_), name);
  if (tag == nullptr) {
    const GdkColor color = ToGdkColor(attributes.color);
    tag = gtk_text_buffer_create_tag(
        buffer_, name, "family", attributes.family.c_str(), "size-points",
        static_cast<gdouble>(attributes.size), "foreground-gdk", &color, "weight",
        attributes.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL, nullptr);
  }
  g_free(name);
  GtkTextIter from = IterAtChar(buffer_, start);
  GtkTextIter to = IterAtChar(buffer_, end_position);
  gtk_text_buffer_apply_tag(buffer_, tag, &from, &to);
}

void RichMemo::SetAlignment(Alignment alignment) {
  alignment_ = alignment;
  gtk_text_view_set_justification(view_,
                                  ScreenJustification(alignment, PANGO_DIRECTION_NEUTRAL,
                                                      gtk_widget_get_direction(GTK_WIDGET(view_))));
  JustifyAll();
}

void RichMemo::JustifyLine(int line) {
  GtkTextIter start;
  gtk_text_buffer_get_iter_at_line(buffer_, &start, line);
  GtkTextIter end = start;
  if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
  gchar* text = gtk_text_buffer_get_text(buffer_, &start, &end, TRUE);
  const PangoDirection direction = ParagraphDirection(text);
  g_free(text);
  const GtkJustification justification =
      ScreenJustification(alignment_, direction, gtk_widget_get_direction(GTK_WIDGET(view_)));
  const char* name = justification == GTK_JUSTIFY_RIGHT    ? "justify-right"
                     : justification == GTK_JUSTIFY_CENTER ? "justify-centre"
                                                           : "justify-left";
  for (const char* other : {"justify-right", "justify-centre", "justify-left"}) {
    gtk_text_buffer_remove_tag_by_name(buffer_, other, &start, &end);
  }
  gtk_text_buffer_apply_tag_by_name(buffer_, name, &start, &end);
}

void RichMemo::JustifyAll() {
  for (int line = 0; line < line_count_; ++line) JustifyLine(line);
}

void RichMemo::SetLanguage(const std::string& language) {
  constexpr const char* kTagName = "language";
  GtkTextTag* tag = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(buffer_), kTagName);
  if (tag == nullptr) {
    tag = gtk_text_buffer_create_tag(buffer_, kTagName, nullptr);
    // Every change of the text (clearing, appending) ends here; the tag
    // lives as long as the buffer.
    g_signal_connect(buffer_, "changed", G_CALLBACK(OnChangedTagAll), tag);
  }
  g_object_set(tag, "language", language.c_str(), nullptr);
  TagAll(buffer_, tag);
}

void RichMemo::SetReadOnly(bool read_only) {
  gtk_text_view_set_editable(view_, !read_only);
  gtk_text_view_set_cursor_visible(view_, !read_only);
  read_only_ = read_only;
}

// A view without a visible caret scrolls on the arrow keys and leaves the
// caret where it is, so a screen reader following the caret hears nothing.
// While a key moves it, the caret counts as visible: it moves and the view
// follows it, and it is hidden again before anything is drawn.
void RichMemo::OnMoveCursor(GtkTextView* view, GtkMovementStep, gint, gboolean, gpointer self) {
  if (static_cast<RichMemo*>(self)->read_only_) gtk_text_view_set_cursor_visible(view, TRUE);
}

void RichMemo::OnMoveCursorAfter(GtkTextView* view, GtkMovementStep, gint, gboolean,
                                 gpointer self) {
  if (static_cast<RichMemo*>(self)->read_only_) gtk_text_view_set_cursor_visible(view, FALSE);
}

void RichMemo::SetWordWrap(bool wrap) {
  gtk_text_view_set_wrap_mode(view_, wrap ? GTK_WRAP_WORD : GTK_WRAP_NONE);
}

}  // namespace toolkit
