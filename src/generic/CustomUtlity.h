#pragma once
// Random picks and in-place shuffles of arrays and lists, drawn from the
// platform's shared random source (so a seeded run replays them).
#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Random.h"

class CustomUtlity {
 public:
  // A uniformly chosen element. Throws std::out_of_range on an empty collection.
  template <class T, std::size_t N>
  static T& Random(std::array<T, N>& obj) {
    return obj[PickIndex(N, kEmptyArray)];
  }
  template <class T, std::size_t N>
  static const T& Random(const std::array<T, N>& obj) {
    return obj[PickIndex(N, kEmptyArray)];
  }
  template <class T, std::size_t N>
  static T& Random(T (&obj)[N]) {
    return obj[PickIndex(N, kEmptyArray)];
  }
  template <class T>
  static typename std::vector<T>::reference Random(std::vector<T>& list) {
    return list[PickIndex(list.size(), kEmptyList)];
  }
  template <class T>
  static typename std::vector<T>::const_reference Random(const std::vector<T>& list) {
    return list[PickIndex(list.size(), kEmptyList)];
  }

  // Every order equally likely; fewer than two elements are left alone and draw nothing.
  template <class T, std::size_t N>
  static void Shuffle(std::array<T, N>& array) {
    ShuffleRange(array);
  }
  template <class T, std::size_t N>
  static void Shuffle(T (&array)[N]) {
    ShuffleRange(array);
  }
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    ShuffleRange(list);
  }

 private:
  static constexpr const char* kEmptyArray = "Index was outside the bounds of the array.";
  static constexpr const char* kEmptyList =
      "Index was out of range. Must be non-negative and less than the size of the collection.";

  static std::size_t PickIndex(std::size_t size, const char* emptyMessage) {
    if (size == 0) throw std::out_of_range(emptyMessage);
    return static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(size)));
  }

  // Fisher-Yates from the back: n shrinks after each draw of k below n.
  template <class Range>
  static void ShuffleRange(Range& range) {
    int n = static_cast<int>(std::size(range));
    while (n > 1) {
      const int k = platform::Random::Range(0, n);
      --n;
      using std::swap;
      swap(range[static_cast<std::size_t>(k)], range[static_cast<std::size_t>(n)]);
    }
  }
};
