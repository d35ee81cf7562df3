// A one-line edit box, with a key-press event that sees each typed
// character (Enter arrives as character 13).
#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"

namespace toolkit {

class Edit : public Control {
 public:
  // The placement's caption is the box's first text.
  Edit(Form& owner, const Placement& placement);

  void SetText(const std::string& text);
  std::string Text() const;
  void SetCentred(bool centred);

  // Called with the key's character; the key is passed on afterwards.
  std::function<void(char& key)> OnKeyPress;

 private:
  static gboolean OnKeyPressEvent(GtkWidget* widget, GdkEventKey* event, gpointer self);
};

}  // namespace toolkit
