#include "toolkit/string_grid.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <numeric>

#include "core/base/text.h"
#include "toolkit/dispatch.h"
#include "toolkit/grid_accessible.h"

namespace toolkit {
namespace {

float XAlign(CellAlignment alignment) {
  switch (alignment) {
    case CellAlignment::kCentre:
      return 0.5f;
    case CellAlignment::kRight:
      return 1.0f;
    case CellAlignment::kLeft:
      break;
  }
  return 0.0f;
}

// Sort key of one cell: numbers before other text, then by value.
struct SortKey {
  bool is_number = false;
  long long number = 0;
  std::string text;
};

SortKey KeyOf(const std::string& text, bool numeric) {
  SortKey key;
  key.text = text;
  if (numeric) {
    if (auto n = core::ParseWholeNumber(text)) {
      key.is_number = true;
      key.number = *n;
    }
  }
  return key;
}

bool KeyLess(const SortKey& a, const SortKey& b) {
  if (a.is_number != b.is_number) return a.is_number;
  if (a.is_number && a.number != b.number) return a.number < b.number;
  if (a.is_number) return false;
  return g_utf8_collate(a.text.c_str(), b.text.c_str()) < 0;
}

bool IsChooseKey(const GdkEventKey* event) {
  constexpr guint kModifiers = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK;
  return (event->state & kModifiers) == 0 && IsActivationKey(event->keyval);
}

}  // namespace

StringGrid::StringGrid(Form& owner, const Placement& placement, std::vector<GridColumn> columns)
    : Control(owner, placement.name, gtk_scrolled_window_new(nullptr, nullptr), nullptr),
      columns_(std::move(columns)) {
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget()), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(widget()), GTK_SHADOW_IN);

  store_ = NewStore();
  view_ = NewGridView(GTK_TREE_MODEL(store_));
  g_object_unref(store_);  // the view holds it
  gtk_tree_view_set_enable_search(view_, FALSE);
  gtk_tree_view_set_grid_lines(view_, GTK_TREE_VIEW_GRID_LINES_BOTH);
  gtk_tree_view_set_headers_clickable(view_, FALSE);

  for (std::size_t i = 0; i < columns_.size(); ++i) {
    GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
    g_object_set(renderer, "xalign", XAlign(columns_[i].alignment), "ypad", 0, nullptr);
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(
        columns_[i].title.c_str(), renderer, "text", static_cast<gint>(i), nullptr);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_alignment(column, 0.5f);
    gtk_tree_view_column_set_resizable(column, TRUE);
    gtk_tree_view_column_set_cell_data_func(column, renderer, CellData, this, nullptr);
    g_signal_connect(column, "clicked", G_CALLBACK(OnTitleClicked), this);
    gtk_tree_view_append_column(view_, column);
    view_columns_.push_back(column);
    renderers_.push_back(renderer);
    if (i == 0) columns_[i].width = 0;
    ApplyColumnWidth(static_cast<int>(i));
  }

  // A view gives any room its columns leave to the last of them; this
  // empty column takes it, so every column keeps exactly its own width.
  // It shows an empty cell: a column without any would leave the
  // accessibility module to make a cell of its own for every row read, one
  // it never takes ownership of (GTK warns as each is freed).
  filler_renderer_ = gtk_cell_renderer_text_new();
  g_object_set(filler_renderer_, "ypad", 0, nullptr);
  GtkTreeViewColumn* filler =
      gtk_tree_view_column_new_with_attributes("", filler_renderer_, nullptr);
  g_object_set_data(G_OBJECT(filler), kGridFillerKey, GINT_TO_POINTER(1));
  gtk_tree_view_column_set_sizing(filler, GTK_TREE_VIEW_COLUMN_FIXED);
  gtk_tree_view_column_set_fixed_width(filler, 1);
  gtk_tree_view_column_set_expand(filler, TRUE);
  gtk_tree_view_append_column(view_, filler);

  gtk_container_add(GTK_CONTAINER(widget()), GTK_WIDGET(view_));
  SetFontTarget(GTK_WIDGET(view_));
  g_signal_connect(view_, "cursor-changed", G_CALLBACK(OnCursorChanged), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(view_, "move-cursor", G_CALLBACK(OnMoveCursor), this);
  g_signal_connect(view_, "row-activated", G_CALLBACK(OnRowActivated), this);
  g_signal_connect_after(view_, "focus-in-event", G_CALLBACK(OnFocusInAfter), this);
  g_signal_connect(view_, "key-release-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventKey*, gpointer self) -> gboolean {
                     static_cast<StringGrid*>(self)->keying_ = false;
                     return FALSE;
                   }),
                   this);
  g_signal_connect(view_, "focus-out-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventFocus*, gpointer self) -> gboolean {
                     auto* grid = static_cast<StringGrid*>(self);
                     grid->keying_ = false;
                     grid->pressing_ = false;
                     return FALSE;
                   }),
                   this);
  SetBounds(placement.bounds);
  UseFixedRowHeights();
  ApplyRowHeight();
}

