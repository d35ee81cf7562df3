#include "windows/recording_window.h"

#include <glib-object.h>

#include "core/window_design.h"
#include "windows/pictures.h"
#include "windows/window_parts.h"

namespace {

using Part = core::RecordingPart;

const toolkit::FormDesign kDesign{.name = "Form3",
                                  .client_width = 640,
                                  .client_height = 180,
                                  .left = 234,
                                  .top = 168,
                                  .centred = true,
                                  .stays_on_top = true};
// The window can be made no taller than its design.
constexpr int kMaxHeight = 180;

}  // namespace

RecordingWindow::RecordingWindow()
    : Form(kDesign),
      surah_label(*this, WidgetName(Part::kSurahLabel), "Surat",
                  core::DesignOf(Part::kSurahLabel).place.left,
                  core::DesignOf(Part::kSurahLabel).place.top),
      start_button(*this, WidgetName(Part::kStartButton), "Mulai rekam",
                   DesignBounds(Part::kStartButton)),
      stop_and_save_button(*this, WidgetName(Part::kStopAndSaveButton), "Berhenti dan simpan",
                           DesignBounds(Part::kStopAndSaveButton)),
      test_recording_button(*this, WidgetName(Part::kTestRecordingButton), "Test hasil rekaman",
                            DesignBounds(Part::kTestRecordingButton)) {
  SetCaption("Rekam");
  SetColor(toolkit::kSkyBlue);
  GdkPixbuf* icon = NewGreenBookIcon();
  SetIcon(icon);
  g_object_unref(icon);
  ApplyDesignFonts<Part>([this](Part part) -> PartControl {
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
  });
  SetMaxHeight(kMaxHeight);
  SetSystemMenuOnly();
}

RecordingWindow::~RecordingWindow() = default;
