// A fixed-capacity first-in first-out queue that never allocates.
#pragma once

#include <array>
#include <cstddef>

namespace platform {

template <typename T, std::size_t N>
class RingQueue {
 public:
  bool push(const T& value) {
    if (size_ == N) return false;
    items_[(head_ + size_) % N] = value;
    ++size_;
    return true;
  }
  bool pop(T& value) {
    if (size_ == 0) return false;
    value = items_[head_];
    head_ = (head_ + 1) % N;
    --size_;
    return true;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { head_ = size_ = 0; }

 private:
  std::array<T, N> items_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace platform
