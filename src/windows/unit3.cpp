#include "windows/unit3.h"

#include "windows/pictures.h"

namespace {
const toolkit::FormDesign kDesign{"Form3", 640, 180, 234, 168, /*maximized=*/false,
                                  /*centred=*/true, /*stays_on_top=*/true};
constexpr int kMaxHeight = 180;
}  // namespace

TForm3::TForm3(Program&)
    : Form(kDesign),
      Label1(*this, "Label1", "Surat", 16, 16),
      Button1(*this, "Button1", "Mulai rekam", {16, 64, 180, 48}),
      Button2(*this, "Button2", "Berhenti dan simpan", {212, 64, 216, 48}),
      Button3(*this, "Button3", "Test hasil rekaman", {444, 64, 180, 48}) {
  SetCaption("Rekam");
  SetColor(toolkit::kSkyBlue);
  GdkPixbuf* icon = NewIconA();
  SetIcon(icon);
  g_object_unref(icon);
  for (toolkit::Button* button : {&Button1, &Button2, &Button3}) button->SetFontHeight(27);
  Label1.SetFontHeight(27);
  SetMaxHeight(kMaxHeight);
  SetSystemMenuOnly();
}

TForm3::~TForm3() = default;
