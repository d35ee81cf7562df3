#include "toolkit/spoken.h"

#include "core/base/text.h"

namespace toolkit {
namespace {

// An accessible object standing for nothing drawn: a label, or a
// notification holding one label. It always reports itself visible and
// showing, as a screen reader only reads such objects.
struct UnseenObject {
  AtkObject parent;
  AtkObject* child;  // not owned: the label of a notification
};

struct UnseenObjectClass {
  AtkObjectClass parent_class;
};

G_DEFINE_TYPE(UnseenObject, unseen_object, ATK_TYPE_OBJECT)

void unseen_object_init(UnseenObject* self) { self->child = nullptr; }

gint UnseenChildCount(AtkObject* object) {
  return reinterpret_cast<UnseenObject*>(object)->child != nullptr ? 1 : 0;
}

AtkObject* UnseenRefChild(AtkObject* object, gint index) {
  AtkObject* child = reinterpret_cast<UnseenObject*>(object)->child;
  if (index != 0 || child == nullptr) return nullptr;
  return ATK_OBJECT(g_object_ref(child));
}

// The label is the one child of its notification; the notification is no
// child of the window (the window's components keep their places), so a
// screen reader walking the window never meets it.
gint UnseenIndexInParent(AtkObject* object) {
  AtkObject* parent = object->accessible_parent;
  if (parent != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(parent, unseen_object_get_type())) return 0;
  return -1;
}

AtkStateSet* UnseenRefStateSet(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(unseen_object_parent_class)->ref_state_set(object);
  atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  atk_state_set_add_state(states, ATK_STATE_SHOWING);
  return states;
}

void unseen_object_class_init(UnseenObjectClass* klass) {
  AtkObjectClass* atk_class = ATK_OBJECT_CLASS(klass);
  atk_class->get_n_children = UnseenChildCount;
  atk_class->ref_child = UnseenRefChild;
  atk_class->get_index_in_parent = UnseenIndexInParent;
  atk_class->ref_state_set = UnseenRefStateSet;
}

UnseenObject* NewUnseen(AtkRole role, AtkObject* parent) {
  auto* object = static_cast<UnseenObject*>(g_object_new(unseen_object_get_type(), nullptr));
  atk_object_set_role(ATK_OBJECT(object), role);
  atk_object_set_parent(ATK_OBJECT(object), parent);
  return object;
}

constexpr char kNotificationKey[] = "toolkit-notification";
constexpr char kNotificationTextKey[] = "toolkit-notification-text";
constexpr char kGroupNameKey[] = "toolkit-group-name";

}  // namespace

void Announce(const Control& from, const std::string& text) {
  GtkWidget* window = gtk_widget_get_toplevel(from.widget());
  if (!GTK_IS_WINDOW(window)) return;
  AtkObject* window_accessible = gtk_widget_get_accessible(window);
  if (ATK_IS_NO_OP_OBJECT(window_accessible)) return;
  auto* notification =
      static_cast<UnseenObject*>(g_object_get_data(G_OBJECT(window), kNotificationKey));
  if (notification == nullptr) {
    notification = NewUnseen(ATK_ROLE_NOTIFICATION, window_accessible);
    UnseenObject* label = NewUnseen(ATK_ROLE_LABEL, ATK_OBJECT(notification));
    notification->child = ATK_OBJECT(label);
    // The window holds both; the label holds its parent, so the two go
    // together when the window goes.
    g_object_set_data_full(G_OBJECT(window), kNotificationKey, notification, g_object_unref);
    g_object_set_data_full(G_OBJECT(window), kNotificationTextKey, label, g_object_unref);
  }
  atk_object_set_name(notification->child, core::DisplayUtf8(text).c_str());
  atk_object_notify_state_change(ATK_OBJECT(notification), ATK_STATE_SHOWING, TRUE);
}

void SetGroupName(std::initializer_list<const Control*> members, const std::string& name) {
  if (members.size() == 0) return;
  const Control& first = **members.begin();
  AtkObject* first_accessible = first.Accessible();
  if (ATK_IS_NO_OP_OBJECT(first_accessible)) return;
  UnseenObject* label = NewUnseen(ATK_ROLE_LABEL, atk_object_get_parent(first_accessible));
  atk_object_set_name(ATK_OBJECT(label), core::DisplayUtf8(name).c_str());
  // GTK's accessible radio button makes its group relation when first
  // asked for its relations, and fails (with a critical warning) if the set
  // holds another relation by then: it is asked first.
  for (const Control* member : members)
    g_object_unref(atk_object_ref_relation_set(member->Accessible()));
  for (const Control* member : members) {
    atk_object_add_relationship(member->Accessible(), ATK_RELATION_LABELLED_BY, ATK_OBJECT(label));
    atk_object_add_relationship(ATK_OBJECT(label), ATK_RELATION_LABEL_FOR, member->Accessible());
  }
  g_object_set_data_full(G_OBJECT(first.widget()), kGroupNameKey, label, g_object_unref);
}

}  // namespace toolkit
