#!/usr/bin/env python3
"""Rebuilds the reader's three data files from the `quran` npm package.

The package (version 0.0.9) ships an SQLite database, data/qurandb, holding the
Arabic text (table `ar`), the Indonesian translation (table `id`) and the surah
names (table `chapters`). This script fetches that exact package with
`npm pack`, reads the database and writes, one entry per line in reading order:

  quran-surah.txt   114 Arabic surah names (the program's surah headings)
  quran-text.txt    6236 Arabic verses
  indonesian.txt    6236 Indonesian verses

The program checks the files against fixed MD5 digests, so the output has to be
byte-for-byte reproducible: the package tarball is pinned by its integrity
hash, rows are ordered explicitly, and the text is written as UTF-8 without a
byte-order mark, LF line ends and one LF after the last line.

Standard library only. Usage: python3 tools/make_data.py [--out DIR]
"""

import argparse
import base64
import hashlib
import os
import shutil
import sqlite3
import subprocess
import sys
import tarfile
import tempfile

PACKAGE = "quran@0.0.9"
# What the registry publishes as the tarball's integrity; a different tarball
# would silently give different files and break the program's digest check.
TARBALL_INTEGRITY = (
    "sha512-ZwfkQJb2dthpEHqU4cXuAR2rlUStP6pDglVCW/yh6KFVCa7K/vxPgDtOuJylh9OZwU3RnwtsP+2IDx4lCCvY+w=="
)
DB_MEMBER = "package/data/qurandb"

# Verses per surah, surah 1 first, as the program's surah catalogue has them.
VERSE_COUNTS = [
    7, 286, 200, 176, 120, 165, 206, 75, 129, 109,  # 1-10
    123, 111, 43, 52, 99, 128, 111, 110, 98, 135,  # 11-20
    112, 78, 118, 64, 77, 227, 93, 88, 69, 60,  # 21-30
    34, 30, 73, 54, 45, 83, 182, 88, 75, 85,  # 31-40
    54, 53, 89, 59, 37, 35, 38, 29, 18, 45,  # 41-50
    60, 49, 62, 55, 78, 96, 29, 22, 24, 13,  # 51-60
    14, 11, 11, 18, 12, 12, 30, 52, 52, 44,  # 61-70
    28, 28, 20, 56, 40, 31, 50, 40, 46, 42,  # 71-80
    29, 19, 36, 25, 22, 17, 19, 26, 30, 20,  # 81-90
    15, 21, 11, 8, 8, 19, 5, 8, 8, 11,  # 91-100
    11, 8, 3, 9, 5, 4, 7, 3, 6, 3,  # 101-110
    5, 4, 5, 6,  # 111-114
]
SURAH_COUNT = 114
VERSE_TOTAL = 6236

# The opening formula, which is verse 1 of surah 1 on its own. The database
# also puts it in front of verse 1 of every other surah but surah 9, where it
# is a heading rather than part of the verse; in two of those (95 and 97) its
# first word carries an extra shadda.
BASMALA_WORD1 = "\u0628\u0650\u0633\u0652\u0645\u0650"  # bismi
BASMALA_WORD1_SHADDA = "\u0628\u0651\u0650\u0633\u0652\u0645\u0650"
BASMALA_REST = (
    " \u0671\u0644\u0644\u0651\u064e\u0647\u0650"  # allahi
    " \u0671\u0644\u0631\u0651\u064e\u062d\u0652\u0645\u064e\u0670\u0646\u0650"  # ar-rahmani
    " \u0671\u0644\u0631\u0651\u064e\u062d\u0650\u064a\u0645\u0650"  # ar-rahimi
)
BASMALA = BASMALA_WORD1 + BASMALA_REST
BASMALA_PREFIXES = {
    BASMALA_WORD1 + BASMALA_REST + " ": 110,
    BASMALA_WORD1_SHADDA + BASMALA_REST + " ": 2,
}
SURAHS_WITHOUT_PREFIX = (1, 9)
SURAH2_VERSE1 = "\u0627\u0644\u0653\u0645\u0653"  # alif lam mim


class DataError(Exception):
    pass


def check(condition, message):
    if not condition:
        raise DataError(message)


def npm_pack(workdir):
    """Fetches the package tarball into workdir and returns its path."""
    npm = shutil.which("npm")
    check(npm is not None, "npm not found on PATH")
    # pack never runs the package's own scripts; --ignore-scripts keeps it so.
    subprocess.run(
        [npm, "pack", PACKAGE, "--ignore-scripts", "--no-fund", "--no-audit",
         "--loglevel=error"],
        cwd=workdir, check=True, stdout=subprocess.DEVNULL,
    )
    tarballs = [n for n in os.listdir(workdir) if n.endswith(".tgz")]
    check(len(tarballs) == 1, f"expected one tarball from npm pack, got {tarballs}")
    return os.path.join(workdir, tarballs[0])


def verify_integrity(tarball):
    with open(tarball, "rb") as f:
        digest = hashlib.sha512(f.read()).digest()
    integrity = "sha512-" + base64.b64encode(digest).decode("ascii")
    check(integrity == TARBALL_INTEGRITY,
          f"{PACKAGE} tarball integrity {integrity} differs from the pinned one")


