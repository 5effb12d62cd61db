// The recording services of the attribute dialog tests.
#include "Dgb/test/dgb_attr_fixture.h"

#include <cstring>

#include "Dgb/dgb_MRP.h"
#include "Dgb/dgb_services.h"
#include "Xtk/test/xtest_host.h"

namespace dgbt {

Services services;

void
DialogTest::SetUp()
{
  services = Services();
  ASSERT_TRUE(xth::open(1000, 900));
  xth::watchdog(30);
}

void
DialogTest::TearDown()
{
  xth::close();
}

} // namespace dgbt

using dgbt::services;

// The modal scrolled list behind the program state's set, result-mesh and system choosers.
int
BlockingScrollList(char **options)
{
  ++services.scroll_calls;
  std::vector<std::string> shown;
  for (char **p = options; p && *p; ++p)
    shown.emplace_back(*p);
  services.scrolled.push_back(shown);
  if (services.scroll.empty())
    return -1;
  const int pick = services.scroll.front();
  services.scroll.pop_front();
  return pick;
}

char *
BlockingFileBox(const char *)
{
  static char name[512];
  if (services.file.empty())
    return nullptr;
  std::strncpy(name, services.file.c_str(), sizeof name - 1);
  return name;
}
