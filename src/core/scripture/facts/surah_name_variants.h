// Other names of each surah, beside the catalogue's Latin name: the
// transliteration of the `quran` 0.0.9 database (table `chapters`, column
// `tname`) and the names and spellings in common use in Indonesia. Sources
// in README.md here.
#pragma once

#include <string_view>

namespace core::facts {

struct SurahNameVariants {
  std::string_view package_name;  // `tname` of the package's database
  std::string_view common_names;  // comma-separated, may be empty
};

// Entry s - 1 is surah s.
inline constexpr SurahNameVariants kSurahNameVariants[114] = {
    {"Al-Faatiha", "al-fatihah,al-fatiha"},                       // 1
    {"Al-Baqara", "al-baqarah,al-baqoroh"},                       // 2
    {"Aal-i-Imraan", "ali imran,al imran,ali-imron"},             // 3
    {"An-Nisaa", "an-nisa"},                                      // 4
    {"Al-Maaida", "al-maidah"},                                   // 5
    {"Al-An'aam", "al-anam"},                                     // 6
    {"Al-A'raaf", "al-araf"},                                     // 7
    {"Al-Anfaal", "al-anfal"},                                    // 8
    {"At-Tawba", "at-taubah,at-tawbah,baraah"},                   // 9
    {"Yunus", ""},                                                // 10
    {"Hud", ""},                                                  // 11
    {"Yusuf", ""},                                                // 12
    {"Ar-Ra'd", "ar-rad,ar-ra'du"},                               // 13
    {"Ibrahim", ""},                                              // 14
    {"Al-Hijr", ""},                                              // 15
    {"An-Nahl", ""},                                              // 16
    {"Al-Israa", "al-isra"},                                      // 17
    {"Al-Kahf", "al-kahfi"},                                      // 18
    {"Maryam", ""},                                               // 19
    {"Taa-Haa", "taha,thaha,toha"},                               // 20
    {"Al-Anbiyaa", "al-anbiya"},                                  // 21
    {"Al-Hajj", "al-haj"},                                        // 22
    {"Al-Muminoon", "al-muminun,al-mukminun,al-mukminuun"},       // 23
    {"An-Noor", "an-nur"},                                        // 24
    {"Al-Furqaan", "al-furqan"},                                  // 25
    {"Ash-Shu'araa", "asy-syuara,as-syuara"},                     // 26
    {"An-Naml", ""},                                              // 27
    {"Al-Qasas", "al-qashash,al-qashas"},                         // 28
    {"Al-Ankaboot", "al-ankabut"},                                // 29
    {"Ar-Room", "ar-rum"},                                        // 30
    {"Luqman", "lukman"},                                         // 31
    {"As-Sajda", "as-sajdah"},                                    // 32
    {"Al-Ahzaab", "al-ahzab"},                                    // 33
    {"Saba", ""},                                                 // 34
    {"Faatir", "fathir"},                                         // 35
    {"Yaseen", "yasin"},                                          // 36
    {"As-Saaffaat", "ash-shaffat,as-saffat"},                     // 37
    {"Saad", "shad"},                                             // 38
    {"Az-Zumar", ""},                                             // 39
    {"Al-Ghaafir", "ghafir,al-mukmin"},                           // 40
    {"Fussilat", "fushilat,fushshilat,ha mim sajdah"},            // 41
    {"Ash-Shura", "asy-syura,as-syura"},                          // 42
    {"Az-Zukhruf", ""},                                           // 43
    {"Ad-Dukhaan", "ad-dukhan"},                                  // 44
    {"Al-Jaathiya", "al-jatsiyah,al-jasiyah"},                    // 45
    {"Al-Ahqaf", ""},                                             // 46
    {"Muhammad", ""},                                             // 47
    {"Al-Fath", ""},                                              // 48
    {"Al-Hujuraat", "al-hujurat"},                                // 49
    {"Qaaf", "qaf"},                                              // 50
    {"Adh-Dhaariyat", "adz-dzariyat,az-zariyat"},                 // 51
    {"At-Tur", "ath-thur"},                                       // 52
    {"An-Najm", ""},                                              // 53
    {"Al-Qamar", ""},                                             // 54
    {"Ar-Rahmaan", "ar-rahman"},                                  // 55
    {"Al-Waaqia", "al-waqiah"},                                   // 56
    {"Al-Hadid", ""},                                             // 57
    {"Al-Mujaadila", "al-mujadilah"},                             // 58
    {"Al-Hashr", "al-hasyr"},                                     // 59
    {"Al-Mumtahana", "al-mumtahanah"},                            // 60
    {"As-Saff", "ash-shaff,ash-shaf"},                            // 61
    {"Al-Jumu'a", "al-jumuah,al-jumah"},                          // 62
    {"Al-Munaafiqoon", "al-munafiqun"},                           // 63
    {"At-Taghaabun", "at-taghabun"},                              // 64
    {"At-Talaaq", "ath-thalaq,at-talaq"},                         // 65
    {"At-Tahrim", ""},                                            // 66
    {"Al-Mulk", "tabarak"},                                       // 67
    {"Al-Qalam", "nun"},                                          // 68
    {"Al-Haaqqa", "al-haqqah"},                                   // 69
    {"Al-Ma'aarij", "al-maarij"},                                 // 70
    {"Nooh", "nuh"},                                              // 71
    {"Al-Jinn", "al-jin"},                                        // 72
    {"Al-Muzzammil", "al-muzammil"},                              // 73
    {"Al-Muddaththir", "al-muddatsir,al-mudatsir,al-muddassir"},  // 74
    {"Al-Qiyaama", "al-qiyamah"},                                 // 75
    {"Al-Insaan", "al-insan,ad-dahr"},                            // 76
    {"Al-Mursalaat", "al-mursalat"},                              // 77
    {"An-Naba", "amma"},                                          // 78
    {"An-Naazi'aat", "an-naziat"},                                // 79
    {"Abasa", ""},                                                // 80
    {"At-Takwir", ""},                                            // 81
    {"Al-Infitaar", "al-infithar,al-infitar"},                    // 82
    {"Al-Mutaffifin", "al-muthaffifin,al-mutaffifin"},            // 83
    {"Al-Inshiqaaq", "al-insyiqaq,al-inshiqaq"},                  // 84
    {"Al-Burooj", "al-buruj"},                                    // 85
    {"At-Taariq", "ath-thariq,at-tariq"},                         // 86
    {"Al-A'laa", "al-ala"},                                       // 87
    {"Al-Ghaashiya", "al-ghasyiyah,al-ghashiyah"},                // 88
    {"Al-Fajr", ""},                                              // 89
    {"Al-Balad", ""},                                             // 90
    {"Ash-Shams", "asy-syams,as-syams"},                          // 91
    {"Al-Lail", "al-layl"},                                       // 92
    {"Ad-Dhuhaa", "adh-dhuha,ad-duha"},                           // 93
    {"Ash-Sharh", "al-insyirah,asy-syarh"},                       // 94
    {"At-Tin", ""},                                               // 95
    {"Al-Alaq", ""},                                              // 96
    {"Al-Qadr", ""},                                              // 97
    {"Al-Bayyina", "al-bayyinah"},                                // 98
    {"Az-Zalzala", "az-zalzalah"},                                // 99
    {"Al-Aadiyaat", "al-adiyat"},                                 // 100
    {"Al-Qaari'a", "al-qariah"},                                  // 101
    {"At-Takaathur", "at-takatsur,at-takasur"},                   // 102
    {"Al-Asr", "al-ashr"},                                        // 103
    {"Al-Humaza", "al-humazah"},                                  // 104
    {"Al-Fil", ""},                                               // 105
    {"Quraish", "quraisy"},                                       // 106
    {"Al-Maa'un", "al-maun"},                                     // 107
    {"Al-Kawthar", "al-kautsar,al-kausar"},                       // 108
    {"Al-Kaafiroon", "al-kafirun"},                               // 109
    {"An-Nasr", "an-nashr"},                                      // 110
    {"Al-Masad", "al-lahab"},                                     // 111
    {"Al-Ikhlaas", "al-ikhlas,al-ikhlash"},                       // 112
    {"Al-Falaq", ""},                                             // 113
    {"An-Naas", "an-nas"},                                        // 114
};

}  // namespace core::facts
