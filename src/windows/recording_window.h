// The recording window. Recording is not available on this platform: the
// window is built when first wanted and never shown.
#pragma once

#include "design/window_design.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "windows/window_parts.h"

class RecordingWindow : public toolkit::Form {
 public:
  RecordingWindow();
  ~RecordingWindow() override;

  // Components; their widget names, places and captions are in the design
  // table.
  toolkit::Label surah_label;
  toolkit::Button start_button;
  toolkit::Button stop_and_save_button;
  toolkit::Button test_recording_button;

 private:
  PartControl ControlOf(core::RecordingPart part);
};
