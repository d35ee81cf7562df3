#include "toolkit/form.h"

#include <gdk/gdkx.h>

#include <algorithm>

#include "core/base/text.h"
#include "toolkit/application.h"
#include "toolkit/control.h"
#include "toolkit/dispatch.h"

namespace toolkit {
namespace {
// How long a window waits for the window manager to maximise it.
constexpr guint kMaximiseWaitMs = 500;

// The client size the window manager gave the last window it maximised;
// every maximised window of the program gets the same.
int maximised_width = -1;
int maximised_height = -1;
}  // namespace

Form::Form(const FormDesign& design)
    : name_(design.name),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      frame_(gtk_fixed_new()),
      maximized_on_show_(design.maximized) {
  g_object_ref_sink(window_);
  // Both stay valid even if the X window is destroyed from outside.
  g_object_ref_sink(frame_);
  gtk_widget_set_name(window_, name_.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), design.client_width, design.client_height);
  gtk_window_move(GTK_WINDOW(window_), design.left, design.top);
  if (design.centred) gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  if (design.stays_on_top) gtk_window_set_keep_above(GTK_WINDOW(window_), TRUE);
  if (!design.caption.empty()) SetCaption(design.caption);
  gtk_container_add(GTK_CONTAINER(window_), frame_);
  gtk_widget_show(frame_);

  g_signal_connect_after(frame_, "size-request", G_CALLBACK(OnFrameSizeRequest), this);
  g_signal_connect(frame_, "size-allocate", G_CALLBACK(OnSizeAllocate), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDeleteEvent), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(OnDestroy), this);
  Application::Instance().RegisterForm(this);
}

Form::~Form() {
  if (maximise_wait_ != 0) g_source_remove(maximise_wait_);
  Application::Instance().ForgetForm(this);
  g_signal_handlers_disconnect_by_data(frame_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
  g_object_unref(frame_);
  g_object_unref(window_);
}

void Form::AddControl(Control& control) {
  controls_.push_back(&control);
  gtk_fixed_put(GTK_FIXED(frame_), control.widget(), 0, 0);
}

void Form::MoveControl(Control& control, int left, int top) {
  gtk_fixed_move(GTK_FIXED(frame_), control.widget(), left, top);
}

void Form::SetMaxHeight(int height) {
  GdkGeometry geometry{};
  geometry.max_width = G_MAXSHORT;
  geometry.max_height = height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &geometry, GDK_HINT_MAX_SIZE);
}

void Form::SetSystemMenuOnly() {
  gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
}

void Form::SetTabOrder(const std::vector<Control*>& controls) {
  GList* chain = nullptr;
  for (Control* control : controls) chain = g_list_append(chain, control->widget());
  gtk_container_set_focus_chain(GTK_CONTAINER(frame_), chain);
  g_list_free(chain);
}

void Form::SetCaption(const std::string& caption) {
  gtk_window_set_title(GTK_WINDOW(window_), core::DisplayUtf8(caption).c_str());
}

std::string Form::Caption() const {
  const char* title = gtk_window_get_title(GTK_WINDOW(window_));
  return title != nullptr ? title : "";
}

void Form::SetColor(Color color) {
  color_ = color;
  const GdkColor c = ToGdkColor(color);
  gtk_widget_modify_bg(window_, GTK_STATE_NORMAL, &c);
  gtk_widget_modify_bg(window_, GTK_STATE_INSENSITIVE, &c);
}

void Form::SetIcon(GdkPixbuf* icon) {
  gtk_window_set_icon(GTK_WINDOW(window_), icon);
  g_object_unref(icon);
}

