/*
 * Parses JSON text into a tree that remembers where each value stood. RapidJSON calls the builder
 * for every value, key and bracket, and the builder asks the shared stream for the position at
 * that moment. Parsing stops at the first syntax fault, but what was built until then is still
 * handed over beside the fault's description.
 */
#include "check/json_tree.hpp"

#include <rapidjson/reader.h>

#include "pack/manifest/json_error_text.hpp"
#include "pack/manifest/manifest_members.hpp"

namespace lumo::tools {
namespace {

json_node node_of(json_node::kind type, std::string text = {}, bool truth = false) {
  json_node node;
  node.type = type;
  node.text = std::move(text);
  node.truth = truth;
  return node;
}

// Keeps a stack of open containers; a new value goes into the innermost one, or becomes the root
// when none is open. It holds a reference to the stream, which must outlive it.
class tree_builder {
 public:
  explicit tree_builder(const pack::json_position_stream& stream) : stream_(stream) {}

  bool Null() { return scalar(node_of(json_node::kind::null)); }
  bool Bool(bool value) { return scalar(node_of(json_node::kind::boolean, {}, value)); }
  // Numbers arrive as text (RawNumber), as in the reader; the concept still asks for these.
  bool Int(int) { return true; }
  bool Int64(std::int64_t) { return true; }
  bool Uint(unsigned) { return true; }
  bool Uint64(std::uint64_t) { return true; }
  bool Double(double) { return true; }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    return scalar(node_of(json_node::kind::number, std::string(text, length)));
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    return scalar(node_of(json_node::kind::string, std::string(text, length)));
  }
  bool StartObject() { return open(json_node::kind::object); }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    key_ = std::string(text, length);
    // Taken now, because the stream has moved on by the time the value arrives and the member is
    // made.
    key_at_ = stream_.position();
    return true;
  }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() { return open(json_node::kind::array); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  const std::string& error() const { return error_; }
  std::optional<json_node> take_root() { return std::move(root_); }

 private:
  bool scalar(json_node node) {
    node.at = stream_.position();
    place(std::move(node));
    return true;
  }

  bool open(json_node::kind type) {
    // The same limit as the reader's, counted the same way: every open container.
    if (open_.size() >= pack::nesting_limit) {
      pack::json_position bracket = stream_.position();
      // The stream still stands before the bracket; one column on is the bracket itself.
      ++bracket.column;
      error_ = pack::at_position("recursion limit exceeded", bracket);
      return false;
    }
    json_node node = node_of(type);
    node.at = stream_.position();
    // Placed before it is pushed, so that `place` still sees the parent on top of the stack.
    open_.push_back(place(std::move(node)));
    return true;
  }

  bool close() {
    // Stays false for containers still open when parsing stops, which tells a walk that more
    // members might have followed.
    open_.back()->closed = true;
    open_.back()->close_at = stream_.position();
    open_.pop_back();
    return true;
  }

  // Only the innermost open container ever grows, so the pointers to those around it stay good.
  json_node* place(json_node node) {
    if (open_.empty()) {
      root_ = std::move(node);
      return &*root_;
    }
    json_node& parent = *open_.back();
    if (parent.type == json_node::kind::array) {
      parent.items.push_back(std::move(node));
      return &parent.items.back();
    }
    // The key waited in `key_` since `Key` was called; array items never use it.
    parent.members.push_back({std::move(key_), key_at_, std::move(node)});
    return &parent.members.back().value;
  }

  const pack::json_position_stream& stream_;
  std::optional<json_node> root_;
  std::vector<json_node*> open_;
  std::string key_;
  pack::json_position key_at_;
  std::string error_;
};

}  // namespace

json_tree read_json_tree(std::string_view json) {
  // Iterative parsing keeps deep nesting off the call stack, so the limit in `open` decides how
  // deep a text may go.
  constexpr unsigned flags = rapidjson::kParseIterativeFlag |
                             rapidjson::kParseValidateEncodingFlag |
                             rapidjson::kParseNumbersAsStringsFlag;
  pack::json_position_stream stream(json);
  tree_builder builder(stream);
  rapidjson::Reader reader;
  const rapidjson::ParseResult parsed = reader.Parse<flags>(stream, builder);
  json_tree tree{builder.take_root(), std::nullopt};
  // Of the builder's callbacks only `open` can return false, and it leaves its own text with a
  // position, which is used as it stands.
  if (parsed.Code() == rapidjson::kParseErrorTermination && !builder.error().empty()) {
    tree.syntax_fault = builder.error();
  } else if (parsed.IsError()) {
    tree.syntax_fault = pack::syntax_error_text(parsed.Code(), json, parsed.Offset());
  } else if (stream.Tell() < json.size()) {
    // RapidJSON takes a NUL byte for the end of the input; anything from there on is still text.
    tree.syntax_fault =
        pack::syntax_error_text(rapidjson::kParseErrorDocumentRootNotSingular, json, stream.Tell());
  }
  return tree;
}

}  // namespace lumo::tools
