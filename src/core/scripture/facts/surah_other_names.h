// Other names of surahs in common use, and surahs called by their opening
// words, each with the public page that uses it. Sources and licences in
// README.md here.
#pragma once

#include <string_view>

namespace core::facts {

struct SurahOtherName {
  int surah;
  std::string_view names;   // comma-separated spellings of one name
  std::string_view source;  // a public page that calls the surah so
};

inline constexpr SurahOtherName kSurahOtherNames[] = {
    {1, "ummul kitab,ummul kitaab,umm al-kitab",
     "https://bangun.solusijodoh.com/sebutan-surat-al-fatihah"},
    {1, "ummul quran,ummul qur'an",
     "https://saifur-ashaqi.blogspot.com/2018/12/nama-nama-lain-surah-al-fatihah.html"},
    {1, "as-sab'ul matsani,sab'ul matsani",
     "https://saifur-ashaqi.blogspot.com/2018/12/nama-nama-lain-surah-al-fatihah.html"},
    {17, "bani israil,bani isra'il,bani israel",
     "https://muslim.okezone.com/murottal/surat/17/al-isra"},
    {58, "al-mujadalah,al-mujaadalah", "https://muslim.okezone.com/murottal/surat/58/al-mujadilah"},
    {96, "iqra bismi rabbika,iqro' bismi robbika",
     "http://stitattaqwa.blogspot.com/2011/08/jumlah-surah-dalam-al-quran.html"},
    {109, "qul ya ayyuhal kafirun,qulya ayyuhal kafirun",
     "https://slides.com/surahalquran/surat-al-kafirun/fullscreen"},
    {111, "tabbat,tabbat yada", "https://bangun-2f8.pages.dev/surat-tabbat-yada-dan-terjemahannya"},
    {112, "at-tauhid,at-tawhid",
     "https://kiwix.obulou.my/content/wikipedia_ms_all_mini_2025-10/Surah_Al-Ikhlas"},
};

}  // namespace core::facts
