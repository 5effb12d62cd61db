// The job file: every keyword read into its field, the defaults, and the refusals (unknown
// keyword, missing or extra value, bad values, keywords given twice, no geometry) naming the
// line, before any work.

#include "Host/host_job.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The whole job goes through one host_job_parse call, since the parser takes its text as a string;
// the path argument "runs/penny.job" supplies the directory and the name checked below. The values
// mostly differ from the defaults that DefaultsOfAShortJob pins, so a keyword that never reached
// its field would show up here.
TEST(HostJob, EveryKeywordReachesItsField)
{
  const std::string text = "# a penny crack\n"
                           "geometry penny.dat   # beside the job\n"
                           "element quad\n"
                           "order quadratic\n"
                           "mesh_size 0.5\n"
                           "crack_mesh_size 0.2\n"
                           "front_size 0.05\n"
                           "bc face 0 0.5 0.5 u=0 t=0 t=-1.5\n"
                           "bc vertex 0 0 0 u=0 u=0 u=0\n"
                           "bc edge 1 1 0.5 t=2 u=0.25 t=0\n"
                           "sif_points 32\n"
                           "sif_location mesh\n"
                           "sif_ends smooth\n"
                           "max_da 0.05\n"
                           "exponent 3\n"
                           "min_ext 0.001\n"
                           "direction planar\n"
                           "edge_division retain\n"
                           "save_info no\n"
                           "ki_exact 1.128379\n"
                           "overwrite yes\n"
                           "steps 1000\n"
                           "\n";
  HostJob job;
  std::string error;
  ASSERT_EQ(host_job_parse("runs/penny.job", text, &job, &error), 1) << error;
  EXPECT_EQ(job.dir, "runs");
  EXPECT_EQ(job.name, "penny");
  EXPECT_EQ(job.geometry, "penny.dat");
  // A relative name is joined to the job's directory, while an absolute one passes through
  // unchanged.
  EXPECT_EQ(host_job_path(&job, job.geometry), "runs/penny.dat");
  EXPECT_EQ(host_job_path(&job, "/abs/g.dat"), "/abs/g.dat");
  // Keyword words are stored as integer codes: quad gives 4, where a job without the line holds 3.
  EXPECT_EQ(job.elem_kind, 4);
  EXPECT_EQ(job.quad, 1);
  EXPECT_FLOAT_EQ(job.mesh_size, 0.5f);
  EXPECT_FLOAT_EQ(job.crack_mesh_size, 0.2f);
  EXPECT_FLOAT_EQ(job.front_size, 0.05f);
  // ASSERT rather than EXPECT, because the checks below index bcs[0] to bcs[2] and would read past
  // the end of a shorter vector.
  ASSERT_EQ(job.bcs.size(), 3u);
  EXPECT_EQ(job.bcs[0].entity, HostBcFace);
  EXPECT_EQ(job.bcs[0].line, 8);
  EXPECT_FLOAT_EQ(job.bcs[0].at[1], 0.5f);
  // motion is 1 for a component written u= and 0 for t=, in the order of the line: "u=0 t=0
  // t=-1.5" gives motion 1, 0, 0 and leaves -1.5 in value[2].
  EXPECT_EQ(job.bcs[0].motion[0], 1);
  EXPECT_EQ(job.bcs[0].motion[2], 0);
  EXPECT_FLOAT_EQ(job.bcs[0].value[2], -1.5f);
  EXPECT_EQ(job.bcs[1].entity, HostBcVertex);
  EXPECT_EQ(job.bcs[2].entity, HostBcEdge);
  EXPECT_EQ(job.bcs[2].motion[1], 1);
  EXPECT_FLOAT_EQ(job.bcs[2].value[1], 0.25f);
  EXPECT_EQ(job.sif.n_sdv, 32);
  EXPECT_EQ(job.sif.pt_opt, 1);
  EXPECT_EQ(job.sif.end_sifs_option, 2);
  // No line of the text sets save_sifs; it must be 1 without being asked for.
  EXPECT_EQ(job.sif.save_sifs, 1);
  EXPECT_FLOAT_EQ(job.ext.max_da, 0.05f);
  EXPECT_FLOAT_EQ(job.ext.pow_b, 3.0f);
  EXPECT_FLOAT_EQ(job.ext.min_ext, 0.001f);
  EXPECT_EQ(job.dir_model, 3);
  EXPECT_EQ(job.edge_division, 1);
  EXPECT_EQ(job.save_info, 0);
  EXPECT_EQ(job.has_exact, 1);
  // Compared as a double, unlike the sizes above: a value that had passed through a float would
  // miss 1.128379 by more than this check tolerates.
  EXPECT_DOUBLE_EQ(job.ki_exact, 1.128379);
  EXPECT_EQ(job.overwrite, 1);
  // 1000 is the largest count accepted; the refusal table below holds 1001.
  EXPECT_EQ(job.steps, 1000);
}

