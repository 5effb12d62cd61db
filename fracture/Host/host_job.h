#ifndef HOST_JOB_H
#define HOST_JOB_H

// The job file of the headless fracture run: plain text, one keyword and its values a line,
// "#" starting a comment. It names the geometry file, the element kind, order and size, the
// boundary conditions by a point on their entity, the stress intensity options, the growth law
// and, for the summary, the closed-form K_I. The README lists the keywords.

#include "CrkObj/crk_threed.h"
#include "Dgb/dgb_crk.h"

#include <string>
#include <vector>

/// The entity a condition is attached to (the kernel's descriptor kinds).
enum HostBcEntity : int { HostBcFace = 3, HostBcEdge = 5, HostBcVertex = 6 };

/// One boundary condition: per axis a prescribed displacement (motion 1) or a load.
struct HostBc {
  HostBcEntity entity;
  float at[3]; ///< a point on the entity
  int motion[3];
  float value[3];
  int line; ///< of the job file, for messages
};

/// A parsed job; every path is as written in the file, relative to dir.
struct HostJob {
  std::string dir;       ///< directory of the job file ("." for none)
  std::string name;      ///< the job file's name without its last extension
  std::string geometry;  ///< the geometry file
  int elem_kind;         ///< 3 triangles, 4 quadrilaterals
  int quad;              ///< 1 quadratic elements
  float mesh_size;       ///< largest element side along the edges; 0 the least subdivision
  float crack_mesh_size; ///< the same along the crack edges; 0 mesh_size
  float front_size;      ///< width of the first row of elements behind a crack front; 0 none
  std::vector<HostBc> bcs;
  DgbCrkOpt sif;        ///< the stress intensity options handed to every front
  DgbCrkExtPOW ext;     ///< the power law of one growth step
  int ext_law;          ///< growth law: 0 power of K_I, 1 the K1c law, 2 K effective
  DgbCrkExtK1c k1c;     ///< the K1c law's values (ext_law 1)
  DgbCrkExtKEff keff;   ///< the K-effective law's values (ext_law 2)
  int has_material;     ///< 1 when the job sets the solid's material
  float young, poisson; ///< its modulus and Poisson's ratio
  int has_kic;          ///< 1 when the job also sets its fracture toughness
  float kic;
  int dir_model;     ///< kink-direction model (DgbCrkModel::dir_model)
  int edge_division; ///< 1 the grown front keeps its edge subdivision
  int save_info;     ///< 1 the per-front ".info" files are written
  int has_exact;     ///< 1 when ki_exact is given
  double ki_exact;   ///< closed-form K_I printed beside the computed one
  int overwrite;     ///< 1 the saved model may replace a file of its name
  int steps;         ///< propagation steps of the automatic loop; 0 the single analysis
};

/// The defaults of a job before its file is read: no geometry, linear triangles, the least
/// subdivision, no conditions, 24 points per front, max_da 0 (a growth step must set it).
void host_job_defaults(HostJob *job);
/// Parses the text of a job file whose path is path; 1 with *job filled, else 0 with the
/// first fault (line number and reason) in *error and *job unchanged.
int host_job_parse(const char *path, const std::string &text, HostJob *job, std::string *error);
/// The most propagation steps a job may ask for.
constexpr int kHostJobMaxSteps = 1000;
/// The longest job file read, in bytes.
constexpr long kHostJobMaxBytes = 1L << 20;
/// Reads and parses the job file; 0 with *error when it cannot be read, is not a regular file,
/// is longer than kHostJobMaxBytes or is refused.
int host_job_read(const char *path, HostJob *job, std::string *error);
/// dir/file, or file when it is absolute or dir is ".".
std::string host_job_path(const HostJob *job, const std::string &file);

#endif
