/*
 * Turns the kernel's state into values a test can compare, the section's text and the descriptor
 * counts per kind, and carries out the RedEdit fixture. A test takes the text or the counts before
 * an edit and compares them after it. SetUp runs err_vldr once per process and reset before each
 * test; TearDown resets again, so no model outlives its test.
 */
#include "Red/test/red_edit_util.h"

#include "Att/att_mm.h"
#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_file.h"
#include "Red/red_int.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"

#include <cstdio>
#include <vector>

std::string
red_topology_text(void)
{
  att_mark();
  FILE *fp = tmpfile();
  if (!fp)
    return "<no temporary file>";
  red_mem_write(fp, 1);
  std::string out;
  rewind(fp);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
    out.append(buf, n);
  fclose(fp);
  return out;
}

std::string
red_text_diff(const std::string &a, const std::string &b)
{
  auto lines = [](const std::string &s) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < s.size()) {
      // A last line without a newline is kept, and a final newline adds no empty line.
      size_t nl = s.find('\n', at);
      if (nl == std::string::npos)
        nl = s.size();
      out.push_back(s.substr(at, nl - at));
      at = nl + 1;
    }
    return out;
  };
  const std::vector<std::string> x = lines(a), y = lines(b);
  std::string out;
  for (size_t i = 0; i < x.size() || i < y.size(); i++) {
    // Lines are paired by position, not aligned: "a", "b" against "b" gives -a +b, then -b with an
    // empty + line. One inserted line can therefore mark all that follow.
    const std::string l = i < x.size() ? x[i] : "", r = i < y.size() ? y[i] : "";
    if (l != r)
      out += "-" + l + "\n+" + r + "\n";
  }
  return out;
}

std::array<int, RED_NUM_KINDS>
red_kind_counts(void)
{
  std::array<int, RED_NUM_KINDS> n{};
  for (int k = 0; k < RED_NUM_KINDS; k++)
    n[static_cast<size_t>(k)] = red_cnt_used(static_cast<Desc_type>(k));
  return n;
}

void
red_edit_hier_check(const char *step)
{
  RedEdit::check(step);
  EXPECT_EQ(red_hier_report(), "") << "after " << step;
}

void
RedEdit::SetUp()
{
  static bool registered = false;
  if (!registered) {
    err_vldr();
    registered = true;
  }
  reset();
}

void
RedEdit::reset()
{
  gbl_vldrreset();
  // Every pool gets its first packet now: the section's header records the ids each pool has
  // issued, and an edit that grew a pool would differ there from a snapshot taken before it.
  for (int k = 0; k < RED_NUM_KINDS; k++) {
    char *d = red_desc_alloc(static_cast<Desc_type>(k));
    red_desc_free(static_cast<Desc_type>(k), d);
  }
}

void
RedEdit::TearDown()
{
  gbl_vldrreset();
}

void
RedEdit::check(const char *step)
{
  EXPECT_EQ(red_check_report(), "") << "after " << step;
}
