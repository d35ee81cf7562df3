// Passages known by a popular name ("ayat kursi", "tiga qul", "juz amma"),
// the verses each name stands for and the public page that says so. Only
// names whose verses every teacher agrees on. Sources in README.md here.
#pragma once

#include <string_view>

namespace core::facts {

struct PassageName {
  std::string_view names;  // comma-separated spellings of one name
  int first_surah, first_verse, last_surah, last_verse;
  std::string_view source;  // a public page that gives the name these verses
};

inline constexpr PassageName kPassageNames[] = {
    {"ayat kursi,ayatul kursi,ayat al-kursi,ayat al kursi,ayat kursiy", 2, 255, 2, 255,
     "https://muslim.okezone.com/read/2023/07/19/614/2848678/"
     "bacaan-lengkap-ayat-kursi-arab-latin-artinya-diamalkan-pada-1-muharram-1445-h?page=1"},
    {"amanar rasul,aamanar rasul,amanar rasulu,amanarrasul", 2, 285, 2, 286,
     "https://kumba.solusijodoh.com/ayat-terakhir-surah-al-baqarah"},
    {"akhir al-baqarah,akhir surat al-baqarah,akhir surah al-baqarah,"
     "dua ayat terakhir al-baqarah,2 ayat terakhir al-baqarah",
     2, 285, 2, 286,
     "https://muslim.okezone.com/read/2024/07/30/614/3041502/"
     "2-bacaan-ayat-terakhir-surat-al-baqarah-beserta-kandungannya"},
    {"doa nabi yunus,doa yunus", 21, 87, 21, 87,
     "https://fbeta.republika.co.id/amp/r7bm3h313/doa-nabi-yunus-arti-dan-keutamaannya"},
    {"ayat seribu dinar,ayat 1000 dinar", 65, 2, 65, 3,
     "https://harmantajang.com/ayat-seribu-dinar-kunci-ketakwaan-rezeki-dan-tawakal/"},
    {"juz amma,juz 'amma", 78, 1, 114, 6, "https://indo.wiki/content/Juz%2030/Halaman_Utama.html"},
    {"qulhu,kulhu,qul hu", 112, 1, 112, 4, "https://pilihan.pages.dev/bacaan-surat-kulhu"},
    {"tiga qul,3 qul", 112, 1, 114, 6, "https://pilihan.pages.dev/3-qul-bacaan"},
    {"al-mu'awwidzatain,mu'awwidzatain,al-mu'awwidzatayn,al-mu'awwidhatain,"
     "al-mu'awwidhatayn,al-mu'awwidzatan",
     113, 1, 114, 6, "https://ringan.solusijodoh.com/surat-al-falaq-dan-an-nas"},
};

}  // namespace core::facts
