/*
 * Runs serve_page_file against small tables built in memory and checks status, content type and
 * body. page_fixture compresses the texts and hands out a table over them, so each answer also
 * goes through inflating. The cases cover the fallback to the entry document, the refused call
 * path, and the 500 answers for a missing or damaged entry document.
 */
#include "assets/page_file_server.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/zlib_codec.hpp"

namespace lumo::assets {
namespace {

// Owns the compressed bytes of a small page so the table's spans stay valid.
class page_fixture {
 public:
  void add(std::string_view path, const std::string& text) {
    auto bytes = std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    stored_.push_back(*deflate_bytes(bytes));
    paths_.emplace_back(path);
    sizes_.push_back(text.size());
  }

  // The compressed entries view stored_, so the fixture must outlive the table. A file added later
  // is not in a table already made.
  std::vector<embedded_asset> table() const {
    std::vector<embedded_asset> entries;
    for (std::size_t i = 0; i < stored_.size(); ++i) {
      entries.push_back({paths_[i], stored_[i], sizes_[i]});
    }
    return entries;
  }

 private:
  // The three vectors grow together in add, so one index names the same file in each.
  std::vector<std::vector<unsigned char>> stored_;
  std::vector<std::string> paths_;
  std::vector<std::size_t> sizes_;
};

const std::string index_html = "<!doctype html><div id=\"root\"></div>";
const std::string script = "console.log('page');";
const std::string style = "body{background:transparent}";

page_fixture three_file_page() {
  page_fixture page;
  page.add("/index.html", index_html);
  page.add("/assets/index-AbC123.js", script);
  page.add("/assets/index-XyZ789.css", style);
  return page;
}

// The body points to one of the page texts above, so a case names the file expected to answer
// rather than repeating its text.
struct serve_case {
  const char* request;
  const std::string* body;
  const char* content_type;
};

TEST(page_file_server, answers_each_request_by_the_serving_rules) {
  page_fixture page = three_file_page();
  auto table = page.table();
  // The query and fragment play no part in the lookup: "/assets/index-AbC123.js?v=2#top" still
  // finds the script. A path that matches no file gets the entry document with status 200, even
  // one that looks like an asset. Matching is case-sensitive, so "/ASSETS/index-XyZ789.css" falls
  // back too.
  const serve_case cases[] = {
      {"", &index_html, "text/html"},
      {"/", &index_html, "text/html"},
      {"/index.html", &index_html, "text/html"},
      {"/?panel=open", &index_html, "text/html"},
      {"/#settings", &index_html, "text/html"},
      {"/settings/actions", &index_html, "text/html"},
      {"/assets/missing.js", &index_html, "text/html"},
      {"/assets/index-AbC123.js", &script, "text/javascript"},
      {"/assets/index-AbC123.js?v=2", &script, "text/javascript"},
      {"/assets/index-AbC123.js#top", &script, "text/javascript"},
      {"/assets/index-AbC123.js?v=2#top", &script, "text/javascript"},
      {"/assets/index-XyZ789.css", &style, "text/css"},
      {"/ASSETS/index-XyZ789.css", &index_html, "text/html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    page_file file = serve_page_file(table, c.request);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.content_type, c.content_type);
    EXPECT_EQ(file.body, *c.body);
  }
}

// A caller of the old request path must not take the entry document for an answer.
TEST(page_file_server, refuses_the_former_call_path_and_serves_nothing_from_it) {
  page_fixture page = three_file_page();
  // With a file really stored at this path, a 404 shows that the refusal comes before the lookup.
  page.add("/__bridge/set_size", script);
  auto table = page.table();
  for (const char* request :
       {"/__bridge/set_size", "/__bridge/invoke?x=1", "/__bridge/", "/__bridge", "/__bridge#top"}) {
    SCOPED_TRACE(request);
    page_file file = serve_page_file(table, request);
    EXPECT_EQ(file.status, 404);
    EXPECT_EQ(file.content_type, "text/plain; charset=utf-8");
    EXPECT_NE(file.body.find("page calls reach the host as script messages"), std::string::npos)
        << file.body;
  }
  EXPECT_EQ(serve_page_file(table, "/__bridge/set_size").body,
            "no page file at /__bridge/set_size: page calls reach the host as script messages, "
            "not as requests");
  // Only a whole first segment is refused. A longer name, or the same segment deeper in the path,
  // is an ordinary unknown path and gets the entry document.
  for (const char* request : {"/__bridges", "/assets/__bridge/set_size", "/__bridge.html"}) {
    SCOPED_TRACE(request);
    page_file file = serve_page_file(table, request);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, index_html);
  }
}

TEST(page_file_server, inflates_a_fresh_buffer_for_every_answer) {
  page_fixture page = three_file_page();
  auto table = page.table();
  page_file first = serve_page_file(table, "/");
  // Overwriting the first answer must not show in the second, so a body may not share storage with
  // later answers.
  first.body.assign("changed by the first reader");
  page_file second = serve_page_file(table, "/");
  EXPECT_EQ(second.body, index_html);
}

TEST(page_file_server, without_an_entry_document_answers_500_naming_the_path) {
  page_fixture page;
  page.add("/assets/index-AbC123.js", script);
  auto table = page.table();
  for (const char* request : {"/", "/some/route", ""}) {
    SCOPED_TRACE(request);
    page_file file = serve_page_file(table, request);
    EXPECT_EQ(file.status, 500);
    EXPECT_NE(file.body.find("/index.html"), std::string::npos) << file.body;
  }
  // A missing entry document spoils only the requests that need it; a file found by its own path
  // is still served.
  EXPECT_EQ(serve_page_file(table, "/assets/index-AbC123.js").status, 200);
}

TEST(page_file_server, a_damaged_entry_answers_500_naming_its_path) {
  const unsigned char garbage[] = {1, 2, 3, 4, 5};
  // The path is in the table but its bytes do not inflate, which must give an error and not an
  // empty or partial page.
  const embedded_asset table[] = {{"/index.html", garbage, 10}};
  page_file file = serve_page_file(table, "/");
  EXPECT_EQ(file.status, 500);
  EXPECT_NE(file.body.find("/index.html"), std::string::npos) << file.body;
}

TEST(page_file_server, content_types_follow_the_extension) {
  EXPECT_EQ(content_type_for("/index.html"), "text/html");
  EXPECT_EQ(content_type_for("/assets/a.js"), "text/javascript");
  EXPECT_EQ(content_type_for("/assets/a.css"), "text/css");
  // The last extension decides, so ".js.map" is not taken for a script.
  EXPECT_EQ(content_type_for("/assets/a.js.map"), "application/octet-stream");
}

}  // namespace
}  // namespace lumo::assets
