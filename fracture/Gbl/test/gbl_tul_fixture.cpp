#include "Gbl/test/gbl_tul_fixture.h"

#include "Err/err_pckg.h"
#include "Err/err_vldr.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> g_reports;

void
record_report(const char *report)
{
  g_reports.emplace_back(report ? report : "");
}

} // namespace

const std::vector<std::string> &
gbl_tul_reports(void)
{
  return g_reports;
}

std::string
gbl_tul_path(const std::string &name)
{
  return testing::TempDir() + "gbl_tul_" + std::to_string(getpid()) + "_" + name;
}

void
gbl_tul_write(const std::string &path, const std::string &text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string
gbl_tul_read(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string
gbl_tul_planar(const std::string &name, int kind, const std::vector<float> &corners, int retain)
{
  std::ostringstream s;
  s << name << " " << kind;
  if (retain >= 0)
    s << " " << retain;
  s << "\n" << corners.size() / 3 << "\n";
  for (size_t i = 0; i + 2 < corners.size(); i += 3)
    s << corners[i] << " " << corners[i + 1] << " " << corners[i + 2] << "\n";
  return s.str();
}

std::string
gbl_tul_block_file(RedBlock block)
{
  std::string text = "0.0001\n";
  int k = 0;
  for (const RedBlockFace &f : red_block_faces(block))
    text += gbl_tul_planar("f" + std::to_string(k++), 1, f.corners);
  return text + "END -1\n";
}

int
gbl_tul_read_geom(const std::string &text, std::string *out)
{
  const std::string path = gbl_tul_path("geom.dat");
  gbl_tul_write(path, text);
  FILE *fd = fopen(path.c_str(), "rb");
  if (!fd)
    return -1;
  testing::internal::CaptureStdout();
  const int ok = gbl_readgeom(fd);
  const std::string printed = testing::internal::GetCapturedStdout();
  fclose(fd);
  std::remove(path.c_str());
  if (out)
    *out = printed;
  return ok;
}

void
GblTul::SetUp()
{
  static bool registered = false;
  if (!registered) {
    err_vldr();
    registered = true;
  }
  gbl_vldrreset();
  g_reports.clear();
  err_user_action_routine(record_report);
}

void
GblTul::restart()
{
  gbl_vldrreset();
  g_reports.clear();
}

void
GblTul::TearDown()
{
  err_user_action_routine(err_rpt);
  gbl_vldrreset();
}
