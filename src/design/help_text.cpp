#include "design/help_text.h"

#include <string_view>

namespace core {

namespace {

// The usage notes, shown once the user has asked for help. The blank lines
// and the exact spacing belong to the text.
constexpr std::string_view kUsageLines[] = {
    "Pilih dahulu Surat di tabel Surat dengan cara mengklik pada barisnya. ",
    "Kemudian pilih ayat di tabel ayat dengan cara mengklik pada barisnya.",
    "Akan ditampilkan isi dari surat dan ayat tersebut pada isian yang bersesuain.",
    "Untuk memperbesar huruf, klik [A] Besar, sampai diperoleh besar huruf yang anda inginkan.",
    "Untuk memperkecil huruf, klik [A] kecil, sampai diperoleh besar huruf yang anda inginkan.",
    "Untuk melafalkan surat dan ayat yang anda pilih klik ikon speaker.",
    "Jika anda ingin mendengarkan lafal dari suatu surat atau seluruh isi Al Quran gunakan "
    "pemutar lagu (Windows media player) pada komputer anda dan lokasi file ada di folder "
    "\"suara\".",
    "",
    "Untuk merekam surat dan ayat yang anda pilih, klik [Rekam], Form baru akan muncul.",
    "  - Untuk merekam suara perhatikan volume microfon pada pengaturan suara di komputer anda.",
    "  - Pastikan Volume microfon tidak nol, disarankan gunakan volume maksimal.",
    "  - Untuk merekam suara klik [Mulai rekam]",
    "  - Untuk menyimpan rekaman suara klik [Berhenti dan simpan]",
    "  - Rekaman lama akan diganti dengan rekaman yang baru",
    "  - Untuk mendengarkan hasil rekaman suara klik [Test hasil rekaman]",
    "",
    "Untuk mencari kata atau kalimat  dalam surat dan ayat klik [Pencarian]. Form baru akan "
    "muncul",
    "  - [Cari latin] untuk mencari kata kata dalam huruf latin (a,b,c ... dst).",
    "  - [Cari Arab] untuk mencari kata kata dalam huruf Arab.",
    "  - Pencarian Berurutan untuk mencari kata kata secara urut.",
    "  - Pencarian Tidak Berurutan untuk mencari kata kata yang ada dalam suatu ayat yang "
    "terdapat kata kata tersebut.",
    "  - Untuk mengganti huruf latin ke arab maupun dari arab ke latin dengan klik dibagian "
    "bawah kanan windows.",
    "  - Cara lain dengan menekan [ctr]+[c] (untuk copy) pada tulisan arab kemudian [ctr]+[v] "
    "(untuk salin) pada isian pencarian",
    "  - untuk mengembalikan ke latin dengan cara menutup Aplikasi Kelvanta_DaDovuv ini.",
    "",
};

}  // namespace

std::vector<std::string> HelpLines(bool help_requested, const HelpClosingTexts& closing) {
  std::vector<std::string> lines = {"Petunjuk Pemakaian:", ""};
  if (help_requested) lines.insert(lines.end(), std::begin(kUsageLines), std::end(kUsageLines));
  lines.push_back(closing.author_heading);
  lines.push_back(closing.maker);
  lines.push_back(closing.advice);
  lines.push_back(closing.copyright);
  lines.push_back(closing.free_notice);
  lines.push_back("");
  lines.push_back("Dapatkan software menarik lainnya di " + closing.web_address);
  return lines;
}

}  // namespace core
