// A grid of text cells over a GTK list view. Row 0 is the title row (the
// view's column headers); rows 1.. are the data rows. Column 0 is a fixed
// column of width 0 that shows nothing. The click event fires on a mouse
// click on a row (also the row already selected), on every keyboard move
// of the selection, on Enter or Space on the focused row and when
// assistive technology activates a row; clicking a column title sorts the
// rows by that column.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/control.h"

namespace toolkit {

enum class CellAlignment { kLeft, kCentre, kRight };

struct GridColumn {
  std::string title;
  int width = 64;  // 0 hides the column
  CellAlignment alignment = CellAlignment::kLeft;
  bool numeric = false;  // sorts by number rather than by text
};

class StringGrid : public Control {
 public:
  // `columns` holds every column, the fixed column 0 included; the
  // placement's caption is not used.
  StringGrid(Form& owner, const Placement& placement, std::vector<GridColumn> columns);
  ~StringGrid() override;

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int RowCount() const;
  // Keeps the title row; rows are added empty or taken off the end.
  void SetRowCount(int rows);
  // Replaces every data row with these, cells[i] in column i, in no
  // column's order.
  void ReplaceRows(const std::vector<std::vector<std::string>>& rows);
  // The same for `rows` rows whose texts `row_texts(r, cells)` points to,
  // row r (from 0) in *cells[0 .. ColumnCount() - 1], each valid until the
  // next call; the grid copies them only into its store.
  using RowTexts = std::function<void(std::size_t row, const std::string** cells)>;
  void ReplaceRows(std::size_t rows, const RowTexts& row_texts);

  // The text of a cell; the title row's cells and cells outside the grid
  // read as empty text.
  std::string Cell(int column, int row) const;
  void SetCell(int column, int row, const std::string& text);
  std::string ColumnTitle(int column) const;

  // The selected row, 0 when no data row is selected.
  int Row() const;
  // Selects a row without firing the click event.
  void SetRow(int row);
  // Scrolls the row into the middle of the view, now or, before the view
  // has its size, as soon as it has.
  void ScrollToRow(int row);

  void SetColumnWidth(int column, int width);
  int ColumnWidth(int column) const;
  void SetDefaultRowHeight(int height);
  int DefaultRowHeight() const { return row_height_; }
  void SetAlternateColor(Color color);
  void SetSortable(bool sortable);
  // Sorts the data rows by one column, as a click on its title does.
  void SortByColumn(int column, bool ascending);

  // Makes the view draw every row at one height; the fastest way to show
  // thousands of rows.
  void UseFixedRowHeights();

  GtkTreeView* view() const { return view_; }

  std::function<void()> OnClick;

 protected:
  GtkWidget* focus_widget() const override { return GTK_WIDGET(view_); }

 private:
  bool IterOfRow(int row, GtkTreeIter* iter) const;
  void ApplyRowHeight();
  void ApplyColumnWidth(int column);
  GtkListStore* NewStore() const;
  void ForgetTexts();
  void ForgetSortOrder();
  void FireClick();
  static void OnCursorChanged(GtkTreeView* view, gpointer self);
  static gboolean OnFocusInAfter(GtkWidget* widget, GdkEventFocus* event, gpointer self);
  static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean OnMoveCursor(GtkTreeView* view, GtkMovementStep step, gint count, gpointer self);
  static void OnRowActivated(GtkTreeView* view, GtkTreePath* path, GtkTreeViewColumn* column,
                             gpointer self);
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static void OnTitleClicked(GtkTreeViewColumn* column, gpointer self);
  static void CellData(GtkTreeViewColumn* column, GtkCellRenderer* renderer, GtkTreeModel* model,
                       GtkTreeIter* iter, gpointer self);

  std::vector<GridColumn> columns_;
  std::vector<GtkTreeViewColumn*> view_columns_;
  std::vector<GtkCellRenderer*> renderers_;
  GtkCellRenderer* filler_renderer_ = nullptr;  // the empty column's
  GtkTreeView* view_;
  GtkListStore* store_;
  // The rows last taken away by emptying the grid, kept until rows come
  // again: the same rows are then shown from it as they are. Emptying
  // first is what the search window does before every search; without it,
  // the same rows are shown from the store in place.
  GtkListStore* spare_ = nullptr;
  // Every cell's text of the spare rows, or else of the rows shown, row
  // after row, each ended by a NUL; texts_known_ tells whether they are.
  std::string known_texts_;
  bool texts_known_ = false;
  int row_height_ = 20;
  bool has_alternate_ = false;
  GdkColor alternate_{};
  bool sortable_ = false;
  int sort_column_ = -1;
  bool sort_ascending_ = true;
  bool pressing_ = false;  // a mouse button is down on the rows
  bool keying_ = false;    // a key is down in the view
  int quiet_ = 0;          // selection changes made in code
  bool fixed_heights_ = false;
};

}  // namespace toolkit
