// Arithmetic of the scrolling widgets and the readers of their lists.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Xtk/scroll_int.h"

void
xtk_scrollbar_slider(
    int length, int arrow, int facet, int size, int position, int *first, int *last)
{
  int track = length - 2 * arrow - 2 * facet - 2;
  // s is the slider length in hundredths of a pixel, so s / 100 is its length and s / 200 half of
  // it. Length 100, arrow 12, facet 2, size 50 and position 100 give track 70, s 3500, centre 67
  // and a slider from 50 to 84.
  int s = track * size;
  int centre = position * (track - s / 100) / 100 + s / 200 + arrow + facet + 1;
  *first = centre - s / 200;
  *last = centre + s / 200;
}

int
xtk_scrollbar_region(int c, int length, int arrow, int facet, int first, int last)
{
  // The order of the tests settles shared pixels: the first arrow wins over the slider, and the
  // slider wins over the second arrow.
  if (c <= facet + arrow)
    return 1;
  if (c < first)
    return 2;
  if (c > last)
    return c < length - facet - arrow ? 4 : 5;
  return 3;
}

int
xtk_scrollbar_step(int d, int free)
{
  if (free <= 0)
    return 0;
  long num = 100L * std::labs(long(d));
  // Adds half of free before dividing, all doubled to stay in integers: d = -1 with free = 35
  // gives 235 / 70 = 3, returned as -3.
  long q = (2 * num + free) / (2L * free);
  return int(d < 0 ? -q : q);
}

int
xtk_page_back(int pos, int n)
{
  if (pos <= 1)
    return pos;
  // A page of n - 1 cells would be no move at all for a single shown cell, so it steps by one.
  if (n == 1)
    return pos - 1;
  return pos - n < 0 ? 1 : pos - n + 1;
}

int
xtk_page_on(int pos, int n, int total)
{
  int last = total - n + 1;
  if (pos >= last)
    return pos;
  if (n == 1)
    return pos + 1;
  // The test is pos + n - 1 > last, rearranged. With total 10 and n 4, last is 7: pos 3 goes on to
  // 6, pos 5 stops at 7.
  return total < pos + 2 * n - 2 ? last : pos + n - 1;
}

int
xtk_slider_size(int shown, int total)
{
  if (total <= 0)
    return 100;
  return std::min(100, shown * 100 / total);
}

int
xtk_slider_position(int first, int shown, int total)
{
  // Also keeps the divisor below positive.
  if (shown >= total)
    return 0;
  return std::min(100, (first - 1) * 100 / (total - shown));
}

int
xtk_show_block(int first, int n, int pos, int width)
{
  int f = std::min(pos, first);
  // Runs after the start rule and so wins over it: a block wider than the view shows its last
  // cells. For first 1, n 5, pos 6, width 2 the view becomes 3 to 7.
  if (pos + width > f + n)
    f = pos + width - n;
  return f;
}

void
xtk_sheet_move(int rows,
               int cols,
               int row,
               int col,
               int direction,
               int infinite,
               int *target_row,
               int *target_col,
               int *append)
{
  int r = row, c = col;
  *append = 0;
  // Up and left wrap backwards through the grid, from (1, 1) to (rows, cols), even with infinite
  // rows. An unknown direction leaves the cell where it is.
  switch (direction) {
  case 1:
    if (row > 1) {
      r = row - 1;
    } else {
      r = rows;
      c = col > 1 ? col - 1 : cols;
    }
    break;
  case 2:
    if (row < rows) {
      r = row + 1;
    } else if (infinite) {
      r = rows + 1;
      *append = 1;
    } else {
      r = 1;
      c = col < cols ? col + 1 : 1;
    }
    break;
  case 3:
    if (col > 1) {
      c = col - 1;
    } else {
      c = cols;
      r = row > 1 ? row - 1 : rows;
    }
    break;
  case 4:
    if (col < cols) {
      c = col + 1;
    } else {
      c = 1;
      if (row < rows) {
        r = row + 1;
      } else if (infinite) {
        r = rows + 1;
        *append = 1;
      } else {
        r = 1;
      }
    }
    break;
  default:
    break;
  }
  *target_row = r;
  *target_col = c;
}

