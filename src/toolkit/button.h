// Push buttons: one with a caption, one with a picture only. Click() runs
// the click event in code, also while the button's window is disabled.
#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"

namespace toolkit {

class Button : public Control {
 public:
  Button(Form& owner, const Placement& placement);
  // A picture button: `picture` is shown instead of a caption.
  Button(Form& owner, const Placement& placement, GdkPixbuf* picture);

  std::string Caption() const;
  void Click();

  std::function<void()> OnClick;

 private:
  static void OnClicked(GtkButton* button, gpointer self);
};

}  // namespace toolkit