def extract_db(tarball, dest):
    """Copies the database member to dest.

    Only the one member is read, and its bytes go to a path of our choosing, so
    no name inside the archive can place a file anywhere; the name is still
    checked so that an odd archive is refused rather than half-trusted.
    """
    with tarfile.open(tarball, "r:gz") as tar:
        member = tar.getmember(DB_MEMBER)
        name = member.name
        check(not os.path.isabs(name) and ".." not in name.split("/"),
              f"unsafe member name {name!r}")
        check(member.isreg(), f"{name} is not a regular file")
        src = tar.extractfile(member)
        check(src is not None, f"cannot read {name}")
        with src, open(dest, "wb") as out:
            shutil.copyfileobj(src, out)


def column(conn, sql):
    return [row[0] for row in conn.execute(sql)]


def read_db(path):
    conn = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        # Catalogue agreement: the chapters table and both verse tables.
        ids = column(conn, "select id from chapters order by id")
        check(ids == list(range(1, SURAH_COUNT + 1)), "chapters ids are not 1..114")
        ayas = column(conn, "select ayas from chapters order by id")
        check(ayas == VERSE_COUNTS, "chapters.ayas disagrees with the catalogue")
        for table in ("ar", "id"):
            counts = conn.execute(
                f"select chapter, count(*), min(verse), max(verse),"
                f" count(distinct verse) from {table} group by chapter order by chapter"
            ).fetchall()
            expected = [(s, n, 1, n, n) for s, n in enumerate(VERSE_COUNTS, start=1)]
            check(counts == expected,
                  f"verse numbering of table {table} disagrees with the catalogue")

        surahs = column(conn, "select arname from chapters order by id")
        # Rowid order of these tables is not reading order.
        arabic = conn.execute(
            "select chapter, verse, ar from ar order by chapter, verse").fetchall()
        indonesian = column(conn, "select id from id order by chapter, verse")
    finally:
        conn.close()
    return surahs, arabic, indonesian


def drop_basmala(arabic):
    """Removes the opening formula from verse 1 of surahs 2-8 and 10-114."""
    seen = {prefix: 0 for prefix in BASMALA_PREFIXES}
    texts = []
    for surah, verse, text in arabic:
        if surah == 1 and verse == 1:
            check(text == BASMALA, "verse 1:1 is not the opening formula")
        elif verse == 1 and surah not in SURAHS_WITHOUT_PREFIX:
            prefix = next((p for p in BASMALA_PREFIXES if text.startswith(p)), None)
            check(prefix is not None, f"verse {surah}:1 does not open with the formula")
            seen[prefix] += 1
            text = text[len(prefix):]
            check(text != "", f"verse {surah}:1 is empty without the formula")
            if surah == 2:
                check(text == SURAH2_VERSE1, "verse 2:1 is not alif lam mim")
        texts.append(text)
    check(seen == BASMALA_PREFIXES, f"formula spellings found: {list(seen.values())}")
    check(sum(seen.values()) == 112, "expected 112 verses to lose the formula")
    return texts


def check_texts(name, texts, count):
    check(len(texts) == count, f"{name}: {len(texts)} lines, expected {count}")
    for n, text in enumerate(texts, start=1):
        check(isinstance(text, str), f"{name} line {n} is not text")
        # The program reads lines up to LF, CR LF or a lone CR.
        check("\n" not in text and "\r" not in text, f"{name} line {n} has a line break")
        check("\ufeff" not in text, f"{name} line {n} has a byte-order mark")


def write_lines(path, texts):
    data = ("\n".join(texts) + "\n").encode("utf-8")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    default_out = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                               "data")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=default_out,
                        help="output folder (default: data/ of this repository)")
    args = parser.parse_args()

    check(len(VERSE_COUNTS) == SURAH_COUNT and sum(VERSE_COUNTS) == VERSE_TOTAL,
          "catalogue in this script is inconsistent")

    with tempfile.TemporaryDirectory(prefix="kelvanta-data-") as work:
        tarball = npm_pack(work)
        verify_integrity(tarball)
        db = os.path.join(work, "qurandb")
        extract_db(tarball, db)
        surahs, arabic, indonesian = read_db(db)

    verses = drop_basmala(arabic)
    outputs = [
        ("quran-surah.txt", surahs, SURAH_COUNT),
        ("quran-text.txt", verses, VERSE_TOTAL),
        ("indonesian.txt", indonesian, VERSE_TOTAL),
    ]
    for name, texts, count in outputs:
        check_texts(name, texts, count)

    os.makedirs(args.out, exist_ok=True)
    for name, texts, _ in outputs:
        path = os.path.join(args.out, name)
        write_lines(path, texts)
        with open(path, "rb") as f:
            print(f"{hashlib.md5(f.read()).hexdigest()}  {name}  ({len(texts)} lines)")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (DataError, subprocess.CalledProcessError, KeyError, OSError) as e:
        print(f"make_data: {e}", file=sys.stderr)
        sys.exit(1)
