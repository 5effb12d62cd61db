// Scripted file prompts for dialogs that import and export.
#include "Dgb/test/dgb_prompts.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Gbl/gbl_vldrio.h"
#include "Xtk/test/xtest_host.h"

namespace dgbp {

std::string answer;
int asked = 0;

void
PromptTest::SetUp()
{
  ASSERT_TRUE(xth::open(1000, 900));
  xth::watchdog(30);
  answer.clear();
  asked = 0;
}

void
PromptTest::TearDown()
{
  answer.clear();
  xth::close();
}

std::string
slurp(const std::string &name)
{
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  // Inserting the buffer of a stream that failed to open adds nothing, which gives the empty
  // string; binary mode keeps line ends as they are.
  s << in.rdbuf();
  return s.str();
}

} // namespace dgbp

namespace {

int
open_answer(FILE **fp, char *fname, const char *mode)
{
  // Counted before the answer is looked at, so a cancelled prompt counts too.
  ++dgbp::asked;
  if (dgbp::answer.empty())
    return 0;
  // The caller's buffer must have GBL_FILE_NAME_ROOM bytes; a longer name is cut. A cancel leaves
  // fname and *fp untouched.
  snprintf(fname, GBL_FILE_NAME_ROOM, "%s", dgbp::answer.c_str());
  *fp = fopen(fname, mode);
  return *fp ? 1 : 0;
}

} // namespace

int
gbl_getopen_userfile(const char *, FILE **fp, char *fname, int)
{
  return open_answer(fp, fname, "r");
}

int
gbl_getopen_outputfile(const char *, FILE **fp, char *fname, int)
{
  return open_answer(fp, fname, "w");
}

void
gbl_close_userfile(FILE *fp)
{
  if (fp)
    fclose(fp);
}
