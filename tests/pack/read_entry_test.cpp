/*
 * Checks how one entry is found, limited and read from an opened pack, and which message each
 * refusal gives. Cases write a small archive, some then patch its fields or bytes into a state
 * that a normal writer would not produce, and most compare the string that the fixture's read
 * helper returns. The optional form is called directly on an open archive, because it has three
 * outcomes: an error, success without an entry, and success with bytes. Limits are tested at the
 * exact value and one byte above it.
 */
#include "pack/archive/read_entry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::pack {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string as_string(const entry_bytes& bytes) { return {bytes.begin(), bytes.end()}; }

class ReadEntry : public ::testing::Test {
 protected:
  // The counter goes up before use, so the first file is pack1.zip and a second call in the same
  // test gets a file of its own. GoogleTest builds a new fixture for each test, so folder and
  // numbering start afresh.
  fs::path write(const std::vector<zip_entry>& entries) {
    const fs::path path = folder_ / ("pack" + std::to_string(++count_) + ".zip");
    write_zip(path, entries);
    return path;
  }

  // What read_entry gives: the bytes, or the error text.
  static std::string read(const fs::path& path, const std::string& name, std::uint64_t limit) {
    // Opens the file anew on each call, so a patch made between two reads is seen by the second.
    const auto archive = open_pack_archive(path.string());
    // The prefix keeps a failure to open from passing for an error of the read itself.
    if (!archive) return "(not opened) " + archive.error_text();
    const auto bytes = read_entry(*archive, name, limit);
    return bytes ? as_string(*bytes) : bytes.error_text();
  }

  temp_folder folder_;
  int count_ = 0;
};

TEST_F(ReadEntry, ReadsStoredAndDeflatedEntries) {
  const std::string data = "hello " + std::string(5000, 'a');
  const fs::path path = write({{"stored.txt", data, ZIP_CM_STORE},
                               {"deflated.txt", data, ZIP_CM_DEFLATE},
                               {"empty.txt", "", ZIP_CM_DEFLATE}});
  EXPECT_EQ(read(path, "stored.txt", 100000), data);
  EXPECT_EQ(read(path, "deflated.txt", 100000), data);
  // Zero bytes do not exceed a limit of zero, so this is a success and not a refusal.
  EXPECT_EQ(read(path, "empty.txt", 0), "");
}

TEST_F(ReadEntry, MatchesTheStoredNameExactly) {
  const fs::path path = write({{"Manifest.json", "{}"},
                               {"./manifest.json", "{}"},
                               {"cat/manifest.json", "{}"},
                               {"sprites/idle.png", "x"}});
  // Each of these would be found by a lookup that ignored letter case or folders: idle.png, for
  // one, would match sprites/idle.png.
  for (const std::string name : {"manifest.json", "idle.png", "sprites/Idle.png"}) {
    EXPECT_EQ(read(path, name, 1000), "角色包缺少必要檔案：" + name);
  }
  EXPECT_EQ(read(path, "./manifest.json", 1000), "{}");
}

TEST_F(ReadEntry, RefusesEntriesItMayNotOpen) {
  const std::string data(300, 'z');
  const fs::path path = write({{"bzip2.bin", data, ZIP_CM_BZIP2},
                               {"pkware.bin", data, ZIP_CM_DEFLATE, ZIP_EM_TRAD_PKWARE},
                               {"aes.bin", data, ZIP_CM_STORE, ZIP_EM_AES_256},
                               {"lzma.bin", data},
                               {"zstd.bin", data},
                               {"xz.bin", data},
                               {"flagged.bin", data}});
  // These entries are written as ordinary ones and only relabelled, so building them needs no
  // support for LZMA, XZ or Zstandard.
  patch_entry(path, "lzma.bin", entry_field::method, ZIP_CM_LZMA);
  patch_entry(path, "zstd.bin", entry_field::method, 93);
  patch_entry(path, "xz.bin", entry_field::method, ZIP_CM_XZ);
  // Bit 0 of the flags marks an entry as encrypted. The data stays plain, so the flag alone must
  // cause the refusal.
  patch_entry(path, "flagged.bin", entry_field::flags, 1);
  for (const std::string name :
       {"bzip2.bin", "pkware.bin", "aes.bin", "lzma.bin", "zstd.bin", "xz.bin", "flagged.bin"}) {
    // An entry that may not be opened gives the same text as a missing one.
    EXPECT_EQ(read(path, name, 1000), "角色包缺少必要檔案：" + name);
  }
}

// libzip reads an entry's local header only when the entry's data is first read, so damage there
// shows as a failed read.
TEST_F(ReadEntry, ReportsADamagedLocalHeaderAsAFailedRead) {
  const fs::path path = write({{"damaged.bin", std::string(300, 'z')}});
  damage_local_header(path, "damaged.bin");
  const std::string result = read(path, "damaged.bin", 1000);
  EXPECT_TRUE(result.starts_with("讀取 damaged.bin 失敗：")) << result;
}

TEST_F(ReadEntry, AcceptsTheLimitAndRefusesOneByteMore) {
  // 1048576 is 1024 × 1024. The first entry has exactly that many bytes and the second has one
  // more.
  const fs::path path = write({{"manifest.json", std::string(1048576, ' ')},
                               {"big.json", std::string(1048577, ' '), ZIP_CM_DEFLATE}});
  EXPECT_EQ(read(path, "manifest.json", 1048576).size(), 1048576u);
  EXPECT_EQ(read(path, "big.json", 1048576), "檔案超過允許大小：big.json");
}

