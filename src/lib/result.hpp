#pragma once

#include <string>
#include <utility>
#include <variant>

namespace lumo {

// A failure that carries the user-facing error text, passed on unchanged.
struct error {
  std::string text;
};

inline error fail(std::string text) { return error{std::move(text)}; }

// Either a value or the error text of the first failing step.
template <class T>
class [[nodiscard]] result {
 public:
  result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  result(error failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const std::string& error_text() const { return std::get<1>(state_).text; }
  error take_error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, error> state_;
};

// A step that gives nothing but may fail.
template <>
class [[nodiscard]] result<void> {
 public:
  result() = default;
  result(error failure) : failure_(std::move(failure)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error_text() const { return failure_.text; }
  error take_error() && { return std::move(failure_); }

 private:
  error failure_;
  bool failed_ = false;
};

}  // namespace lumo
