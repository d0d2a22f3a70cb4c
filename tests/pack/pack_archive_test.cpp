/*
 * Tests which paths open_pack_archive opens and the exact message it gives for the others. Most
 * cases build a file in a fresh temporary folder, pass its path through open_error and compare one
 * string, where "(opened)" stands for success. The refusals are of three kinds: paths that lead to
 * no regular file, files the system will not open, and files that cannot be read as a ZIP archive.
 * The last case compares descriptor counts around both outcomes.
 */
#include "pack/archive/pack_archive.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "pack_fixture.hpp"
#include "streamed_zip.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::pack {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const std::string not_found = "找不到 LumoPack 檔案，請重新匯入。";

// Turns success into a marker that is no error message, so one string comparison covers both
// outcomes. The archive is a local and is destroyed on return, which the descriptor count test
// relies on.
std::string open_error(const std::string& path) {
  const auto archive = open_pack_archive(path);
  return archive ? "(opened)" : archive.error_text();
}

// Linux lists one entry in /proc/self/fd for each open descriptor. The iteration itself holds one
// open, which adds the same to both counts, so only the difference between two calls has a
// meaning.
std::size_t open_descriptors() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

// Runs in the child process of EXPECT_EXIT, since the lowered limit would break later work in the
// test process. The message goes to stderr because that is where EXPECT_EXIT looks for its
// pattern.
[[noreturn]] void open_without_descriptors_left(const std::string& path) {
  // Zeroed, so the soft and hard limits are both 0 and the next open() fails. Descriptors already
  // open, stderr among them, keep working.
  rlimit none{};
  ::setrlimit(RLIMIT_NOFILE, &none);
  std::cerr << open_error(path);
  // Leaves at once: with no descriptors, the sanitizers' exit-time checks could not run.
  std::_Exit(0);
}

class PackArchive : public ::testing::Test {
 protected:
  temp_folder folder_;
};

TEST_F(PackArchive, OpensAZipFileWhateverItsName) {
  write_pack(folder_ / "character.bin", manifest_with());
  EXPECT_EQ(open_error((folder_ / "character.bin").string()), "(opened)");
}

TEST_F(PackArchive, RefusesBlankPathsEvenWhenAFileHasThatName) {
  const std::vector<std::string> blanks = {" ", "\t", "\u3000", " \u00a0\u3000 "};
  // A real archive stands under each blank name, so a plain lookup would succeed and the refusal
  // has to come from the path text.
  for (const std::string& blank : blanks) write_pack(folder_ / blank, manifest_with());
  const fs::path previous = fs::current_path();
  // Relative paths resolve against the current folder. The old one is restored before the fixture
  // deletes this one.
  fs::current_path(folder_.path());
  EXPECT_EQ(open_error(""), not_found);
  for (const std::string& blank : blanks) EXPECT_EQ(open_error(blank), not_found) << blank;
  // This is the same file as the first blank name, but the path text is not all white space.
  EXPECT_EQ(open_error("./ "), "(opened)");
  fs::current_path(previous);
}

TEST_F(PackArchive, RefusesPathsThatNameNoRegularFile) {
  fs::create_directory(folder_ / "folder.lumopack.zip");
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo((folder_ / "fifo.lumopack.zip").c_str(), 0600), 0);
  fs::create_symlink(folder_ / "gone.zip", folder_ / "dangling.lumopack.zip");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (folder_ / "socket.lumopack.zip").string();
  // Copies at most size - 1 bytes, so the zeroed address keeps its closing zero. The temporary
  // path must therefore fit, which on Linux means 107 bytes.
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const fs::path& path :
       {folder_ / "missing.lumopack.zip", folder_ / "folder.lumopack.zip",
        folder_ / "fifo.lumopack.zip", folder_ / "dangling.lumopack.zip", fs::path(socket_path),
        fs::path("/dev/null"), folder_ / "missing" / "x.zip"}) {
    EXPECT_EQ(open_error(path.string()), not_found) << path;
  }
  ::close(sock);
}