TEST_F(ReadEntry, RefusesADeclaredSizeOverTheLimitBeforeReadingAnyData) {
  const fs::path path = write({{"idle.png", std::string(100, 'x')}});
  // The data no longer matches the declared size, so reading it would fail; only the size test
  // can give this text.
  patch_entry(path, "idle.png", entry_field::uncompressed_size, 33554433);
  // The limit is 32 × 1024 × 1024 = 33554432 and the patched size is one more, though only 100
  // bytes are stored.
  EXPECT_EQ(read(path, "idle.png", 33554432), "檔案超過允許大小：idle.png");
}

TEST_F(ReadEntry, StopsOneBytePastTheLimitWhenTheDataOutgrowsItsDeclaredSize) {
  const fs::path path = write({{"small.json", std::string(5000, ' '), ZIP_CM_DEFLATE},
                               {"within.json", std::string(500, ' '), ZIP_CM_DEFLATE}});
  // With a declared size of 10 both entries pass the size test, so the limit must also hold for
  // the bytes as they come out: 5000 exceed 1000, 500 do not.
  patch_entry(path, "small.json", entry_field::uncompressed_size, 10);
  patch_entry(path, "within.json", entry_field::uncompressed_size, 10);
  EXPECT_EQ(read(path, "small.json", 1000), "檔案超過允許大小：small.json");
  // Data longer than declared but within the limit is given whole: only the limit bounds it.
  EXPECT_EQ(read(path, "within.json", 1000), std::string(500, ' '));
}

TEST_F(ReadEntry, ReportsACrcMismatchEvenWhenTheDataFillsTheLimit) {
  // The 1000 bytes equal the limit used below. The checksum covers the whole entry, so a reader
  // that stops as soon as its limit is full could miss the mismatch.
  const fs::path path = write({{"stored.bin", std::string(1000, 'q')},
                               {"deflated.bin", std::string(1000, 'q'), ZIP_CM_DEFLATE}});
  for (const std::string name : {"stored.bin", "deflated.bin"}) {
    // Flipping the lowest bit makes the recorded CRC-32 wrong whatever its value was.
    patch_entry(path, name, entry_field::crc, entry_value(path, name, entry_field::crc) ^ 1);
    EXPECT_EQ(read(path, name, 1000), "讀取 " + name + " 失敗：CRC error");
  }
}

TEST_F(ReadEntry, ReportsDamagedCompressedData) {
  const fs::path path = write({{"deflated.bin", std::string(4000, 'q'), ZIP_CM_DEFLATE}});
  // The only entry starts at offset 0 and its name has 12 bytes, so the byte to change is at 30 +
  // 12 = 42. The value 7 is binary 111: the lowest bit marks the last block and the two above it
  // give type 3, which deflate reserves.
  std::string bytes = read_file(path);
  // The first byte after the local header's 30 fixed bytes and the name: a block header that
  // claims a reserved block type.
  bytes[30 + std::string("deflated.bin").size()] = '\x07';
  write_file(path, bytes);
  const std::string result = read(path, "deflated.bin", 100000);
  // A backward search from position 0 can match only at the start, so this tests the prefix and
  // leaves the library's reason open.
  EXPECT_EQ(result.rfind("讀取 deflated.bin 失敗：", 0), 0u) << result;
}

TEST_F(ReadEntry, ReadsAnOptionalEntryOnlyWhenPresent) {
  const fs::path path = write({{"sprites/walking.png", "walk"},
                               {"sprites/dragging.png", "drag", ZIP_CM_STORE, ZIP_EM_AES_128},
                               {"sprites/sleeping.png", "zz"}});
  patch_entry(path, "sprites/sleeping.png", entry_field::uncompressed_size, 33554433);
  const auto archive = open_pack_archive(path.string());
  ASSERT_TRUE(archive);
  const auto absent = read_optional_entry(*archive, "sprites/idle.png");
  // The outer value tells whether the read worked and the inner one whether the entry exists, so
  // absence is a success with nothing inside.
  ASSERT_TRUE(absent);
  EXPECT_FALSE(absent->has_value());
  const auto walking = read_optional_entry(*archive, "sprites/walking.png");
  ASSERT_TRUE(walking && walking->has_value());
  EXPECT_EQ(as_string(**walking), "walk");
  // An entry that is present but unusable is an error and must not pass for an absent one.
  EXPECT_EQ(read_optional_entry(*archive, "sprites/dragging.png").error_text(),
            "角色包缺少必要檔案：sprites/dragging.png");
  // The call takes no limit, so the function applies its own. The patched 33554433 is one byte
  // above the size that the next test expects to be accepted.
  EXPECT_EQ(read_optional_entry(*archive, "sprites/sleeping.png").error_text(),
            "檔案超過允許大小：sprites/sleeping.png");
}

TEST_F(ReadEntry, ReadsAnOptionalEntryOfExactlyTheStateSpriteLimit) {
  // Equal bytes deflate to a small fraction of their 32 MiB, so the archive on disk stays small.
  const fs::path path =
      write({{"sprites/walking.png", std::string(33554432, '\0'), ZIP_CM_DEFLATE}});
  const auto archive = open_pack_archive(path.string());
  ASSERT_TRUE(archive);
  const auto walking = read_optional_entry(*archive, "sprites/walking.png");
  ASSERT_TRUE(walking && walking->has_value());
  EXPECT_EQ((*walking)->size(), 33554432u);
}

}  // namespace
}  // namespace lumo::pack
