// The recording window. Recording is not available on this platform, so
// the window is created with the others and never shown.
#pragma once

#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

class RecordingWindow : public toolkit::Form {
 public:
  RecordingWindow();
  ~RecordingWindow() override;

  // Components; their widget names and places are in the design table.
  toolkit::Label surah_label;             // "Surat"
  toolkit::Button start_button;           // "Mulai rekam"
  toolkit::Button stop_and_save_button;   // "Berhenti dan simpan"
  toolkit::Button test_recording_button;  // "Test hasil rekaman"
};