TEST_F(PackArchive, OpensArchivesWrittenAsAStream) {
  write_streamed_zip(folder_ / "streamed.zip",
                     {{"manifest.json", manifest_with()}, {"sprites/idle.png", png_sprite()}});
  EXPECT_EQ(open_error((folder_ / "streamed.zip").string()), "(opened)");
}

TEST_F(PackArchive, RefusesAPathWithANulByte) {
  write_pack(folder_ / "pack.zip", manifest_with());
  // The length 5 keeps the zero byte and the four characters after it. Taken as a C string, the
  // path would end at the zero and name the real pack.zip.
  EXPECT_EQ(open_error((folder_ / "pack.zip").string() + std::string("\0.txt", 5)), not_found);
}

TEST_F(PackArchive, FollowsSymbolicLinks) {
  write_pack(folder_ / "real.zip", manifest_with());
  fs::create_symlink(folder_ / "real.zip", folder_ / "link.lumopack.zip");
  EXPECT_EQ(open_error((folder_ / "link.lumopack.zip").string()), "(opened)");
}

TEST_F(PackArchive, UsesThePathExactlyAsSentSpacesIncluded) {
  write_pack(folder_ / "pack.zip", manifest_with());
  write_pack(folder_ / " spaced.zip ", manifest_with());
  // If paths were trimmed, the first two checks would open pack.zip and the last would look for a
  // spaced.zip that does not exist.
  EXPECT_EQ(open_error((folder_ / "pack.zip ").string()), not_found);
  EXPECT_EQ(open_error((folder_ / " pack.zip").string()), not_found);
  EXPECT_EQ(open_error((folder_ / "spaced.zip").string()), not_found);
  EXPECT_EQ(open_error((folder_ / " spaced.zip ").string()), "(opened)");
}

TEST_F(PackArchive, GivesTheSystemsReasonWhenTheFileCannotBeOpened) {
  write_pack(folder_ / "pack.zip", manifest_with());
  const std::string path = (folder_ / "pack.zip").string();
  // Running out of descriptors fails open() for any user, root included.
  EXPECT_EXIT(open_without_descriptors_left(path), ::testing::ExitedWithCode(0),
              "^無法開啟角色包：Too many open files$");
  // Root passes permission checks, so this part runs only for other users.
  if (::geteuid() != 0) {
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(open_error(path), "無法開啟角色包：Permission denied");
  }
}

TEST_F(PackArchive, GivesTheReadersReasonWhenTheFileIsNoZipArchive) {
  write_file(folder_ / "empty.lumopack.zip", "");
  write_file(folder_ / "text.lumopack.zip", "just some text, not an archive\n");
  write_pack(folder_ / "split.zip", manifest_with());
  set_disk_number(folder_ / "split.zip", 1);
  const std::vector<std::pair<fs::path, std::string>> cases = {
      {folder_ / "empty.lumopack.zip", "不是有效的 ZIP 角色包：Not a zip archive"},
      {folder_ / "text.lumopack.zip", "不是有效的 ZIP 角色包：Not a zip archive"},
      {folder_ / "split.zip", "不是有效的 ZIP 角色包：Multi-disk zip archives not supported"},
  };
  for (const auto& [path, text] : cases) EXPECT_EQ(open_error(path.string()), text) << path;
}

TEST_F(PackArchive, LeavesNoDescriptorOpenAfterwards) {
  write_pack(folder_ / "pack.zip", manifest_with());
  write_file(folder_ / "text.zip", "not an archive");
  const std::size_t before = open_descriptors();
  // Three rounds through success and failure: one descriptor lost per call on either path would
  // raise the count by 3.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(open_error((folder_ / "pack.zip").string()), "(opened)");
    EXPECT_NE(open_error((folder_ / "text.zip").string()), "(opened)");
  }
  EXPECT_EQ(open_descriptors(), before);
}

}  // namespace
}  // namespace lumo::pack