StringGrid::~StringGrid() {
  if (spare_ != nullptr) g_object_unref(spare_);
  for (GtkTreeViewColumn* column : view_columns_)
    g_signal_handlers_disconnect_by_data(column, this);
  // The view keeps the cell functions; they must not reach this object.
  for (std::size_t i = 0; i < view_columns_.size(); ++i) {
    gtk_tree_view_column_set_cell_data_func(view_columns_[i], renderers_[i], nullptr, nullptr,
                                            nullptr);
  }
}

int StringGrid::RowCount() const {
  return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store_), nullptr) + 1;
}

void StringGrid::SetRowCount(int rows) {
  ForgetTexts();
  const int wanted = std::max(rows, 1) - 1;
  int have = RowCount() - 1;
  GtkTreeIter iter;
  ++quiet_;
  while (have < wanted) {
    gtk_list_store_append(store_, &iter);
    ++have;
  }
  while (have > wanted && IterOfRow(have, &iter)) {
    gtk_list_store_remove(store_, &iter);
    --have;
  }
  --quiet_;
}

void StringGrid::ForgetSortOrder() {
  sort_column_ = -1;
  for (GtkTreeViewColumn* column : view_columns_) {
    gtk_tree_view_column_set_sort_indicator(column, FALSE);
  }
}

bool StringGrid::IterOfRow(int row, GtkTreeIter* iter) const {
  if (row < 1) return false;
  return gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_), iter, nullptr, row - 1) != FALSE;
}

void StringGrid::ReplaceRows(const std::vector<std::vector<std::string>>& rows) {
  static const std::string kEmpty;
  const auto columns = static_cast<std::size_t>(ColumnCount());
  ReplaceRows(rows.size(), [&](std::size_t r, const std::string** cells) {
    for (std::size_t c = 0; c < columns; ++c) cells[c] = c < rows[r].size() ? &rows[r][c] : &kEmpty;
  });
}

