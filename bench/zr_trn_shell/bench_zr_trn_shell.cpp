// Meshes a 2 x 1 x 1 box with Gmsh (found on the search path) at element counts near the
// arguments (10^4 10^5 10^6 by default), reads each deck into a connectivity file and times
// the boundary-shell extraction alone: faces per second and the time per face against the
// smallest mesh, which should stay within a factor of 2 (the searches run in tables sized to
// the mesh).

#include "Trn/zr_trn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

// Runs gmsh on the geometry with an argument vector; 1 when it ended with status 0.
int
run_gmsh(const std::string &geo, const std::string &inp)
{
  std::vector<std::string> args = {"gmsh", geo, "-3", "-format", "inp", "-o", inp, "-v", "1"};
  std::vector<char *> argv;
  for (std::string &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "gmsh", nullptr, nullptr, argv.data(), environ) != 0)
    return 0;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long
full_faces_of(const std::string &conn)
{
  FILE *f = std::fopen(conn.c_str(), "r");
  long ne = 0;
  if (f && std::fscanf(f, "%ld", &ne) != 1)
    ne = 0;
  if (f)
    std::fclose(f);
  return 4 * ne;
}

} // namespace

int
main(int argc, char **argv)
{
  std::vector<double> targets = {1e4, 1e5, 1e6};
  if (argc > 1) {
    targets.clear();
    for (int i = 1; i < argc; i++)
      targets.push_back(std::atof(argv[i]));
  }
  const std::string base = "/tmp/bench_zr_trn_shell_" + std::to_string(getpid());
  std::printf("%10s %12s %10s %14s %12s\n", "target", "faces", "seconds", "faces/s", "per face");
  double first_per_face = 0;
  for (double n : targets) {
    // About 17 / h^3 tetrahedra fill the box at mesh size h.
    const double h = std::cbrt(17.0 / n);
    const std::string geo = base + ".geo", inp = base + ".inp", conn = base + ".conn";
    FILE *g = std::fopen(geo.c_str(), "w");
    std::fprintf(g,
                 "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 2, 1, 1};\n"
                 "Physical Volume(1) = {1};\nMesh.MeshSizeMin = %g;\nMesh.MeshSizeMax = %g;\n",
                 h, h);
    std::fclose(g);
    if (!run_gmsh(geo, inp)) {
      std::fprintf(stderr, "gmsh could not mesh the box (is it installed?)\n");
      return 1;
    }
    std::fflush(stdout);
    const int saved = dup(1);
    FILE *quiet = std::freopen("/dev/null", "w", stdout);
    int ok = quiet && Trn_ReadToConnFile(Trn_AbaqusToConn, inp.c_str(), conn.c_str());
    FILE *in = std::fopen(conn.c_str(), "r");
    FILE *out = std::fopen((base + ".zar").c_str(), "w");
    const auto t0 = std::chrono::steady_clock::now();
    ok = ok && in && out && Trn_ConnToShell(in, out);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (in)
      std::fclose(in);
    if (out)
      std::fclose(out);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    if (!ok) {
      std::fprintf(stderr, "extraction of the mesh of %g elements failed\n", n);
      return 1;
    }
    const long faces = full_faces_of(conn);
    const double per_face = s / static_cast<double>(faces);
    if (first_per_face == 0)
      first_per_face = per_face;
    std::printf("%10.0f %12ld %10.3f %14.0f %11.2fx\n", n, faces, s, faces / s,
                per_face / first_per_face);
    for (const char *ext : {".geo", ".inp", ".conn", ".zar"})
      unlink((base + ext).c_str());
  }
  unlink("tmp_conn.mod");
  return 0;
}
