#ifndef KELVO_TREE_INT_H
#define KELVO_TREE_INT_H

// What the point tree and the range tree share: the median selection and the list split of
// their balanced build, written once over a key accessor and a swap. The trees use the C
// library's allocator; running out of it ends the process, as the program allocator does.

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvo_tree {

[[noreturn]] inline void
out_of_memory()
{
  std::fputs("Out of memory in the mesher's search trees\n", stderr);
  std::exit(1);
}

inline void *
checked(void *p)
{
  if (!p)
    out_of_memory();
  return p;
}

inline bool
finite3(const double p[3])
{
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

/// Index of the entry holding the (n / 2)-th smallest key (0-based), or of an equal one, found
/// by repeated three-point averaging instead of sorting. key(i) is the key of entry i. Each
/// pass compares the candidates, in their order, with the average of the first, middle and last
/// key and keeps those below, at or above it, whichever side holds the target: one walk counts
/// the sides, a second copies the side kept, in its order, into a buffer that the builds reuse.
/// Only the side kept is written: the copies of the others would be stores that nothing reads.
template <class Key>
int
median(int n, Key key)
{
  if (n == 1)
    return 0;
  struct Entry {
    double key;
    int index;
  };
  static Entry *buffer = nullptr;
  static int room = 0;
  if (n > room) {
    room = n > 2 * room ? n : 2 * room;
    std::free(buffer);
    buffer = static_cast<Entry *>(checked(std::malloc(static_cast<size_t>(room) * sizeof(Entry))));
  }
  int count = n, below = 0, target = n / 2, answer = -1;
  Entry *list = buffer;
  if (n == 2) {
    list[0] = {key(0), 0};
    list[1] = {key(1), 1};
  } else {
    Entry first = {key(0), 0};
    double v = (first.key + key(n / 2) + key(n - 1)) / 3.0;
    // One pass over the m candidates that entry(i) gives: false when the average does not
    // split them (the answer is then the first), else the side holding the target goes to the
    // buffer. The later passes read the buffer itself, and a candidate kept is never written
    // ahead of the one being read.
    auto pass = [&](int m, auto entry) {
      int less = 0, equal = 0;
      for (int i = 0; i < m; i++) {
        const double k = entry(i).key;
        less += k < v;
        equal += k == v;
      }
      if (less + equal == 0 || less == m || equal == m) {
        answer = first.index;
        return false;
      }
      int kept = 0;
      if (below + less > target) {
        for (int i = 0; i < m; i++) {
          const Entry e = entry(i);
          list[kept] = e;
          kept += e.key < v;
        }
      } else if (below + less + equal > target) {
        for (int i = 0; i < m; i++) {
          const Entry e = entry(i);
          list[kept] = e;
          kept += e.key == v;
        }
        below += less;
      } else {
        for (int i = 0; i < m; i++) {
          const Entry e = entry(i);
          list[kept] = e;
          kept += e.key > v;
        }
        below += less + equal;
      }
      count = kept;
      return true;
    };
    if (pass(n, [&](int i) { return Entry{key(i), i}; })) {
      while (count > 2) {
        first = list[0];
        v = (list[0].key + list[count / 2].key + list[count - 1].key) / 3.0;
        if (!pass(count, [&](int i) { return list[i]; }))
          break;
      }
    }
  }
  if (answer < 0) {
    if (count == 1) {
      answer = list[0].index;
    } else {
      Entry first = list[0], second = list[1];
      if (first.key > second.key) {
        Entry t = first;
        first = second;
        second = t;
      }
      answer = below + 2 > target + 1 ? first.index : second.index;
    }
  }
  return answer;
}

/// Reorders the n entries around the median (index given by median_of(n)) and returns its new
/// index d: entries before d have keys not above it, entries after d keys not below it; keys
/// equal to the median are then moved across d to even out the two sides.
template <class Key, class Swap, class Median>
int
split(int n, Key key, Swap swap, Median median_of)
{
  if (n == 1)
    return 0;
  swap(median_of(n), 0);
  double v = key(0);

  int l = 0, r = n;
  while (l < r) {
    l++;
    r--;
    while (key(l) < v && l < r)
      l++;
    while (key(r) > v && l <= r)
      r--;
    if (l < r)
      swap(l, r);
  }
  swap(r, 0);
  int d = r;

  int b = n - 2 * d - 1; // entries right of d minus entries left of d
  if (b > 1) {
    l = d;
    r = n;
    while (l < r && b > 1) {
      l++;
      r--;
      while (key(l) <= v && l < r) {
        if (key(l) == v) {
          d++;
          b -= 2;
        }
        l++;
      }
      while (key(r) != v && l < r)
        r--;
      if (l < r && b > 1) {
        swap(l, r);
        d++;
        b -= 2;
      }
    }
  } else if (b < -1) {
    l = -1;
    r = d;
    while (l < r && b < -1) {
      l++;
      r--;
      while (key(l) != v && l < r)
        l++;
      while (key(r) >= v && l < r) {
        if (key(r) == v) {
          d--;
          b += 2;
        }
        r--;
      }
      if (l < r && b < -1) {
        swap(l, r);
        d--;
        b += 2;
      }
    }
  }
  return d;
}

} // namespace kelvo_tree

#endif
