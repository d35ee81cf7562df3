// Push buttons: one with a caption, one with a picture only. Click() runs
// the click event in code, also while the button's window is disabled.
#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"

namespace toolkit {

class Button : public Control {
 public:
  Button(Form& owner, std::string name, const std::string& caption, const Bounds& bounds);
  // A picture button: `picture` is shown instead of a caption.
  Button(Form& owner, std::string name, GdkPixbuf* picture, const Bounds& bounds);

  std::string Caption() const;
  void Click();

  std::function<void()> OnClick;

 private:
  static void OnClicked(GtkButton* button, gpointer self);
};

}  // namespace toolkit