void StringGrid::ReplaceRows(std::size_t rows, const RowTexts& row_texts) {
  ForgetSortOrder();
  // The texts as the store will hold them, each cell ended by a NUL; only
  // a text not fit to be shown as it is gets repaired first.
  const auto count = static_cast<std::size_t>(ColumnCount());
  std::string texts;
  if (rows > 0) texts.reserve(known_texts_.size());
  std::vector<const std::string*> cells(count);
  for (std::size_t r = 0; r < rows; ++r) {
    row_texts(r, cells.data());
    for (const std::string* cell : cells) {
      if (core::IsDisplayUtf8(*cell)) {
        texts.append(*cell);
      } else {
        texts.append(core::DisplayUtf8(*cell));
      }
      texts.push_back('\0');
    }
  }

  // Rows just taken away, or still shown, are given back when the same
  // rows come again.
  GtkListStore* store = nullptr;
  if (rows > 0 && texts_known_ && texts == known_texts_) {
    store = spare_ != nullptr ? spare_ : static_cast<GtkListStore*>(g_object_ref(store_));
    spare_ = nullptr;
  } else {
    // The rows go into a new store that no view watches yet: the view would
    // answer every single row otherwise, and the old store is freed whole,
    // without a signal for each row it loses.
    store = NewStore();
    std::vector<gint> indexes(count);
    std::vector<GValue> values(count);
    for (std::size_t c = 0; c < count; ++c) {
      values[c] = G_VALUE_INIT;
      g_value_init(&values[c], G_TYPE_STRING);
    }
    // An empty cell is left unset: the store gives no text for it, which
    // reads and draws as the empty text.
    const char* text = texts.c_str();
    for (std::size_t r = 0; r < rows; ++r) {
      gint set = 0;
      for (std::size_t c = 0; c < count; ++c) {
        const std::size_t length = std::char_traits<char>::length(text);
        if (length > 0) {
          indexes[set] = static_cast<gint>(c);
          g_value_set_static_string(&values[set], text);
          ++set;
        }
        text += length + 1;
      }
      GtkTreeIter iter;
      gtk_list_store_insert_with_valuesv(store, &iter, -1, indexes.data(), values.data(), set);
    }
    for (GValue& value : values) g_value_unset(&value);
  }
  // Emptied, the grid keeps the rows it showed aside until the next rows
  // come. The texts known are those of the rows aside, if any, or else of
  // the rows shown.
  if (rows == 0) {
    if (spare_ == nullptr && texts_known_ && !known_texts_.empty()) {
      spare_ = static_cast<GtkListStore*>(g_object_ref(store_));
    }
    if (spare_ == nullptr) {
      known_texts_.clear();
      texts_known_ = true;
    }
  } else {
    if (spare_ != nullptr) g_object_unref(spare_);
    spare_ = nullptr;
    known_texts_ = std::move(texts);
    texts_known_ = true;
  }
  ++quiet_;
  gtk_tree_view_set_model(view_, nullptr);
  gtk_tree_view_set_model(view_, GTK_TREE_MODEL(store));
  --quiet_;
  g_object_unref(store);  // the view holds it
  store_ = store;
}

void StringGrid::ForgetTexts() {
  texts_known_ = false;
  known_texts_.clear();
  known_texts_.shrink_to_fit();
  if (spare_ != nullptr) g_object_unref(spare_);
  spare_ = nullptr;
}

GtkListStore* StringGrid::NewStore() const {
  std::vector<GType> types(columns_.size(), G_TYPE_STRING);
  return gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
}

std::string StringGrid::Cell(int column, int row) const {
  GtkTreeIter iter;
  if (column < 0 || column >= ColumnCount() || !IterOfRow(row, &iter)) return "";
  gchar* text = nullptr;
  gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, column, &text, -1);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

void StringGrid::SetCell(int column, int row, const std::string& text) {
  GtkTreeIter iter;
  if (column < 0 || column >= ColumnCount() || !IterOfRow(row, &iter)) return;
  ForgetTexts();
  gtk_list_store_set(store_, &iter, column, core::DisplayUtf8(text).c_str(), -1);
}

std::string StringGrid::ColumnTitle(int column) const {
  if (column < 0 || column >= ColumnCount()) return "";
  const char* title = gtk_tree_view_column_get_title(view_columns_[column]);
  return title != nullptr ? title : "";
}

int StringGrid::Row() const {
  GtkTreePath* path = nullptr;
  gtk_tree_view_get_cursor(view_, &path, nullptr);
  if (path == nullptr) return 0;
  const int row = gtk_tree_path_get_indices(path)[0] + 1;
  gtk_tree_path_free(path);
  return row;
}

void StringGrid::SetRow(int row) {
  if (row < 1 || row >= RowCount()) return;
  GtkTreePath* path = gtk_tree_path_new_from_indices(row - 1, -1);
  ++quiet_;
  gtk_tree_view_set_cursor(view_, path, nullptr, FALSE);
  --quiet_;
  gtk_tree_path_free(path);
}

void StringGrid::ScrollToRow(int row) {
  if (row < 1 || row >= RowCount()) return;
  GtkTreePath* path = gtk_tree_path_new_from_indices(row - 1, -1);
  gtk_tree_view_scroll_to_cell(view_, path, nullptr, TRUE, 0.5F, 0.0F);
  gtk_tree_path_free(path);
}

void StringGrid::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= ColumnCount() || columns_[column].width == width) return;
  columns_[column].width = width;
  ApplyColumnWidth(column);
}

