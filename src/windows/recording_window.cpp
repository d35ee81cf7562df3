#include "windows/recording_window.h"

#include "windows/pictures.h"

namespace {
using Part = core::RecordingPart;
}  // namespace

RecordingWindow::RecordingWindow()
    : Form(FormDesignOf(core::kRecordingFrame)),
      surah_label(*this, Placed(Part::kSurahLabel)),
      start_button(*this, Placed(Part::kStartButton)),
      stop_and_save_button(*this, Placed(Part::kStopAndSaveButton)),
      test_recording_button(*this, Placed(Part::kTestRecordingButton)) {
  SetColor(toolkit::kSkyBlue);
  SetIcon(NewGreenBookIcon());
  ApplyDesignFonts<Part>([this](Part part) { return ControlOf(part); });
  DescribeForScreenReaders<Part>([this](Part part) { return ControlOf(part); });
  // No taller than its design.
  SetMaxHeight(core::kRecordingFrame.client_height);
  SetSystemMenuOnly();
}

RecordingWindow::~RecordingWindow() = default;

PartControl RecordingWindow::ControlOf(Part part) {
  switch (part) {
    case Part::kSurahLabel:
      return surah_label;
    case Part::kStartButton:
      return start_button;
    case Part::kStopAndSaveButton:
      return stop_and_save_button;
    case Part::kTestRecordingButton:
      return test_recording_button;
    case Part::kCount:
      break;
  }
  return surah_label;  // not reached: every part is listed above
}
