#pragma once

#include <cstddef>
#include <string_view>

namespace lumo::pack {

// A place in the JSON text: the line, counted from 1, and the bytes of that line consumed so far.
struct json_position {
  std::size_t line = 1;
  std::size_t column = 0;
};

// The input stream RapidJSON reads from, keeping count of the line and column it has reached.
class json_position_stream {
 public:
  using Ch = char;

  explicit json_position_stream(std::string_view text) : text_(text) {}

  Ch Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  Ch Take() {
    if (at_ >= text_.size()) return '\0';
    const Ch c = text_[at_++];
    if (c == '\n') {
      ++position_.line;
      position_.column = 0;
    } else {
      ++position_.column;
    }
    return c;
  }
  std::size_t Tell() const { return at_; }

  // Writing is only for in-place parsing, which this stream is never used for; RapidJSON's stream
  // concept still asks for the members.
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  void Flush() {}
  std::size_t PutEnd(Ch*) { return 0; }

  // Where the last consumed byte lies.
  json_position position() const { return position_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  json_position position_;
};

}  // namespace lumo::pack
