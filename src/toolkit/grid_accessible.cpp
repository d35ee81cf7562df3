#include "toolkit/grid_accessible.h"

#include <cstring>

namespace toolkit {
namespace {

// The grid's view: a tree view of its own type, so that its accessible
// object can be of a type of our own too (below).
struct GridView {
  GtkTreeView parent;
};
struct GridViewClass {
  GtkTreeViewClass parent_class;
};
G_DEFINE_TYPE(GridView, grid_view, GTK_TYPE_TREE_VIEW)
void grid_view_init(GridView*) {}
void grid_view_class_init(GridViewClass*) {}

// GTK's accessible tree view makes the cell under the cursor the focused
// one whenever that cell is first asked for, whether the view has the
// keyboard focus or not, and says so (active-descendant-changed). A screen
// reader reviewing the whole window asks for every cell and then takes the
// list's cursor cell for the focus, while the keyboard is elsewhere. A cell
// made while the view lacks the focus is therefore not focused.
AtkObjectClass* tree_object_class = nullptr;  // GTK's own object behaviour

AtkObject* UnlessFocused(AtkObject* table, AtkObject* cell) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(table));
  if (cell != nullptr && widget != nullptr && !gtk_widget_has_focus(widget)) {
    // A cell's state set is its own, handed out with a reference.
    AtkStateSet* states = atk_object_ref_state_set(cell);
    atk_state_set_remove_state(states, ATK_STATE_FOCUSED);
    g_object_unref(states);
  }
  return cell;
}

AtkObject* GridRefChild(AtkObject* object, gint index) {
  return UnlessFocused(object, tree_object_class->ref_child(object, index));
}

void GridAccessibleClassInit(gpointer klass, gpointer) {
  tree_object_class = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
  ATK_OBJECT_CLASS(klass)->ref_child = GridRefChild;
}

// The accessible object of a grid is GTK's own for tree views, except that
// the empty filler column is not reported as a column: a screen reader
// counts and names only the grid's real columns.
AtkTableIface* tree_table = nullptr;  // GTK's own table behaviour

gint GridColumnCount(AtkTable* table) {
  gint count = tree_table->get_n_columns(table);
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(table));
  if (widget == nullptr) return count;
  GList* columns = gtk_tree_view_get_columns(GTK_TREE_VIEW(widget));
  GList* last = g_list_last(columns);
  if (last != nullptr && g_object_get_data(G_OBJECT(last->data), kGridFillerKey) != nullptr &&
      gtk_tree_view_column_get_visible(GTK_TREE_VIEW_COLUMN(last->data))) {
    --count;
  }
  g_list_free(columns);
  return count;
}

AtkObject* GridRefAt(AtkTable* table, gint row, gint column) {
  return UnlessFocused(ATK_OBJECT(table), tree_table->ref_at(table, row, column));
}

void GridTableInit(gpointer iface, gpointer) {
  auto* table = static_cast<AtkTableIface*>(iface);
  tree_table = static_cast<AtkTableIface*>(g_type_interface_peek_parent(iface));
  // Everything as for any tree view, but the count of columns.
  std::memcpy(reinterpret_cast<char*>(table) + sizeof(GTypeInterface),
              reinterpret_cast<const char*>(tree_table) + sizeof(GTypeInterface),
              sizeof(AtkTableIface) - sizeof(GTypeInterface));
  table->get_n_columns = GridColumnCount;
  table->ref_at = GridRefAt;
}

// GTK's accessible tree view answers a point outside every row (below
// the last one, say) with nothing, but warns each time; a screen reader
// asks for such points as it follows the mouse or reviews the window. The
// grid answers nothing there without a word, and leaves every point on a
// row to GTK.
AtkComponentIface* tree_component = nullptr;  // GTK's own component behaviour

AtkObject* GridRefAccessibleAtPoint(AtkComponent* component, gint x, gint y,
                                    AtkCoordType coord_type) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(component));
  if (widget == nullptr) return nullptr;
  // The point in the view's row area, measured as GTK's own lookup does.
  gint view_x = 0, view_y = 0;
  atk_component_get_extents(component, &view_x, &view_y, nullptr, nullptr, coord_type);
  gint bin_x = 0, bin_y = 0;
  gtk_tree_view_convert_widget_to_bin_window_coords(GTK_TREE_VIEW(widget), x, y, &bin_x, &bin_y);
  GtkTreePath* path = nullptr;
  if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(widget), bin_x - view_x, bin_y - view_y, &path,
                                     nullptr, nullptr, nullptr)) {
    return nullptr;
  }
  gtk_tree_path_free(path);
  return tree_component->ref_accessible_at_point(component, x, y, coord_type);
}