int
xtk_scroll_into_view(int target, int start, int shown)
{
  if (target < start)
    return target;
  if (target >= start + shown)
    return target - shown + 1;
  return start;
}

std::vector<std::string>
xtk_parse_extensions(const char *extensions)
{
  std::vector<std::string> out;
  if (!extensions)
    return out;
  const char *p = extensions;
  while (out.size() < 39) {
    // Loops because prefixes may be repeated or mixed, as in "*..c".
    for (;;) {
      if (*p == '.')
        ++p;
      else if (p[0] == '*' && p[1] == '.')
        p += 2;
      else
        break;
    }
    const char *comma = strchr(p, ',');
    if (!comma) {
      out.emplace_back(p);
      break;
    }
    out.emplace_back(p, size_t(comma - p));
    p = comma + 1;
  }
  return out;
}

int
xtk_list_directory(const char *dir, const char *extensions, std::vector<std::string> *names)
{
  names->clear();
  // The deleter closes the directory on every return and is not run for a null pointer.
  std::unique_ptr<DIR, int (*)(DIR *)> d(opendir(dir), closedir);
  if (!d)
    return 0;
  std::vector<std::string> exts = xtk_parse_extensions(extensions);
  while (const dirent *e = readdir(d.get())) {
    const char *n = e->d_name;
    if (!strcmp(n, ".") || !strcmp(n, ".."))
      continue;
    if (!extensions) {
      names->emplace_back(n);
      continue;
    }
    // Only the last dot counts: "a.tar.gz" matches "gz", and ".profile" matches "profile".
    const char *dot = strrchr(n, '.');
    if (!dot)
      continue;
    for (const std::string &x : exts)
      if (x == dot + 1)
        names->emplace_back(n);
  }
  if (names->empty() && extensions)
    names->emplace_back("default");
  std::sort(names->begin(), names->end(), [](const std::string &a, const std::string &b) {
    return strcmp(a.c_str(), b.c_str()) < 0;
  });
  return 1;
}

int
xtk_read_color_db(const char *path, std::vector<std::string> *names, std::vector<int> *rgb)
{
  std::unique_ptr<FILE, int (*)(FILE *)> f(fopen(path, "r"), fclose);
  if (!f)
    return 0;
  names->clear();
  rgb->clear();
  // No colour has negative components, so the first entry is always kept.
  int prev[3] = {-1, -1, -1};
  std::string line;
  // An int, so that EOF stays distinct from every byte value.
  int ch;
  bool more = true;
  while (more) {
    line.clear();
    while ((ch = fgetc(f.get())) != EOF && ch != '\n')
      line.push_back(char(ch));
    // Tested only after the line is handled, so a last line without a newline still counts.
    more = ch != EOF;
    const char *s = line.c_str();
    while (*s == ' ' || *s == '\t')
      ++s;
    if (*s == '!' || *s == '\0')
      continue;
    int r, g, b, used = 0;
    // %n stores the characters consumed but is not counted in the result, hence 3.
    if (sscanf(s, "%d %d %d%n", &r, &g, &b, &used) != 3)
      continue;
    if (r == prev[0] && g == prev[1] && b == prev[2])
      continue;
    const char *n = s + used;
    while (*n && isspace(static_cast<unsigned char>(*n)))
      ++n;
    const char *end = n + strlen(n);
    while (end > n && isspace(static_cast<unsigned char>(end[-1])))
      --end;
    if (end == n)
      continue;
    std::string name(n, size_t(end - n));
    name[0] = char(toupper(static_cast<unsigned char>(name[0])));
    names->push_back(std::move(name));
    rgb->insert(rgb->end(), {r, g, b});
    // Updated only for kept entries, so a line without a name does not hide the next one of the
    // same colour.
    prev[0] = r;
    prev[1] = g;
    prev[2] = b;
  }
  return 1;
}
