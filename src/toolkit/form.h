// A top-level window with its components at fixed places, and the create,
// show, resize and close events. The window stays freely resizable: the
// fixed frame never pins a minimum size, whatever the components reach.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/color.h"

namespace toolkit {

class Control;

struct FormDesign {
  std::string name;  // "Form1"
  int client_width = 640;
  int client_height = 480;
  int left = 0;
  int top = 0;
  bool maximized = false;  // opened maximised
  bool centred = false;    // placed at the screen centre
  bool stays_on_top = false;
  std::string caption{};  // empty: none yet
};

class Form {
 public:
  explicit Form(const FormDesign& design);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  GtkWidget* window() const { return window_; }
  const std::string& name() const { return name_; }

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetColor(Color color);
  Color color() const { return color_; }
  // The window keeps the icon and drops the caller's reference to it.
  void SetIcon(GdkPixbuf* icon);

  // Runs the show event, then shows the window (maximised if so designed);
  // a window already shown is only brought to the front.
  void Show();
  void Hide();
  bool Visible() const;
  // The main form's close ends the application; another form's close runs
  // its close event and hides it.
  void Close();

  // A disabled form stays visible and takes no input.
  void SetEnabled(bool enabled);
  bool Enabled() const;

  // The size of the client area the window was last laid out at.
  int ClientWidth() const;
  int ClientHeight() const;
  // Sets the window's size (what a user's drag would do).
  void Resize(int width, int height);

  std::function<void()> OnShow;
  std::function<void()> OnResize;
  std::function<void()> OnClose;

  // The window can never be made taller than this.
  void SetMaxHeight(int height);
  // Only the close box on the title bar: no maximise or minimise.
  void SetSystemMenuOnly();

  // The order in which Tab walks the components.
  void SetTabOrder(const std::vector<Control*>& controls);

  // The components, in the order they were placed.
  const std::vector<Control*>& controls() const { return controls_; }

  // Used by the components.
  void AddControl(Control& control);
  void MoveControl(Control& control, int left, int top);

 private:
  void ShowMaximised();
  // Runs the resize event when the size differs from the last layout's.
  void LayOutIfResized();
  static void OnSizeAllocate(GtkWidget* widget, GtkAllocation* allocation, gpointer self);
  static gboolean OnMaximiseWaitOver(gpointer self);
  static void OnDestroy(GtkWidget* widget, gpointer self);
  static gboolean OnDeleteEvent(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void OnFrameSizeRequest(GtkWidget* widget, GtkRequisition* requisition, gpointer self);

  std::string name_;
  GtkWidget* window_;
  GtkWidget* frame_;  // the fixed container holding the components
  std::vector<Control*> controls_;
  Color color_{};
  bool maximized_on_show_;
  int last_width_ = -1;  // the size the window was last laid out at
  int last_height_ = -1;
  // Shown maximised and waiting for the window manager to do it.
  bool maximise_pending_ = false;
  int shown_width_ = 0;
  int shown_height_ = 0;
  guint maximise_wait_ = 0;
};

}  // namespace toolkit