void GridComponentInit(gpointer iface, gpointer) {
  auto* component = static_cast<AtkComponentIface*>(iface);
  tree_component = static_cast<AtkComponentIface*>(g_type_interface_peek_parent(iface));
  // Everything as for any tree view, but the lookup of a point.
  std::memcpy(reinterpret_cast<char*>(component) + sizeof(GTypeInterface),
              reinterpret_cast<const char*>(tree_component) + sizeof(GTypeInterface),
              sizeof(AtkComponentIface) - sizeof(GTypeInterface));
  component->ref_accessible_at_point = GridRefAccessibleAtPoint;
}

GType GridAccessibleType() {
  static GType type = G_TYPE_INVALID;
  if (type != G_TYPE_INVALID) return type;
  // The accessible type GTK's accessibility module gives tree views; none
  // when no module is loaded (nobody reads the screen).
  const GType parent = atk_object_factory_get_accessible_type(
      atk_registry_get_factory(atk_get_default_registry(), GTK_TYPE_TREE_VIEW));
  if (!g_type_is_a(parent, GTK_TYPE_ACCESSIBLE) || !g_type_is_a(parent, ATK_TYPE_TABLE)) {
    return G_TYPE_INVALID;
  }
  GTypeQuery query;
  g_type_query(parent, &query);
  GTypeInfo info{};
  info.class_size = static_cast<guint16>(query.class_size);
  info.instance_size = static_cast<guint16>(query.instance_size);
  info.class_init = GridAccessibleClassInit;
  type = g_type_register_static(parent, "ToolkitGridAccessible", &info, GTypeFlags(0));
  const GInterfaceInfo table_info{GridTableInit, nullptr, nullptr};
  g_type_add_interface_static(type, ATK_TYPE_TABLE, &table_info);
  if (g_type_is_a(parent, ATK_TYPE_COMPONENT)) {
    const GInterfaceInfo component_info{GridComponentInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component_info);
  }
  return type;
}

struct GridAccessibleFactory {
  AtkObjectFactory parent;
};
struct GridAccessibleFactoryClass {
  AtkObjectFactoryClass parent_class;
};
G_DEFINE_TYPE(GridAccessibleFactory, grid_accessible_factory, ATK_TYPE_OBJECT_FACTORY)
void grid_accessible_factory_init(GridAccessibleFactory*) {}

AtkObject* CreateGridAccessible(GObject* view) {
  auto* accessible = ATK_OBJECT(g_object_new(GridAccessibleType(), nullptr));
  atk_object_initialize(accessible, view);
  return accessible;
}

GType GridAccessibleTypeOfFactory() { return GridAccessibleType(); }

void grid_accessible_factory_class_init(GridAccessibleFactoryClass* klass) {
  klass->parent_class.create_accessible = CreateGridAccessible;
  klass->parent_class.get_accessible_type = GridAccessibleTypeOfFactory;
}

}  // namespace

GtkTreeView* NewGridView(GtkTreeModel* model) {
  static const bool registered = [] {
    if (GridAccessibleType() == G_TYPE_INVALID) return false;
    atk_registry_set_factory_type(atk_get_default_registry(), grid_view_get_type(),
                                  grid_accessible_factory_get_type());
    return true;
  }();
  (void)registered;
  return GTK_TREE_VIEW(g_object_new(grid_view_get_type(), "model", model, nullptr));
}

// The cursor cell is the focused one again, also when it was first made
// while the focus was elsewhere (GTK then keeps it and says nothing).
void FocusCursorCell(GtkTreeView* view) {
  GtkWidget* widget = GTK_WIDGET(view);
  const GType grid_type = GridAccessibleType();
  if (grid_type == G_TYPE_INVALID) return;
  AtkObject* table = gtk_widget_get_accessible(widget);
  if (!G_TYPE_CHECK_INSTANCE_TYPE(table, grid_type)) return;
  GtkTreePath* path = nullptr;
  GtkTreeViewColumn* column = nullptr;
  gtk_tree_view_get_cursor(GTK_TREE_VIEW(widget), &path, &column);
  if (path == nullptr || column == nullptr) {
    if (path != nullptr) gtk_tree_path_free(path);
    return;
  }
  const gint row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  gint visible_column = 0;
  GList* columns = gtk_tree_view_get_columns(GTK_TREE_VIEW(widget));
  for (GList* item = columns; item != nullptr && item->data != column; item = item->next) {
    if (gtk_tree_view_column_get_visible(GTK_TREE_VIEW_COLUMN(item->data))) ++visible_column;
  }
  g_list_free(columns);
  AtkObject* cell = atk_table_ref_at(ATK_TABLE(table), row, visible_column);
  if (cell == nullptr) return;
  AtkStateSet* states = atk_object_ref_state_set(cell);
  if (!atk_state_set_contains_state(states, ATK_STATE_FOCUSED)) {
    atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    atk_object_notify_state_change(cell, ATK_STATE_FOCUSED, TRUE);
    g_signal_emit_by_name(table, "active-descendant-changed", cell);
  }
  g_object_unref(states);
  g_object_unref(cell);
}

}  // namespace toolkit
