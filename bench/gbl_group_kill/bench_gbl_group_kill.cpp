// Automatic surface meshing of 334 unit cubes apart from each other (2,004 geometry faces, every
// subregion edge cut in n segments, n = 3 unless given), once without groups and once with ten
// groups of 200 geometry faces each: each time, and the ratio of the second to the first. The
// meshing frees and makes only mesh-level entities, so the groups should not show in the ratio.
// Each meshing runs in a fresh process of its own (the program starts itself once per case and
// repeat), so that neither case inherits what an earlier build left in the arena; the best time
// of each case over the repeats counts and the order of the two cases alternates. With "cleared"
// as the third argument the groups are made and emptied again before the grouped meshing, which
// separates what the groups cost from what making them left behind.
// Usage: bench_gbl_group_kill [segments per edge] [repeats] [cleared].

#include "Err/err_vldr.h"
#include "Gas/gas_group.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/test/red_hier_fixture.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kCubes = 334;
constexpr int kGroups = 10;
constexpr int kGroupFaces = 200;

/// Processor seconds of this process: the meshing runs on one thread, so on a loaded machine
/// they are the fair measure of its work.
double
now()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void
quiet(MsgCode, const char *)
{}

/// The cubes built on all levels, edges subdivided; false when a face was refused.
bool
build(int n, std::vector<Face *> *geo_faces)
{
  gbl_vldrreset();
  gblResetMeshParams();
  const std::vector<RedBlockFace> cube = red_block_faces(RedBlock::Cube);
  for (int c = 0; c < kCubes; c++) {
    // A row of cubes two units apart.
    const float dx = 2.0f * float(c);
    for (RedBlockFace f : cube) {
      for (size_t i = 0; i < f.corners.size(); i += 3)
        f.corners[i] += dx;
      Face *made = nullptr;
      if (red_block_add(f, &made) != 1)
        return false;
      geo_faces->push_back(made);
    }
  }
  gbl_vldrcurr(SET_NUM_SEGS, n, 0);
  gbl_sdv_all();
  gblSetMeshParams(1, 1.25f, 0.75f, 1, 1);
  return true;
}

/// Processor seconds to mesh every subregion face.
double
mesh_all()
{
  std::vector<Map_pnt> picks;
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    Map_pnt m{};
    m.face = f;
    m.f_type = SRG;
    m.c_tol = 1e-4f;
    picks.push_back(m);
  }
  gblPtCollection all = {int(picks.size()), picks.data()};
  const double t0 = now();
  gbl_msh_auto_ArbReg(&all);
  return now() - t0;
}

/// One case in this process: the model built, grouped when asked, meshed; prints the seconds
/// and the counts on one line for the parent.
int
one_case(int n, bool grouped, bool cleared)
{
  std::vector<Face *> faces;
  if (!build(n, &faces)) {
    std::printf("model not built\n");
    return 1;
  }
  if (grouped) {
    for (int g = 0; g < kGroups; g++) {
      gbl_new_group();
      std::vector<FaceData> d;
      for (int i = 0; i < kGroupFaces; i++)
        d.push_back(FaceData{faces[size_t(g * kGroupFaces + i) % faces.size()], GEO});
      gblFaceCollection c{int(d.size()), d.data()};
      gbl_add_face_group(&c);
    }
    if (cleared)
      gas_InitGroup();
  }
  const double t = mesh_all();
  std::printf("case %.6f %zu %zu\n", t, faces.size(), red_hier_faces(MSH_MODEL).size());
  return 0;
}

/// Runs this program on one case and reads its line; false when it failed.
bool
run_case(const char *self,
         int n,
         bool grouped,
         bool cleared,
         double *t,
         size_t *geo_count,
         size_t *mesh_faces)
{
  int fd[2];
  if (pipe(fd) != 0)
    return false;
  const std::string segs = std::to_string(n);
  std::vector<std::string> words = {self, "--case", segs, grouped ? "grouped" : "plain"};
  if (cleared)
    words.push_back("cleared");
  std::vector<char *> argv;
  for (std::string &w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acts;
  posix_spawn_file_actions_init(&acts);
  posix_spawn_file_actions_adddup2(&acts, fd[1], 1);
  posix_spawn_file_actions_addclose(&acts, fd[0]);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, self, &acts, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acts);
  close(fd[1]);
  std::string out;
  std::array<char, 512> buf{};
  for (ssize_t got; (got = read(fd[0], buf.data(), buf.size())) > 0;)
    out.append(buf.data(), size_t(got));
  close(fd[0]);
  int st = 0;
  if (rc != 0 || waitpid(pid, &st, 0) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0)
    return false;
  const size_t at = out.rfind("case ");
  return at != std::string::npos &&
         std::sscanf(out.c_str() + at, "case %lf %zu %zu", t, geo_count, mesh_faces) == 3;
}

} // namespace

int
main(int argc, char **argv)
{
  err_vldr();
  uikglobal.gbl_message = quiet;
  print_echo = 0;
  batch_run = 1;
  if (argc >= 4 && std::string(argv[1]) == "--case")
    return one_case(std::atoi(argv[2]), std::string(argv[3]) == "grouped",
                    argc > 4 && std::string(argv[4]) == "cleared");
  const int n = argc > 1 ? std::atoi(argv[1]) : 3;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  const bool cleared = argc > 3 && std::string(argv[3]) == "cleared";
  if (n < 1 || repeats < 1) {
    std::printf("usage: bench_gbl_group_kill [segments per edge >= 1] [repeats >= 1]\n");
    return 1;
  }
  double best_plain = 1e30, best_grouped = 1e30;
  size_t mesh_faces = 0, geo_count = 0;
  for (int r = 0; r < repeats; r++) {
    // The order alternates between repeats.
    for (int k = 0; k < 2; k++) {
      const int grouped = (k + r) % 2;
      double t = 0;
      if (!run_case("/proc/self/exe", n, grouped, cleared, &t, &geo_count, &mesh_faces)) {
        std::printf("a case failed\n");
        return 1;
      }
      if (grouped)
        best_grouped = std::min(best_grouped, t);
      else
        best_plain = std::min(best_plain, t);
    }
  }
  std::printf(
      "%zu geometry faces, %d segments per edge, %zu mesh faces; best of %d, one process "
      "each, processor time: no groups %.3f s, %d groups of %d faces%s %.3f s, ratio %.3f\n",
      geo_count, n, mesh_faces, repeats, best_plain, kGroups, kGroupFaces,
      cleared ? " (emptied again)" : "", best_grouped, best_grouped / best_plain);
  return 0;
}
