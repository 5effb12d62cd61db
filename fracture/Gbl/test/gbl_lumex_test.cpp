// The lumex input file: every section with its defaults and clamps, the stops of a section,
// refused lines, and the keys a run needs.
#include "Gbl/gbl_lumex_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

/// Reads text as a lumex input file; the answer, and what was printed in *out.
int
read_text(const std::string &text, GblLumexInput *in, std::string *out = nullptr)
{
  // The text goes through a real temporary file because gbl_lumex_read takes a FILE pointer.
  // Writing leaves the position at the end, so without the rewind the reader would meet end of
  // file at once.
  FILE *fp = std::tmpfile();
  std::fputs(text.c_str(), fp);
  std::rewind(fp);
  // The capture is ended below even when out is null: gtest allows one stdout capture at a time,
  // so one left open would abort the next call.
  testing::internal::CaptureStdout();
  const int ok = gbl_lumex_read(fp, in);
  const std::string said = testing::internal::GetCapturedStdout();
  std::fclose(fp);
  if (out)
    *out = said;
  return ok;
}

// A raw string, so that the quotes around the executable path need no escapes. The expected values
// of the first test are tied to this text line by line; a changed count such as "Component: 2"
// shifts what the following lines are read as.
const std::string kJob = R"(! a whole job
:DESCRIPTION
Plate with a corner crack
two load cases
:FE_MODEL
global.cdb
local.cdb
Jobname: plate
Component: 2
CUT_SURF
OTHER
Jobname: ignored
:LOAD_CASES
2
1 2
10 1.0 2.0 3.0
11 4.0 x
 skipped line
2
1
12 0 0 -5
:FRACTURE_DATA
Model: NASGRO-like-name-that-is-far-too-long-to-keep
Case_depth: 3
Depths: 0.1 0.2 0.3
Paris_c: 1e-10 2e-10 3e-10
Paris_n: 3 3.1 3.2
Smax: 100 110 120
Flow_stress: 400 410
Other: 1
:RESIDUAL_STRESS
2
0 100
bad
:INITIAL_CRACK
2
HalfEllipse
0.5 0.25
Translation:
1 2 3
Rotation: 2
y 90
z 45
Front_Radius: -1
Front_Region: 0

QrtrEllipse
0.3 0.3
Euler_Rotation:
10 20 30
Front_Points: 12
Front_Radius: 0.05
:CRACK_PROPAGATION_CONTROL
Number_of_Steps: 5
PerStep_Extension_Option: 1
Number_of_Extension_Values: 2
v 0.1
v 0.6
PerStep_Element_Option: 1
Number_of_Element_Values: 2
v 20
v 30
Polynomial_Type: 4
Polynomial_Order: -2
Crack_Mesh_Transition: 0
Surface_Mesh_Refinement: 0 0.5
Volume_Mesh_Refinement: 0
End_Sifs_Option: 1
:ANSYS_SETTING
Executable: "/opt/an sys/bin/ansys81"
License: ane3fl
Solver: SPARSE_direct
Element_shape_check: 0
Write_material: 1
Write_coordinate_system: 0
Ansys_File_Option: 0
Delete_files: 2
esav
full
:FACET_MERGING
2
F1 2
2 1
1 2 3
4 5 6
F2 3
3
7 8
9
:NODAL_LIST
1
5 0.0 0.0
1.0
:END
)";