void StringGrid::ApplyColumnWidth(int column) {
  const int width = columns_[column].width;
  GtkTreeViewColumn* view_column = view_columns_[column];
  if (width <= 0) {
    gtk_tree_view_column_set_visible(view_column, FALSE);
    return;
  }
  gtk_tree_view_column_set_fixed_width(view_column, width);
  gtk_tree_view_column_set_visible(view_column, TRUE);
}

int StringGrid::ColumnWidth(int column) const {
  if (column < 0 || column >= ColumnCount()) return 0;
  return columns_[column].width;
}

void StringGrid::SetDefaultRowHeight(int height) {
  // Rows of a new height are all measured again; the same height is kept.
  if (height == row_height_) return;
  row_height_ = height;
  ApplyRowHeight();
}

void StringGrid::ApplyRowHeight() {
  // The view draws a row as its cell, the focus line above and below it,
  // the row separator and the grid line; together they make the pitch.
  gint separator = 0, focus_line = 0, grid_line = 0;
  gtk_widget_style_get(GTK_WIDGET(view_), "vertical-separator", &separator, "focus-line-width",
                       &focus_line, "grid-line-width", &grid_line, nullptr);
  const int cell_height = std::max(row_height_ - separator - 2 * focus_line - grid_line, 1);
  for (GtkCellRenderer* renderer : renderers_) {
    gtk_cell_renderer_set_fixed_size(renderer, -1, cell_height);
  }
  gtk_cell_renderer_set_fixed_size(filler_renderer_, -1, cell_height);
  // The view measures fixed-height rows once; make it measure again.
  if (fixed_heights_) {
    gtk_tree_view_set_fixed_height_mode(view_, FALSE);
    gtk_tree_view_set_fixed_height_mode(view_, TRUE);
  } else {
    gtk_tree_view_columns_autosize(view_);
  }
}

void StringGrid::UseFixedRowHeights() {
  fixed_heights_ = true;
  gtk_tree_view_set_fixed_height_mode(view_, TRUE);
}

void StringGrid::SetAlternateColor(Color color) {
  has_alternate_ = true;
  alternate_ = ToGdkColor(color);
  gtk_widget_queue_draw(GTK_WIDGET(view_));
}

void StringGrid::SetSortable(bool sortable) {
  sortable_ = sortable;
  gtk_tree_view_set_headers_clickable(view_, sortable);
}

void StringGrid::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= ColumnCount()) return;
  const int rows = RowCount() - 1;
  if (rows > 1) {
    std::vector<SortKey> keys;
    keys.reserve(static_cast<std::size_t>(rows));
    for (int r = 1; r <= rows; ++r)
      keys.push_back(KeyOf(Cell(column, r), columns_[column].numeric));
    std::vector<gint> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](gint a, gint b) {
      return ascending ? KeyLess(keys[a], keys[b]) : KeyLess(keys[b], keys[a]);
    });
    ForgetTexts();
    ++quiet_;
    gtk_list_store_reorder(store_, order.data());
    --quiet_;
  }
  sort_column_ = column;
  sort_ascending_ = ascending;
  for (std::size_t i = 0; i < view_columns_.size(); ++i) {
    const bool sorted = static_cast<int>(i) == column;
    gtk_tree_view_column_set_sort_indicator(view_columns_[i], sorted);
    if (sorted) {
      gtk_tree_view_column_set_sort_order(view_columns_[i],
                                          ascending ? GTK_SORT_ASCENDING : GTK_SORT_DESCENDING);
    }
  }
}

void StringGrid::FireClick() { RunHandler(OnClick); }

void StringGrid::OnCursorChanged(GtkTreeView*, gpointer self) {
  auto* grid = static_cast<StringGrid*>(self);
  // Only the keyboard moves the selection and chooses with it; a mouse
  // click chooses when the button is released, and moves made in code or
  // by the view itself (taking the focus) choose nothing.
  if (grid->quiet_ > 0 || grid->pressing_ || !grid->keying_) return;
  grid->keying_ = false;  // each key press (or auto-repeat) chooses once
  grid->FireClick();
}

