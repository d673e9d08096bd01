// Table: a table of fixed capacity whose positions run from First to Last,
// and whose every access is range tested. The record tables of the
// programs count their positions from 1 (Table<Server, 1, MaxServers>); the
// coefficient table of a polynomial counts degrees from 0.
//
// Strict mode: a position outside First..Last stops the run with RunError
// 201, reported at the place that called At. Lenient mode enforces no
// range, yet never reaches outside the entries: a position outside gives a
// scratch entry that is reset to T{} at each such access, so that a load
// there yields T{} and a store there is lost.
//
// TableView gives the same access to entries that a record holds as a plain
// array.

#ifndef COMMON_TABLE_H_
#define COMMON_TABLE_H_

#include <cstdint>

#include "common/failure.h"

namespace common {

namespace table_detail {

// The range test of both table types: true when position lies in
// first..last; outside it, strict mode stops the run with RunError 201 at
// where, and lenient mode returns false.
inline bool PositionInTable(int32_t position, int32_t first, int32_t last,
                            SourcePlace where) {
  if (position >= first && position <= last) [[likely]] return true;
  if (IsStrict()) RunError(FailureRange, where);
  return false;
}

// The entry at position of entries (position first being entries[0]), or,
// in lenient mode outside first..last, scratch emptied to T{}. Entry is T
// or const T.
template <typename Entry, typename T>
Entry& EntryAt(Entry* entries, T& scratch, int32_t position, int32_t first, int32_t last,
               SourcePlace where) {
  if (PositionInTable(position, first, last, where)) [[likely]] return entries[position - first];
  scratch = T{};
  return scratch;
}

}  // namespace table_detail

template <typename T, int32_t First, int32_t Last>
class Table {
  static_assert(First <= Last, "a table holds at least one position");

 public:
  // The entry at position; outside First..Last, as the opening comment says.
  T& At(int32_t position, SourcePlace where = SourcePlace()) {
    return table_detail::EntryAt(entries_, scratch_, position, First, Last, where);
  }

  // Read-only form of At: outside First..Last, strict mode stops the run and
  // lenient mode yields T{}.
  const T& At(int32_t position, SourcePlace where = SourcePlace()) const {
    return table_detail::EntryAt(entries_, scratch_, position, First, Last, where);
  }

 private:
  T entries_[Last - First + 1];
  mutable T scratch_;
};

template <typename T, int32_t First, int32_t Last>
class TableView {
  static_assert(First <= Last, "a table holds at least one position");

 public:
  // Gives access to entries, position First being entries[0].
  explicit TableView(T (&entries)[Last - First + 1]) : entries_(entries) {}

  // The entry at position, by the same rules as Table::At.
  T& At(int32_t position, SourcePlace where = SourcePlace()) {
    return table_detail::EntryAt(entries_, scratch_, position, First, Last, where);
  }

 private:
  T* entries_;
  T scratch_{};
};

}  // namespace common

#endif  // COMMON_TABLE_H_