TEST(GblLumex, EverySectionWithItsDefaultsAndClamps)
{
  GblLumexInput in;
  std::string out;
  // ASSERT, since the checks below index into vectors that a failed read may leave short.
  ASSERT_EQ(read_text(kJob, &in, &out), 1) << out;
  EXPECT_NE(out.find("Plate with a corner crack\ntwo load cases\n\n"), std::string::npos) << out;
  EXPECT_NE(out.find("ANSYS: /opt/an sys/bin/ansys81\n"), std::string::npos) << out;
  EXPECT_EQ(in.global_model, "global.cdb");
  EXPECT_EQ(in.local_model, "local.cdb");
  EXPECT_EQ(in.job, "plate");
  EXPECT_EQ(in.components, (std::vector<std::string>{"CUT_SURF", "OTHER"}));
  // Load cases: a short force line gives node -1 and no force; the count on its own line.
  ASSERT_EQ(in.load_cases.size(), 2u);
  EXPECT_EQ(in.load_cases[0].load_case, 1);
  ASSERT_EQ(in.load_cases[0].num_node_forces, 2);
  EXPECT_EQ(in.load_cases[0].forces[0].node_id, 10);
  // node_fnd is -1 even for a line that was read in full, so a refused force line is told by
  // node_id and not by this field.
  EXPECT_EQ(in.load_cases[0].forces[0].node_fnd, -1);
  EXPECT_FLOAT_EQ(in.load_cases[0].forces[0].force[2], 3.0f);
  EXPECT_EQ(in.load_cases[0].forces[1].node_id, -1);
  // The 4.0 of "11 4.0 x" is dropped as well: a short line keeps none of its numbers.
  EXPECT_FLOAT_EQ(in.load_cases[0].forces[1].force[0], 0.0f);
  ASSERT_EQ(in.load_cases[1].num_node_forces, 1);
  EXPECT_FLOAT_EQ(in.load_cases[1].forces[0].force[2], -5.0f);
  // Fracture data: the name cut to 31 characters, a short line ends the section with zeros.
  EXPECT_EQ(in.frac.prop_model.size(), 31u);
  EXPECT_EQ(in.frac.num_data, 3);
  EXPECT_FLOAT_EQ(in.frac.case_depth[2], 0.3f);
  EXPECT_FLOAT_EQ(in.frac.paris_n[2], 3.2f);
  EXPECT_FLOAT_EQ(in.frac.smax[1], 110.0f);
  // Flow_stress gives two values where num_data asks for three, so even the readable 400 is not
  // kept, while the rows before it stay filled.
  EXPECT_FLOAT_EQ(in.frac.flow_stress[0], 0.0f);
  // Residual stresses: a line without both numbers is deep and stress-free.
  ASSERT_EQ(in.resid_depth.size(), 2u);
  EXPECT_FLOAT_EQ(in.resid_stress[0], 100.0f);
  EXPECT_FLOAT_EQ(in.resid_depth[1], 1.0e32f);
  // Cracks.
  ASSERT_EQ(in.cracks.size(), 2u);
  const ArbCrackInfo &a = in.cracks[0], &b = in.cracks[1];
  EXPECT_STREQ(a.crack_type, "HalfEllipse");
  EXPECT_FLOAT_EQ(a.crk_len[1], 0.25f);
  EXPECT_FLOAT_EQ(a.trans[2], 3.0f);
  // Axes are stored as indices: y is 1 and z is 2.
  EXPECT_EQ(a.rot_axis[0], 1);
  EXPECT_EQ(a.rot_axis[1], 2);
  EXPECT_FLOAT_EQ(a.rot_deg[1], 45.0f);
  // The given -1 is clamped to 0.
  EXPECT_FLOAT_EQ(a.front_radius, 0.0f);
  EXPECT_EQ(a.front_region, 0);
  EXPECT_STREQ(b.crack_type, "QrtrEllipse");
  EXPECT_EQ(b.euler_rot, 1);
  EXPECT_FLOAT_EQ(b.rot_deg[2], 30.0f);
  EXPECT_EQ(b.num_pts, 12);
  // This crack has no Front_Region line, so 1 is the default; the 0 given for the first crack does
  // not carry over.
  EXPECT_EQ(b.front_region, 1);
  EXPECT_EQ(in.front_region_last, 1);
  // Propagation: the linear options with their slopes, the clamps, the step total.
  const DgbAutoProp &p = in.prop;
  EXPECT_EQ(p.cur_step, 1);
  EXPECT_EQ(p.num_steps, 5);
  // The current step plus the steps asked for: 1 + 5.
  EXPECT_EQ(p.tot_steps, 6);
  EXPECT_EQ(in.mint, 1);
  EXPECT_EQ(p.num_geom_pts, 24);
  EXPECT_EQ(p.n_max_values, 2);
  // The slope spreads the two values over the five steps: (0.6 - 0.1) / 5 = 0.1. The element slope
  // below is (30 - 20) / 5 = 2 in the same way.
  EXPECT_FLOAT_EQ(p.max_slope, 0.1f);
  EXPECT_EQ(p.num_elem_opt, 2);
  EXPECT_EQ(p.n_elem_values, 2);
  EXPECT_EQ(p.num_elems[1], 30);
  EXPECT_FLOAT_EQ(p.elem_slope, 2.0f);
  // The type 4 and the order -2 are both out of range and fall back to 0.
  EXPECT_EQ(p.poly_type, 0);
  EXPECT_EQ(p.poly_order, 0);
  EXPECT_FLOAT_EQ(p.transition, 1.0f);
  // The two numbers of Surface_Mesh_Refinement are treated apart: the 0 becomes 1.3, the 0.5 is
  // kept.
  EXPECT_FLOAT_EQ(p.surf_trans, 1.3f);
  EXPECT_FLOAT_EQ(p.surf_bdry, 0.5f);
  // An explicit 0 gives 0.4, whereas a missing line gives 0.45, as the next test shows.
  EXPECT_FLOAT_EQ(p.vol_mesh_trans, 0.4f);
  EXPECT_EQ(p.save_info, 3);
  EXPECT_EQ(p.vol_mesh, 1);
  EXPECT_EQ(p.end_sifs_option, 2);
  // ANSYS: the quoted path, the solver word, the defaults, the global model connected.
  const DgbRunFEM &f = in.ansys;
  EXPECT_STREQ(f.executable, "/opt/an sys/bin/ansys81");
  EXPECT_STREQ(f.license, "ane3fl");
  // The ANSYS section names no model; this one comes from :FE_MODEL.
  EXPECT_STREQ(f.model, "global.cdb");
  EXPECT_EQ(f.solver, 1);
  EXPECT_FLOAT_EQ(f.solver_tol, 1.0e-8f);
  EXPECT_EQ(f.solver_kuse, 1);
  EXPECT_EQ(f.processors, 1);
  EXPECT_EQ(f.connect, 2);
  EXPECT_FLOAT_EQ(f.merge_tol, 0.0001f);
  EXPECT_EQ(in.delete_exts, (std::vector<std::string>{"esav", "full"}));
  // Facets: a grid (m before n) and a list.
  ASSERT_EQ(in.facets.size(), 2u);
  EXPECT_EQ(in.facets[0].m, 2);
  EXPECT_EQ(in.facets[0].n, 1);
  // A grid of m by n facets has n + 1 rows of m + 1 nodes: here two rows of three, so [1][2] is
  // the last id, 6.
  EXPECT_EQ(in.facets[0].node_ids[1][2], 6);
  EXPECT_EQ(in.facets[1].m, 3);
  EXPECT_EQ(in.facets[1].n, 0);
  // The three ids of the list are spread over two lines, "7 8" and "9", and end up in one row.
  EXPECT_EQ(in.facets[1].node_ids[0][2], 9);
  EXPECT_EQ(gbl_lumex_check(in), 1);
}

