// The entity kinds of the store, listed once: each kind's code in the order
// table, its array and count in the exchange object, and the array's name.
// Code that treats every kind walks this list (ForEachKind) or reaches the
// element an order-table entry names through it (VisitEntry), so that a new
// kind is one row here; a new record type then asks, at compile time, for
// the overloads that handle it.
#pragma once

#include <cstddef>
#include <tuple>

#include "exchange/JwwGaibu.h"

namespace jww {

template <class T>
struct Kind {
  int code;                     // kEntLine ...
  const char* name;             // "EntLine" ...
  int TJGdata::*count;          // &TJGdata::EntLineN ...
  JwwArray<T> TJGdata::*array;  // &TJGdata::EntLine ...
};

// In the order of their codes.
inline constexpr std::tuple kKinds{
    Kind<TJwwEntLine>{kEntLine, "EntLine", &TJGdata::EntLineN, &TJGdata::EntLine},
    Kind<TJwwEntCircle>{kEntCirc, "EntCirc", &TJGdata::EntCircN, &TJGdata::EntCirc},
    Kind<TJwwEntArc>{kEntArc, "EntArc", &TJGdata::EntArcN, &TJGdata::EntArc},
    Kind<TJwwEntText>{kEntText, "EntText", &TJGdata::EntTextN, &TJGdata::EntText},
    Kind<TJwwEntPnt>{kEntPnt, "EntPnt", &TJGdata::EntPntN, &TJGdata::EntPnt},
    Kind<TJwwEntMark>{kEntMark, "EntMark", &TJGdata::EntMarkN, &TJGdata::EntMark},
    Kind<TJwwEntDim>{kEntDim, "EntDim", &TJGdata::EntDimN, &TJGdata::EntDim},
    Kind<TJwwEntBlk>{kEntBlk, "EntBlk", &TJGdata::EntBlkN, &TJGdata::EntBlk},
    Kind<TJwwEntSld2>{kEntSld2, "EntSld2", &TJGdata::EntSld2N, &TJGdata::EntSld2},
    Kind<TJwwEntSld3>{kEntSld3, "EntSld3", &TJGdata::EntSld3N, &TJGdata::EntSld3},
    Kind<TJwwEntSld4>{kEntSld4, "EntSld4", &TJGdata::EntSld4N, &TJGdata::EntSld4},
    Kind<TJwwEntSldC>{kEntSldC, "EntSldC", &TJGdata::EntSldCN, &TJGdata::EntSldC},
    Kind<TJwwEntSldC>{kEntSldE, "EntSldE", &TJGdata::EntSldEN, &TJGdata::EntSldE},
    Kind<TJwwEntSldD>{kEntSldO, "EntSldO", &TJGdata::EntSldON, &TJGdata::EntSldO},
    Kind<TJwwEntSldD>{kEntSldG, "EntSldG", &TJGdata::EntSldGN, &TJGdata::EntSldG},
};

inline constexpr int kKindCount = static_cast<int>(std::tuple_size_v<decltype(kKinds)>);

// The row of a kind, by its code.
template <int Code>
constexpr const auto& KindOf() {
  constexpr const auto& k = std::get<Code - 1>(kKinds);
  static_assert(k.code == Code, "the rows are in the order of the codes");
  return k;
}

// f(kind) for every kind, in the order of their codes.
template <class F>
void ForEachKind(F&& f) {
  std::apply([&](const auto&... k) { (f(k), ...); }, kKinds);
}

// Whether element no of a kind is held: within the count and the array. The
// reader and the adders keep every order-table entry so; an entry appended
// by hand with SetEntNo may not be.
template <class T>
bool Holds(const TJGdata& jg, const Kind<T>& k, int no) {
  return no >= 0 && no < jg.*k.count && static_cast<std::size_t>(no) < (jg.*k.array).size();
}

// f(kind, element) for the element an order-table entry names; false, and
// no call, when the entry names none (an unknown code, or an index its kind
// does not hold). Jg is TJGdata or const TJGdata; the element has its
// constness.
template <class Jg, class F>
bool VisitEntry(Jg& jg, const TJwwEntNo& en, F&& f) {
  const auto visit = [&](const auto& k) {
    if (en.yn != k.code || !Holds(jg, k, en.no)) return false;
    f(k, (jg.*k.array)[static_cast<std::size_t>(en.no)]);
    return true;
  };
  return std::apply([&](const auto&... k) { return (visit(k) || ...); }, kKinds);
}

}  // namespace jww