void Form::Show() {
  if (Visible()) {
    gtk_window_present(GTK_WINDOW(window_));
    return;
  }
  // The show event runs before the window appears, so it comes up already
  // filled; an end of the program asked for meanwhile keeps it off screen.
  RunHandler(OnShow);
  if (Application::Instance().terminated() && Application::Instance().main_form() == this) return;
  if (maximized_on_show_) ShowMaximised();
  gtk_widget_show_all(frame_);
  gtk_widget_show(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

void Form::ShowMaximised() {
  gtk_window_maximize(GTK_WINDOW(window_));
  // A window shown again comes back at the size it was laid out at, which
  // is the maximised size unless the screen changed meanwhile.
  if (last_width_ > 0) gtk_window_resize(GTK_WINDOW(window_), last_width_, last_height_);
  GdkScreen* screen = gtk_widget_get_screen(window_);
  if (!gdk_x11_screen_supports_net_wm_hint(
          screen, gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT"))) {
    return;
  }
  // The window manager maps the window at the size asked for and maximises
  // it after; the layout waits for the maximised size, for a moment at most.
  // A window shown maximised for the first time is laid out before it is
  // built on screen, at the size maximised windows get here, and asks for
  // that size: it then appears once, laid out, with its fonts loaded once.
  if (last_width_ < 0 && maximised_width > 0) {
    gtk_window_resize(GTK_WINDOW(window_), maximised_width, maximised_height);
    last_width_ = maximised_width;
    last_height_ = maximised_height;
    RunHandler(OnResize);
  }
  gtk_window_get_size(GTK_WINDOW(window_), &shown_width_, &shown_height_);
  maximise_pending_ = true;
  if (maximise_wait_ != 0) g_source_remove(maximise_wait_);
  maximise_wait_ = g_timeout_add(kMaximiseWaitMs, OnMaximiseWaitOver, this);
}

void Form::Hide() { gtk_widget_hide(window_); }

bool Form::Visible() const { return gtk_widget_get_visible(window_) != FALSE; }

void Form::Close() {
  if (Application::Instance().main_form() == this) {
    RunHandler(OnClose);
    Application::Instance().Terminate();
    return;
  }
  RunHandler(OnClose);
  Hide();
}

void Form::SetEnabled(bool enabled) { gtk_widget_set_sensitive(frame_, enabled); }

bool Form::Enabled() const { return gtk_widget_get_sensitive(frame_) != FALSE; }

int Form::ClientWidth() const { return std::max(last_width_, 0); }

int Form::ClientHeight() const { return std::max(last_height_, 0); }

void Form::Resize(int width, int height) { gtk_window_resize(GTK_WINDOW(window_), width, height); }

void Form::OnFrameSizeRequest(GtkWidget*, GtkRequisition* requisition, gpointer) {
  // The components may reach beyond the window; the window stays free to
  // shrink below them.
  requisition->width = 1;
  requisition->height = 1;
}

void Form::LayOutIfResized() {
  GtkAllocation allocation;
  gtk_widget_get_allocation(frame_, &allocation);
  if (allocation.width == last_width_ && allocation.height == last_height_) return;
  // The size the window is mapped at, before the window manager maximises
  // it, is passed over.
  if (maximise_pending_ && allocation.width == shown_width_ && allocation.height == shown_height_) {
    return;
  }
  maximise_pending_ = false;
  last_width_ = allocation.width;
  last_height_ = allocation.height;
  GdkWindow* window = gtk_widget_get_window(window_);
  if (maximized_on_show_ && window != nullptr &&
      (gdk_window_get_state(window) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_WITHDRAWN)) ==
          GDK_WINDOW_STATE_MAXIMIZED) {
    maximised_width = last_width_;
    maximised_height = last_height_;
  }
  RunHandler(OnResize);
}

void Form::OnSizeAllocate(GtkWidget*, GtkAllocation*, gpointer self) {
  static_cast<Form*>(self)->LayOutIfResized();
}

gboolean Form::OnMaximiseWaitOver(gpointer self) {
  auto* form = static_cast<Form*>(self);
  form->maximise_wait_ = 0;
  // No window manager maximised the window: it stays at the size it has.
  form->maximise_pending_ = false;
  form->LayOutIfResized();
  return FALSE;
}

void Form::OnDestroy(GtkWidget*, gpointer self) {
  // Only an outside force destroys a window before the program ends; the
  // main window gone means the program is done.
  if (Application::Instance().main_form() == self) Application::Instance().Terminate();
}

gboolean Form::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<Form*>(self)->Close();
  return TRUE;  // the window is hidden or the program ends; never destroyed here
}

}  // namespace toolkit
