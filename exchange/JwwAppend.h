// Appending to the entity store: the bookkeeping shared by the file reader
// and the store builders.
#pragma once

#include <limits>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace jww {

// The most a count of the exchange object reaches. Counters that input
// advances stop here (curve numbers, indicated points) or refuse more
// (the store, the output buffer), where one more would wrap to a negative.
constexpr int kMaxCount = std::numeric_limits<int>::max();

inline void CountUp(int& n) {
  if (n < kMaxCount) ++n;
}

// Store arrays are as long as their capacity and grow by 1000 elements when
// their count reaches 1, 1001, 2001, ... The second branch only matters after
// DataFree, which releases the arrays but keeps the counts.
template <class T>
void GrowFor(JwwArray<T>& arr, int count) {
  if (count % 1000 == 1) {
    arr.resize(static_cast<std::size_t>(count) + 999);
  } else if (arr.size() < static_cast<std::size_t>(count)) {
    arr.resize((static_cast<std::size_t>(count) + 999) / 1000 * 1000);
  }
}

// Appends one entity of the given kind: order-table entry first (with the
// new element's index), then the count and the array; the new element takes
// the current attribute state. Returns the new element.
template <class T>
T& AppendEntity(TJGdata& jg, int kind, int& count, JwwArray<T>& arr) {
  if (count == kMaxCount || jg.EntN == kMaxCount) {
    // The store is full: the entity is filled as usual and dropped, and the
    // store stays as it was. A count past the largest int would wrap.
    static T dropped;
    dropped = T{};
    jg.SetEntAttr(dropped.att);
    return dropped;
  }
  jg.SetEntNo(kind, count);
  ++count;
  GrowFor(arr, count);
  T& e = arr[static_cast<std::size_t>(count) - 1];
  jg.SetEntAttr(e.att);
  return e;
}

// Text code and text size of a new text: a numbered size (1..10) brings its
// width, height, third value and colour from the host's table; any other
// number means the free size and colour of the attribute state.
inline void SetTextSize(const TJGdata& jg, TJwwEntText& e) {
  e.cc = jg.w_Mbs;
  e.cn = jg.w_Mjs;
  if (e.cn >= 1 && e.cn <= 10) {
    const TJwwMojisyu& m = jg.Mojisyu[e.cn];
    e.mw = m.w, e.mh = m.h, e.md = m.d;
    e.att.Col = m.c;
  } else {
    e.mw = jg.w_MjsW, e.mh = jg.w_MjsH, e.md = jg.w_MjsD;
    e.att.Col = jg.w_MjsC;
  }
}

}  // namespace jww