TEST(GblLumex, DefaultsOfAnEmptySection)
{
  GblLumexInput in;
  ASSERT_EQ(read_text(":INITIAL_CRACK\n1\nHalfEllipse\n1 1\nFront_Radius: 0.2\n"
                      ":CRACK_PROPAGATION_CONTROL\nNumber_of_Extension_Values: 0\n"
                      "Number_of_Element_Values: 0\n:ANSYS_SETTING\nExecutable: /usr/bin/a\n:END\n",
                      &in),
            1);
  EXPECT_EQ(in.prop.n_max_values, 1);
  // With an extension count of 0 one value is still set, taken from the crack's Front_Radius of
  // 0.2.
  EXPECT_FLOAT_EQ(in.prop.max_ext_values[0], 0.2f);
  EXPECT_EQ(in.prop.num_elems[0], 24);
  EXPECT_FLOAT_EQ(in.prop.vol_mesh_trans, 0.45f);
  EXPECT_FLOAT_EQ(in.prop.surf_trans, 1.3f);
  EXPECT_EQ(in.prop.tot_steps, 2);
  // Without quotes the path is the rest of the line from its 13th character.
  EXPECT_STREQ(in.ansys.executable, "/usr/bin/a");
  // Without a global model nothing is connected, and the model name is an empty string, not a null
  // pointer.
  EXPECT_EQ(in.ansys.connect, 0);
  EXPECT_STREQ(in.ansys.model, "");
  // The keys without a default are missing: the first is named.
  testing::internal::CaptureStdout();
  // Reading succeeded without a license; missing keys are found by this separate check. Comparing
  // the whole output proves that it stops at the first one.
  EXPECT_EQ(gbl_lumex_check(in), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), ":ANSYS_SETTING - License: NOT GIVEN\n");
  GblLumexInput none;
  ASSERT_EQ(read_text(":END\n", &none), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_lumex_check(none), 0);
  // With no section at all the propagation section is the one named, so it is checked ahead of the
  // ANSYS keys.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), ":CRACK_PROPAGATION_CONTROL: NOT GIVEN\n");
}

