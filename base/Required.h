#pragma once
// A link to a service or object that the program hands over once, at
// start-up or when its owner is created. Using one that was never handed
// over is a fault of the program's set-up, not of the game's data: it
// raises EMissingService, which names what is missing, instead of quietly
// doing nothing.
#include <stdexcept>
#include <string>

namespace quorin {

class EMissingService : public std::logic_error {
 public:
  explicit EMissingService(const std::string& what)
      : std::logic_error("The program was started without its " + what) {}
};

template <class T>
class TRequired {
 public:
  explicit TRequired(const char* name) : name_(name) {}

  void Set(T& target) { target_ = &target; }
  void Clear() { target_ = nullptr; }
  // Clears the link only when it still points at target (an owner that goes
  // away leaves a newer owner's link alone).
  void ClearIf(const T& target) {
    if (target_ == &target) target_ = nullptr;
  }
  bool IsSet() const { return target_ != nullptr; }
  const char* Name() const { return name_; }

  T& Get() const {
    if (!target_) throw EMissingService(name_);
    return *target_;
  }
  T& operator*() const { return Get(); }
  T* operator->() const { return &Get(); }

 private:
  const char* name_;
  T* target_ = nullptr;
};

// Adds the names of the links that were never handed over to a
// comma-separated list (for the start-up check of a set of links).
template <class... T>
void NoteMissing(std::string& list, const TRequired<T>&... links) {
  const auto note = [&list](bool set, const char* name) {
    if (set) return;
    if (!list.empty()) list += ", ";
    list += name;
  };
  (note(links.IsSet(), links.Name()), ...);
}

}  // namespace quorin
