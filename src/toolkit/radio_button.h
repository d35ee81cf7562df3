// Radio buttons; buttons created with the same group share one choice.
#pragma once

#include <string>

#include "toolkit/control.h"

namespace toolkit {

class RadioButton : public Control {
 public:
  // `group` is another button of the group, or nullptr for the first.
  RadioButton(Form& owner, const Placement& placement, RadioButton* group);

  bool Checked() const;
  void SetChecked(bool checked);
};

}  // namespace toolkit
