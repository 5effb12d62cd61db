// Times writing and reading a model of 50,000 items (points, lines, spline curves and planar
// patches, a tenth of them in groups) as an ASCII model script and as a binary model file, and
// prints the file sizes and the peak resident memory.
#include "Main/filezar.h"
#include "Main/zar_xdr.h"

#include "Gobj/Group.h"
#include "Gobj/PlnPatch.h"
#include "Gobj/Point.h"
#include "Gobj/SplCrv.h"
#include "Gobj/ZarObject.h"

#include "Main/zar_models.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

OdcReturnVal
msg(OdcObject o, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, 0, 0, 0, 0);
}

// Returns a model the caller must free. The item number alone decides position, kind, name and
// container, so each run builds the same model.
OdcObject
build(int n)
{
  const OdcObject m = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  msg(m, "setVersionNumber", zar_version);
  OdcObject group = 0;
  char name[32];
  for (int i = 0; i < n; ++i) {
    // Items fill rows of 100 along x, and the integer division i / 100 gives the row. Item 1234
    // sits at x = 34, y = 12 and z = 0.02, as 1234 % 7 is 2.
    const float x = float(i % 100), y = float(i / 100), z = 0.01f * float(i % 7);
    // Item 0 passes this test, so group is set before the first item that needs it. With 50,000
    // items this makes 50 groups, G0 to G49000.
    if (i % 1000 == 0) {
      group = OdcSendFactoryMsg(GroupClass, "new", 0, 0, 0, 0, 0);
      std::snprintf(name, sizeof name, "G%d", i);
      msg(group, "setName", P(name));
      msg(m, "addGroup", static_cast<OdcArg>(group), 0);
    }
    // Every tenth item goes into the latest group: item 1230 lands in G1000. Multiples of ten
    // leave 0 or 2 modulo 4, so groups receive just points and spline curves.
    const OdcObject into = i % 10 == 0 ? group : m;
    std::snprintf(name, sizeof name, "I%d", i);
    GeoCoord p[4] = {{x, y, z}, {x + 1, y, z}, {x + 1, y + 1, z}, {x, y + 1, z + 0.5f}};
    switch (i % 4) {
    case 0:
      msg(into, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(p), P(name), 0, 0, 0));
      break;
    case 1:
      msg(into, "addCurve", OdcSendFactoryMsg(LineClass, "new", P(&p[0]), P(&p[1]), P(name), 0, 0));
      break;
    case 2:
      msg(into, "addCurve", OdcSendFactoryMsg(SplCrvClass, "new", 4, P(p), P(name), 0, 0));
      break;
    default:
      msg(into, "addSurface", OdcSendFactoryMsg(PlnPatchClass, "new", 4, P(p), P(name), 0, 0));
      break;
    }
  }
  return m;
}

long
file_size(const std::string &path)
{
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f)
    return -1;
  std::fseek(f, 0, SEEK_END);
  const long n = std::ftell(f);
  std::fclose(f);
  return n;
}

} // namespace

int
main()
{
  const int n = 50000;
  // The process id keeps runs going on at the same time from overwriting each other's files.
  const std::string base = "/tmp/zr_model_files_bench_" + std::to_string(getpid());
  const std::string mod = base + ".mod", zar = base + ".zar";
  model_from_file = 1; // the application's loading mode: no duplicate tests
  auto t0 = std::chrono::steady_clock::now();
  const OdcObject m = build(n);
  const double t_build = seconds_since(t0);

  FILE *f = std::fopen(mod.c_str(), "w");
  t0 = std::chrono::steady_clock::now();
  msg(m, "script", P(f));
  // Closing flushes buffered output, so it has to come before the clock is read and before
  // ParseFile opens the same path.
  std::fclose(f);
  const double t_script_w = seconds_since(t0);
  const OdcObject from_script = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  ZarModelRec rec{from_script, 0, 0, 0};
  t0 = std::chrono::steady_clock::now();
  ZarStartRead(from_script);
  const int ok_script = ParseFile(mod.c_str(), &rec);
  ZarEndRead();
  const double t_script_r = seconds_since(t0);

  f = std::fopen(zar.c_str(), "wb");
  t0 = std::chrono::steady_clock::now();
  const int ok_write = zar_xdr_output(m, f);
  std::fclose(f);
  const double t_xdr_w = seconds_since(t0);
  const OdcObject from_xdr = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  f = std::fopen(zar.c_str(), "rb");
  t0 = std::chrono::steady_clock::now();
  // The binary file is opened before and closed after this timing, whereas the script timing
  // includes whatever ParseFile does to open its file by name.
  const int ok_xdr = zar_xdr_input(from_xdr, f);
  const double t_xdr_r = seconds_since(t0);
  std::fclose(f);

  int count[3] = {0, 0, 0};
  msg(m, "numberOfObjects", P(&count[0]));
  msg(from_script, "numberOfObjects", P(&count[1]));
  msg(from_xdr, "numberOfObjects", P(&count[2]));
  // Taken while all three models are still alive, so the peak covers them together, not one format
  // alone. Linux gives ru_maxrss in kilobytes, hence the division by 1024.
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("items %d (read back: script %d, binary %d); build %.3f s\n", count[0], count[1],
              count[2], t_build);
  std::printf("%-8s %12s %10s %10s %4s\n", "format", "bytes", "write (s)", "read (s)", "ok");
  std::printf("%-8s %12ld %10.3f %10.3f %4d\n", "script", file_size(mod), t_script_w, t_script_r,
              ok_script);
  std::printf("%-8s %12ld %10.3f %10.3f %4d\n", "binary", file_size(zar), t_xdr_w, t_xdr_r,
              ok_write && ok_xdr);
  std::printf("peak resident memory %ld MB\n", ru.ru_maxrss / 1024);
  msg(m, "free");
  msg(from_script, "free");
  msg(from_xdr, "free");
  std::remove(mod.c_str());
  std::remove(zar.c_str());
  // The exit status rests on the three result flags; the item counts are there to compare in the
  // printed line.
  return ok_script && ok_write && ok_xdr ? 0 : 1;
}
