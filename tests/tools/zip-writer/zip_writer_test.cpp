/*
 * Tests write_zip by writing archives into a temporary folder and reading them back with libzip
 * itself. The fixture gives each test an empty folder and removes it afterwards, and read_entry
 * fetches the metadata and contents of one entry. One test compares the entries with what was
 * asked for, one checks the stamp and that equal input gives equal bytes, and one provokes
 * failures and checks both the message and the path. Entries only view their text through spans,
 * so each test keeps its strings alive while it uses them.
 */
#include "zip-writer/zip_writer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace lumo::zip_writing {
namespace {

namespace fs = std::filesystem;

class zip_writer_test : public ::testing::Test {
 protected:
  // The process id and test name keep tests that run at the same time in separate folders.
  // Whatever an earlier run left under the same name is removed first, so old files cannot affect
  // the result.
  zip_writer_test()
      : folder_(fs::temp_directory_path() /
                ("lumo-zip-writer-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~zip_writer_test() override { fs::remove_all(folder_); }

  std::string path(const std::string& name) const { return folder_ / name; }

 private:
  fs::path folder_;
};

// Views the text without copying it, so the string must outlive the span and must not be a
// temporary.
std::span<const std::byte> bytes_of(const std::string& text) {
  return std::as_bytes(std::span(text));
}

// A file that cannot be opened reads as an empty string, so compare the result with text that is
// not empty where a missing file should count as a failure.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What libzip reads back of one entry, decrypting with the password where there is one.
struct read_back {
  // The name in here points into memory owned by the archive, so it must be read before the
  // archive is discarded.
  zip_stat_t stat;
  std::string data;
};

// Uses EXPECT because the fatal ASSERT macros work only in functions that return void. The caller
// therefore gets an entry back even after a failure, with empty data if the entry could not be
// opened.
read_back read_entry(zip_t* archive, zip_uint64_t index, const char* password) {
  read_back entry{};
  zip_stat_init(&entry.stat);
  EXPECT_EQ(zip_stat_index(archive, index, 0, &entry.stat), 0);
  zip_file_t* file = zip_fopen_index_encrypted(archive, index, 0, password);
  EXPECT_NE(file, nullptr) << zip_strerror(archive);
  if (file == nullptr) return entry;
  entry.data.resize(entry.stat.size);
  // A short read and the error value -1 both fail this comparison.
  EXPECT_EQ(zip_fread(file, entry.data.data(), entry.data.size()),
            static_cast<zip_int64_t>(entry.data.size()));
  zip_fclose(file);
  return entry;
}

TEST_F(zip_writer_test, writes_each_entry_in_order_as_asked) {
  const std::string text(5000, 'a');
  const std::vector<zip_entry> entries = {
      {.name = "stored.txt", .data = bytes_of(text), .method = ZIP_CM_STORE},
      {.name = "deflated.txt", .data = bytes_of(text), .method = ZIP_CM_DEFLATE, .level = 1},
      {.name = "sprites/secret.png",
       .data = bytes_of(text),
       .method = ZIP_CM_DEFLATE,
       .encryption = ZIP_EM_AES_256,
       .password = "secret"},
      {.name = "empty", .data = {}},
  };
  ASSERT_TRUE(write_zip(path("pack.zip"), entries).ok());

  int error = 0;
  // ZIP_CHECKCONS makes libzip check the archive's headers against each other, so an inconsistent
  // archive already fails to open.
  zip_t* archive = zip_open(path("pack.zip").c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_NE(archive, nullptr) << "libzip error " << error;
  ASSERT_EQ(zip_get_num_entries(archive, 0), static_cast<zip_int64_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const zip_entry& written = entries[i];
    // Only an entry written with a password is opened with one. Index i must bring back the name
    // at position i, which is how the order is checked.
    const read_back entry = read_entry(archive, i, written.password.empty() ? nullptr : "secret");
    EXPECT_EQ(entry.stat.name, written.name);
    EXPECT_EQ(entry.stat.encryption_method, written.encryption) << written.name;
    EXPECT_EQ(entry.data,
              std::string(reinterpret_cast<const char*>(written.data.data()), written.data.size()))
        << written.name;
  }
  // The loop does not compare methods, so the two unencrypted entries that name one are checked
  // here.
  EXPECT_EQ(read_entry(archive, 0, nullptr).stat.comp_method, ZIP_CM_STORE);
  EXPECT_EQ(read_entry(archive, 1, nullptr).stat.comp_method, ZIP_CM_DEFLATE);
  zip_discard(archive);
}

TEST_F(zip_writer_test, stamps_every_entry_with_the_time_and_mode_given) {
  const std::string text = "{}";
  const std::vector<zip_entry> entries = {{.name = "a", .data = bytes_of(text)},
                                          {.name = "b", .data = bytes_of(text)}};
  // The mode holds the file type as well as the permissions: a regular file that its owner may
  // write and everyone may read.
  const entry_stamp stamp{1767225600, 0100644u};
  ASSERT_TRUE(write_zip(path("pack.zip"), entries, stamp).ok());
  // The same entries and stamp give the same bytes, whenever they are written.
  ASSERT_TRUE(write_zip(path("again.zip"), entries, stamp).ok());
  EXPECT_EQ(file_text(path("pack.zip")), file_text(path("again.zip")));

  int error = 0;
  zip_t* archive = zip_open(path("pack.zip").c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr) << "libzip error " << error;
  for (zip_uint64_t i = 0; i < entries.size(); ++i) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    ASSERT_EQ(zip_file_get_external_attributes(archive, i, 0, &system, &attributes), 0);
    EXPECT_EQ(system, ZIP_OPSYS_UNIX);
    // For Unix entries the mode sits in the upper 16 bits of the attributes, so 0100644, which is
    // 0x81A4, is stored as 0x81A4 followed by 16 lower bits that are not checked.
    EXPECT_EQ(attributes >> 16, stamp.unix_mode);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, i, 0, &stat), 0);
    // A ZIP time has two-second steps in local time; the day is the same in any time zone.
    EXPECT_LT(std::abs(static_cast<double>(stat.mtime - stamp.modified)), 86400.0);
  }
  zip_discard(archive);
}

// Each fault that libzip reports, at open, at an entry or at close, fails the write with its
// description and leaves whatever was at the path untouched.
TEST_F(zip_writer_test, reports_every_libzip_failure_and_leaves_the_path_alone) {
  const std::string text = "data";
  struct failing_case {
    const char* label;
    std::string path;
    std::vector<zip_entry> entries;
    const char* reason;
  };
  // The unknown method comes on the second entry, after a good one, so a failure partway through
  // the list is covered too.
  const std::vector<failing_case> cases = {
      {"missing folder",
       path("missing/pack.zip"),
       {{.name = "a", .data = bytes_of(text)}},
       "No such file or directory"},
      {"unknown method",
       path("method.zip"),
       {{.name = "a", .data = bytes_of(text)}, {.name = "b", .data = bytes_of(text), .method = 99}},
       "Compression method not supported"},
      {"unknown encryption",
       path("encryption.zip"),
       {{.name = "a", .data = bytes_of(text), .encryption = 99, .password = "secret"}},
       "Encryption method not supported"},
      {"name twice",
       path("twice.zip"),
       {{.name = "a", .data = bytes_of(text)}, {.name = "a", .data = bytes_of(text)}},
       "File already exists"},
  };
  for (const failing_case& c : cases) {
    SCOPED_TRACE(c.label);
    const bool folder_exists = fs::exists(fs::path(c.path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // write_zip runs. With no folder there can be no earlier file, and the test checks instead
    // that none appears.
    if (folder_exists) std::ofstream(c.path) << "earlier file";
    const auto written = write_zip(c.path, c.entries);
    ASSERT_FALSE(written.ok());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(written.error_text().rfind("cannot write " + c.path + ": ", 0), 0u)
        << written.error_text();
    EXPECT_NE(written.error_text().find(c.reason), std::string::npos) << written.error_text();
    if (folder_exists) {
      EXPECT_EQ(file_text(c.path), "earlier file");
    } else {
      EXPECT_FALSE(fs::exists(c.path));
    }
  }
}

}  // namespace
}  // namespace lumo::zip_writing
