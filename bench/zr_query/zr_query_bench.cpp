// Times, on models of 1,000 to 20,000 points spread over a unit cube, the closest pair of
// points (every ordered pair compared), the octree build, and one exact-position lookup per
// point through the octree; prints one line per model size.
#include "Gobj/Point.h"
#include "Gobj/ZarObject.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

OdcReturnVal
send(OdcObject o, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, 0, 0, 0, 0);
}

} // namespace

int
main()
{
  std::printf("%7s %14s %12s %16s %8s\n", "points", "nearest (s)", "octree (s)", "lookup (us/pt)",
              "found");
  for (int n : {1000, 2000, 5000, 10000, 20000}) {
    const OdcObject m = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    std::vector<GeoCoord> at(static_cast<size_t>(n));
    for (GeoCoord &p : at) {
      p = {next(), next(), next()};
      send(m, "addPoint",
           OdcSendFactoryMsg(PointClass, "new", OdcPtrToArg(&p), OdcPtrToArg("p"), 0, 0, 0));
    }
    OdcObject pair[2] = {0, 0};
    float dist = 0.0f;
    auto t0 = std::chrono::steady_clock::now();
    send(m, "nearestPoints", OdcPtrToArg(pair), OdcPtrToArg(&dist));
    const double nearest = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    send(m, "octTreeBndBox");
    send(m, "insertInOctTree");
    const double build = seconds_since(t0);
    float tol = 0.0f;
    int found = 0;
    t0 = std::chrono::steady_clock::now();
    for (GeoCoord &p : at)
      found += send(m, "locatePoint", OdcPtrToArg(&p), OdcPtrToArg(&tol)) ? 1 : 0;
    const double lookup = seconds_since(t0) / n * 1e6;
    std::printf("%7d %14.3f %12.4f %16.2f %8d\n", n, nearest, build, lookup, found);
    send(m, "free");
    if (found != n)
      return 1;
  }
  return 0;
}
