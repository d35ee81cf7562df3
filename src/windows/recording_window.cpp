#include "windows/recording_window.h"

#include "windows/pictures.h"

namespace {
const toolkit::FormDesign kDesign{"Form3",
                                  640,
                                  180,
                                  234,
                                  168,
                                  /*maximized=*/false,
                                  /*centred=*/true,
                                  /*stays_on_top=*/true};
constexpr int kMaxHeight = 180;
}  // namespace

RecordingWindow::RecordingWindow(Program&)
    : Form(kDesign),
      surah_label(*this, "Label1", "Surat", 16, 16),
      start_button(*this, "Button1", "Mulai rekam", {16, 64, 180, 48}),
      stop_and_save_button(*this, "Button2", "Berhenti dan simpan", {212, 64, 216, 48}),
      test_recording_button(*this, "Button3", "Test hasil rekaman", {444, 64, 180, 48}) {
  SetCaption("Rekam");
  SetColor(toolkit::kSkyBlue);
  GdkPixbuf* icon = NewIconA();
  SetIcon(icon);
  g_object_unref(icon);
  for (toolkit::Button* button : {&start_button, &stop_and_save_button, &test_recording_button})
    button->SetFontHeight(27);
  surah_label.SetFontHeight(27);
  SetMaxHeight(kMaxHeight);
  SetSystemMenuOnly();
}

RecordingWindow::~RecordingWindow() = default;