TEST(GblLumex, StopsWithTheirMessages)
{
  struct Case {
    const char *text;
    const char *says;
  };
  // One character over the limit of 254; the end of this test cuts it to exactly 254.
  const std::string long_line(255, 'x');
  const Case cases[] = {
      {":FRACTURE_DATA\nModel: m\nCase_depth: 0\n:END\n", ":FRACTURE_DATA - Case_depth: NO DATA\n"},
      {":INITIAL_CRACK\n1\nHalfEllipse\n0.5 0\n:END\n",
       ":INITIAL_CRACK - HalfEllipse: INVALID DATA\n"},
      {":INITIAL_CRACK\n1\nThroughCrk\n1 2 3\n:END\n",
       ":INITIAL_CRACK - ThroughCrk: INVALID DATA\n"},
      {":INITIAL_CRACK\n1\nFullEllipse\n1 1\nRotation: 4\n:END\n",
       ":INITIAL_CRACK - Rotation: TOO MANY ROTATIONS\n"},
      {":FACET_MERGING\n1\nF1 5\n1 1\n:END\n", "Invalid surf type: 5\n"},
      {":FRACTURE_DATA\nModel: m\nCase_depth: 2\nDepths: {0.1 0.2\n:END\n",
       "Lumex input line 4 cannot be split into words (unbalanced braces)\n"},
      {":DESCRIPTION\nok\n", "The lumex input file ends before \":END\" (line 2)\n"},
      {":LOAD_CASES\n-1\n:END\n", ":LOAD_CASES - Number: INVALID COUNT (line 2)\n"},
  };
  for (const Case &c : cases) {
    // A fresh input for each case, so nothing read before a stop reaches the next one.
    GblLumexInput in;
    std::string out;
    EXPECT_EQ(read_text(c.text, &in, &out), 0) << c.text;
    // A search and not an equality, because a read may print other text first, such as the echoed
    // description.
    EXPECT_NE(out.find(c.says), std::string::npos) << c.text << "\n" << out;
  }
  GblLumexInput in;
  std::string out;
  EXPECT_EQ(read_text(":DESCRIPTION\n" + long_line + "\n:END\n", &in, &out), 0);
  EXPECT_EQ(out, "Lumex input line 2 is longer than 254 characters\n\n");
  GblLumexInput ok;
  // Exactly 254 characters pass, so the newline is not counted against the limit.
  EXPECT_EQ(read_text(":DESCRIPTION\n" + long_line.substr(1) + "\n:END\n", &ok), 1);
}

} // namespace