gboolean StringGrid::OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self) {
  auto* grid = static_cast<StringGrid*>(self);
  grid->keying_ = true;
  // Enter and Space choose the focused row, as a click on it does.
  if (!IsChooseKey(event) || !gtk_widget_has_focus(widget)) return FALSE;
  const int row = grid->Row();
  if (row < 1) return FALSE;
  grid->SetRow(row);
  grid->FireClick();
  return TRUE;
}

// The view has taken the focus: a screen reader hears of its cursor cell.
gboolean StringGrid::OnFocusInAfter(GtkWidget* widget, GdkEventFocus*, gpointer) {
  if (gtk_widget_has_focus(widget)) FocusCursorCell(GTK_TREE_VIEW(widget));
  return FALSE;
}

gboolean StringGrid::OnMoveCursor(GtkTreeView* view, GtkMovementStep, gint, gpointer self) {
  auto* grid = static_cast<StringGrid*>(self);
  // A view given the focus puts its cursor on a row without selecting it,
  // and its first Down then only selects that row where it stands: the
  // move would land where the user already is, and say nothing. With the
  // cursor's row taken as selected, the first key moves like any other.
  if (!gtk_widget_has_focus(GTK_WIDGET(view))) return FALSE;
  if (gtk_tree_selection_count_selected_rows(gtk_tree_view_get_selection(view)) > 0) return FALSE;
  const int row = grid->Row();
  if (row >= 1) grid->SetRow(row);
  return FALSE;
}

void StringGrid::OnRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*,
                                gpointer self) {
  auto* grid = static_cast<StringGrid*>(self);
  // A double click has chosen at each release, and keys choose on their
  // own; what is left is assistive technology activating a row.
  if (grid->pressing_) return;
  GdkEvent* event = gtk_get_current_event();
  const bool by_input =
      event != nullptr && (event->type == GDK_BUTTON_PRESS || event->type == GDK_2BUTTON_PRESS ||
                           event->type == GDK_3BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE ||
                           event->type == GDK_KEY_PRESS);
  if (event != nullptr) gdk_event_free(event);
  if (by_input) return;
  grid->SetRow(gtk_tree_path_get_indices(path)[0] + 1);
  grid->FireClick();
}

gboolean StringGrid::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* grid = static_cast<StringGrid*>(self);
  if (event->window == gtk_tree_view_get_bin_window(grid->view_) && event->button == 1 &&
      event->type == GDK_BUTTON_PRESS) {
    grid->pressing_ = true;
  }
  return FALSE;
}

gboolean StringGrid::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* grid = static_cast<StringGrid*>(self);
  if (!grid->pressing_ || event->button != 1) return FALSE;
  grid->pressing_ = false;
  if (event->window != gtk_tree_view_get_bin_window(grid->view_)) return FALSE;
  grid->FireClick();
  return FALSE;
}

void StringGrid::OnTitleClicked(GtkTreeViewColumn* column, gpointer self) {
  auto* grid = static_cast<StringGrid*>(self);
  if (!grid->sortable_) return;
  const auto found = std::find(grid->view_columns_.begin(), grid->view_columns_.end(), column);
  if (found == grid->view_columns_.end()) return;
  const int index = static_cast<int>(found - grid->view_columns_.begin());
  const bool ascending = index == grid->sort_column_ ? !grid->sort_ascending_ : true;
  grid->SortByColumn(index, ascending);
}

void StringGrid::CellData(GtkTreeViewColumn*, GtkCellRenderer* renderer, GtkTreeModel* model,
                          GtkTreeIter* iter, gpointer self) {
  auto* grid = static_cast<StringGrid*>(self);
  if (!grid->has_alternate_) return;
  GtkTreePath* path = gtk_tree_model_get_path(model, iter);
  const bool odd = (gtk_tree_path_get_indices(path)[0] % 2) == 1;
  gtk_tree_path_free(path);
  if (odd) {
    g_object_set(renderer, "cell-background-gdk", &grid->alternate_, nullptr);
  } else {
    g_object_set(renderer, "cell-background-set", FALSE, nullptr);
  }
}

}  // namespace toolkit