TEST(HostJob, DefaultsOfAShortJob)
{
  HostJob job;
  std::string error;
  ASSERT_EQ(host_job_parse("block.job", "geometry block.dat\n", &job, &error), 1) << error;
  EXPECT_EQ(job.dir, ".");
  EXPECT_EQ(job.name, "block");
  // With the directory "." the name comes back bare, not as "./block.dat".
  EXPECT_EQ(host_job_path(&job, job.geometry), "block.dat");
  EXPECT_EQ(job.elem_kind, 3);
  EXPECT_EQ(job.quad, 0);
  // Zero marks a size the job did not give. It cannot be confused with a given one, because an
  // explicit 0 is refused.
  EXPECT_EQ(job.mesh_size, 0.0f);
  EXPECT_EQ(job.crack_mesh_size, 0.0f);
  EXPECT_EQ(job.front_size, 0.0f);
  EXPECT_TRUE(job.bcs.empty());
  EXPECT_EQ(job.sif.pt_opt, 0);
  EXPECT_EQ(job.sif.n_sdv, 24);
  EXPECT_EQ(job.sif.end_sifs_option, 1);
  EXPECT_EQ(job.dir_model, 0);
  EXPECT_EQ(job.save_info, 1);
  EXPECT_EQ(job.has_exact, 0);
  EXPECT_EQ(job.overwrite, 0);
  EXPECT_EQ(job.steps, 0);
  // A name without an extension is the job's name; a leading dot is not an extension.
  ASSERT_EQ(host_job_parse("/tmp/x/run", "geometry g\n", &job, &error), 1);
  EXPECT_EQ(job.dir, "/tmp/x");
  EXPECT_EQ(job.name, "run");
  // The same job object is parsed for the third time, each text with its own geometry line, so
  // "given twice" must be judged within one text and not against what the object already holds.
  ASSERT_EQ(host_job_parse(".job", "geometry g\n", &job, &error), 1);
  EXPECT_EQ(job.name, ".job");
}

// Most faults stand on the second line, after a valid geometry line, so the message has to carry
// the line of the fault itself. The last two cases carry no line number, since a missing geometry
// belongs to no line. Several rows pin how numbers are read: "0.1x" must not pass as 0.1, "2.5" is
// no count, and nan and inf are refused.
TEST(HostJob, RefusedFilesNameTheLineAndChangeNothing)
{
  const struct {
    std::string text, error;
  } cases[] = {
      {"geometry g.dat\nmeshsize 0.1\n", "line 2: unknown keyword \"meshsize\""},
      {"geometry\n", "line 1: missing value for \"geometry\""},
      {"geometry g.dat\nbc face 0 0 0 u=0 t=0\n", "line 2: missing value for \"bc\""},
      {"geometry g.dat h.dat\n", "line 1: too many values for \"geometry\""},
      {"geometry g.dat\ngeometry h.dat\n", "line 2: \"geometry\" given twice"},
      {"geometry g.dat\nelement hex\n", "line 2: bad value \"hex\" for \"element\""},
      {"geometry g.dat\nsteps 0\n", "line 2: bad value \"0\" for \"steps\""},
      {"geometry g.dat\nsteps x\n", "line 2: bad value \"x\" for \"steps\""},
      {"geometry g.dat\nsteps 1001\n", "line 2: bad value \"1001\" for \"steps\""},
      {"geometry g.dat\norder cubic\n", "line 2: bad value \"cubic\" for \"order\""},
      {"geometry g.dat\nmesh_size 0\n", "line 2: bad value \"0\" for \"mesh_size\""},
      {"geometry g.dat\nmesh_size -1\n", "line 2: bad value \"-1\" for \"mesh_size\""},
      {"geometry g.dat\nmesh_size 0.1x\n", "line 2: bad value \"0.1x\" for \"mesh_size\""},
      {"geometry g.dat\ncrack_mesh_size 0\n", "line 2: bad value \"0\" for \"crack_mesh_size\""},
      {"geometry g.dat\nfront_size -0.1\n", "line 2: bad value \"-0.1\" for \"front_size\""},
      {"geometry g.dat\nfront_size\n", "line 2: missing value for \"front_size\""},
      {"geometry g.dat\nmax_da nan\n", "line 2: bad value \"nan\" for \"max_da\""},
      {"geometry g.dat\nki_exact inf\n", "line 2: bad value \"inf\" for \"ki_exact\""},
      {"geometry g.dat\nsif_points 0\n", "line 2: bad value \"0\" for \"sif_points\""},
      {"geometry g.dat\nsif_points 2.5\n", "line 2: bad value \"2.5\" for \"sif_points\""},
      {"geometry g.dat\nbc region 0 0 0 u=0 u=0 u=0\n", "line 2: bad value \"region\" for \"bc\""},
      {"geometry g.dat\nbc face 0 a 0 u=0 u=0 u=0\n", "line 2: bad coordinate \"a\" for \"bc\""},
      {"geometry g.dat\nbc face 0 0 0 u=0 x=1 u=0\n",
       "line 2: bad component \"x=1\" for \"bc\" (u=<value> or t=<value>)"},
      {"geometry g.dat\nbc face 0 0 0 u= u=0 u=0\n",
       "line 2: bad component \"u=\" for \"bc\" (u=<value> or t=<value>)"},
      {"geometry g.dat\ndirection kink\n", "line 2: bad value \"kink\" for \"direction\""},
      {"geometry g.dat\noverwrite 1\n", "line 2: bad value \"1\" for \"overwrite\""},
      {"# nothing\nelement tri\n", "no \"geometry\" line"},
      {"", "no \"geometry\" line"},
  };
  for (const auto &c : cases) {
    HostJob job;
    host_job_defaults(&job);
    // A successful parse of "j.job" would set the name to "j", so finding this marker afterwards
    // shows that the refused parse left the name alone.
    job.name = "untouched";
    std::string error;
    EXPECT_EQ(host_job_parse("j.job", c.text, &job, &error), 0) << c.text;
    // The full text is compared, so rewording a message in the parser means changing this table
    // too.
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(job.name, "untouched") << c.text;
  }
}

TEST(HostJob, MissingFileIsRefused)
{
  HostJob job;
  std::string error;
  EXPECT_EQ(host_job_read("/nonexistent/dir/x.job", &job, &error), 0);
  // The reason after the path is the system's own wording for a file that does not exist; the
  // directory is missing too, so the open cannot succeed.
  EXPECT_EQ(error, "cannot open /nonexistent/dir/x.job: No such file or directory");
}

} // namespace
