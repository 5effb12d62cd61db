// The recording services of the attribute dialog tests.
#include "Dgb/test/dgb_attr_fixture.h"

#include <cstring>

#include "Dgb/dgb_services.h"
#include "Utl/utl_mm.h"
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

int
gbl_sim_select_BCSet(int *item)
{
  ++services.set_calls;
  *item = services.set_answer;
  return *item;
}

int
gbl_sim_CSSelectEntry(int *item)
{
  ++services.cs_calls;
  *item = services.cs_answer;
  return *item;
}

int
gbl_sim_MRPSelectEntry(int *item)
{
  ++services.mrp_calls;
  *item = services.mrp_answer;
  return *item;
}

namespace {

void
copy_list(const std::vector<std::string> &names, char ***list, int *count)
{
  *count = int(names.size());
  *list = static_cast<char **>(utl_calloc(names.size() + 1, sizeof(char *)));
  for (size_t i = 0; i < names.size(); ++i) {
    (*list)[i] = static_cast<char *>(utl_calloc(32, 1));
    std::strncpy((*list)[i], names[i].c_str(), 31);
  }
}

} // namespace

void
GetBCModelList(char ***list, int *count)
{
  copy_list(services.lists[0], list, count);
}

void
GetBCFaceList(char ***list, int *count)
{
  copy_list(services.lists[1], list, count);
}

void
GetBCEdgeList(char ***list, int *count)
{
  copy_list(services.lists[2], list, count);
}

void
GetBCVertList(char ***list, int *count)
{
  copy_list(services.lists[3], list, count);
}

void
gbl_sim_BCShowModel(int n)
{
  services.shown[0].push_back(n);
}

void
gbl_sim_BCShowFace(int n)
{
  services.shown[1].push_back(n);
}

void
gbl_sim_BCShowEdge(int n)
{
  services.shown[2].push_back(n);
}

void
gbl_sim_BCShowVert(int n)
{
  services.shown[3].push_back(n);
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
