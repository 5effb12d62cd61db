#ifndef GBL_MINT_RING_H
#define GBL_MINT_RING_H

// An FE model built by hand around a crack front for the tests of the interaction-integral
// driver: per front edge a ring of eight quarter-point wedges and eight bricks around it, as the
// crack-front sweep makes them, carrying the exact near-front displacements of modes I, II and
// III plus a rigid motion.

#include "Elc/elc_defs.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_mint.h"
#include "Gbl/gbl_fem_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace gbl_mint_test {

constexpr double kPi = 3.14159265358979323846;
constexpr double kE = 200.0, kNu = 0.3;

struct Frame {
  double o[3], x[3], y[3], z[3];
};

// A front of n edges, straight along z (crack at x < 0, y = z x x) or a closed circle of
// radius a in the plane y = 0 with the crack inside; rings of radius r1 (wedges) and r2.
struct RingModel {
  int n = 4;
  bool closed = false;
  double h = 0.5, a = 10.0, r1 = 0.1, r2 = 0.2;
  double K[3] = {1, 0, 0};
  int main_line = 0; ///< the radial line on the main crack side: 0 (-y) or 8 (+y)

  std::vector<gblElemNodes> nodes;
  std::vector<Frame> node_frame;
  std::vector<std::array<double, 2>> node_polar; ///< r, theta in the node's station frame
  std::vector<mshEl3d> elems;
  std::vector<std::array<int, 3>> edges;
  std::vector<std::vector<int>> rings;
  std::set<int> main_nodes;
  std::vector<int> front_node;
  std::vector<float> results;
  gblMatList mat{};
  mpHandle mp{};
  int msh = 0;

  Frame station(double s) const
  {
    Frame f{};
    if (!closed) {
      f = Frame{{0, 0, s * h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    } else {
      const double phi = 2 * kPi * s / n;
      f = Frame{{a * std::cos(phi), 0, a * std::sin(phi)},
                {std::cos(phi), 0, std::sin(phi)},
                {0, 0, 0},
                {-std::sin(phi), 0, std::cos(phi)}};
      // y = z x x
      f.y[0] = f.z[1] * f.x[2] - f.z[2] * f.x[1];
      f.y[1] = f.z[2] * f.x[0] - f.z[0] * f.x[2];
      f.y[2] = f.z[0] * f.x[1] - f.z[1] * f.x[0];
    }
    return f;
  }

  int add(double s, double r, double th)
  {
    const Frame f = station(s);
    gblElemNodes g{};
    g.node_index = int(nodes.size());
    g.parent_type = -1;
    const double c = r * std::cos(th), d = r * std::sin(th);
    g.coord =
        mshPt3d{float(f.o[0] + c * f.x[0] + d * f.y[0]), float(f.o[1] + c * f.x[1] + d * f.y[1]),
                float(f.o[2] + c * f.x[2] + d * f.y[2])};
    nodes.push_back(g);
    node_frame.push_back(f);
    node_polar.push_back({r, th});
    return g.node_index;
  }

  static double theta(int d)
  {
    return -kPi + d * kPi / 4;
  }

  // Chord midpoint between two ring corners at radius r, as the nodes of a straight edge.
  int add_chord(double s, double r, int d)
  {
    const double t0 = theta(d), t1 = theta(d + 1);
    const double c = 0.5 * r * (std::cos(t0) + std::cos(t1)),
                 e = 0.5 * r * (std::sin(t0) + std::sin(t1));
    return add(s, std::hypot(c, e), std::atan2(e, c));
  }

  void build()
  {
    const int planes = closed ? n : n + 1;
    struct Plane {
      int F;
      int q[9], W[9], rb[9], B[9], aw[8], ab[8];
    };
    struct Mid {
      int F;
      int ow[9], ob[9];
    };
    std::vector<Plane> P(static_cast<size_t>(planes));
    std::vector<Mid> M(static_cast<size_t>(n));
    for (int p = 0; p < planes; p++) {
      Plane &pl = P[size_t(p)];
      pl.F = add(p, 0, 0);
      front_node.push_back(pl.F);
      for (int d = 0; d < 9; d++) {
        pl.q[d] = add(p, r1 / 4, theta(d));
        pl.W[d] = add(p, r1, theta(d));
        pl.rb[d] = add(p, 0.5 * (r1 + r2), theta(d));
        pl.B[d] = add(p, r2, theta(d));
      }
      for (int d = 0; d < 8; d++) {
        pl.aw[d] = add_chord(p, r1, d);
        pl.ab[d] = add_chord(p, r2, d);
      }
      for (int k : {pl.W[main_line], pl.q[main_line]})
        main_nodes.insert(k);
    }
    for (int e = 0; e < n; e++) {
      Mid &m = M[size_t(e)];
      m.F = add(e + 0.5, 0, 0);
      for (int d = 0; d < 9; d++) {
        m.ow[d] = add(e + 0.5, r1, theta(d));
        m.ob[d] = add(e + 0.5, r2, theta(d));
      }
    }
    for (int e = 0; e < n; e++) {
      const Plane &b = P[size_t(e)], &t = P[size_t((e + 1) % planes)];
      const Mid &m = M[size_t(e)];
      edges.push_back({b.F, t.F, m.F});
      std::vector<int> ring;
      for (int d = 0; d < 8; d++) {
        mshEl3d w{};
        w.elm_type = W15;
        w.msh_num = msh;
        w.num_nodes = 15;
        const int wn[15] = {b.W[d],  b.aw[d],    b.W[d + 1],  b.q[d + 1], b.F,
                            b.q[d],  m.ow[d],    m.ow[d + 1], m.F,        t.W[d],
                            t.aw[d], t.W[d + 1], t.q[d + 1],  t.F,        t.q[d]};
        std::copy(wn, wn + 15, w.vec_nodes);
        ring.push_back(int(elems.size()));
        elems.push_back(w);
        mshEl3d k{};
        k.elm_type = B20;
        k.msh_num = msh;
        k.num_nodes = 20;
        const int bn[20] = {b.W[d],      b.aw[d],    b.W[d + 1], b.rb[d + 1], b.B[d + 1],
                            b.ab[d],     b.B[d],     b.rb[d],    m.ow[d],     m.ow[d + 1],
                            m.ob[d + 1], m.ob[d],    t.W[d],     t.aw[d],     t.W[d + 1],
                            t.rb[d + 1], t.B[d + 1], t.ab[d],    t.B[d],      t.rb[d]};
        std::copy(bn, bn + 20, k.vec_nodes);
        elems.push_back(k);
      }
      // The ring in another order than the radial one.
      std::rotate(ring.begin(), ring.begin() + 3, ring.end());
      std::reverse(ring.begin(), ring.end());
      rings.push_back(ring);
    }
    mp.mat_type = 0;
    mp.E11 = float(kE);
    mp.v12 = float(kNu);
    mat.num_msh = 1;
    mat.msh = &msh;
    mat.mat.mp_handle = &mp;
  }

  // The exact near-front field of the three modes in the node's station frame, plus a rigid
  // motion, in global components.
  void fill_results()
  {
    const double mu = kE / (2 * (1 + kNu)), kappa = 3 - 4 * kNu;
    results.assign(nodes.size() * 10, 0.0f);
    for (size_t i = 0; i < nodes.size(); i++) {
      const double r = node_polar[i][0], t = node_polar[i][1];
      const double f = std::sqrt(r / (2 * kPi)) / (2 * mu);
      const double c = std::cos(t / 2), s = std::sin(t / 2);
      double u[3] = {0, 0, 0};
      u[0] += K[0] * f * c * (kappa - 1 + 2 * s * s);
      u[1] += K[0] * f * s * (kappa + 1 - 2 * c * c);
      u[0] += K[1] * f * s * (kappa + 1 + 2 * c * c);
      u[1] += -K[1] * f * c * (kappa - 1 - 2 * s * s);
      u[2] += K[2] * 4 * f * s;
      const Frame &fr = node_frame[i];
      const mshPt3d &X = nodes[i].coord;
      const double w[3] = {1e-3, 2e-3, -1e-3}, a0[3] = {1e-3, -2e-3, 3e-3};
      const double x[3] = {X.x, X.y, X.z};
      const double rot[3] = {w[1] * x[2] - w[2] * x[1], w[2] * x[0] - w[0] * x[2],
                             w[0] * x[1] - w[1] * x[0]};
      for (int k = 0; k < 3; k++)
        results[i * 10 + size_t(k)] =
            float(u[0] * fr.x[k] + u[1] * fr.y[k] + u[2] * fr.z[k] + a0[k] + rot[k]);
    }
  }

  // Installs the tables as the assembled FE model and its results mesh.
  void install()
  {
    GblFemModel &g = gbl_fem;
    g = GblFemModel{};
    g.num_global_nodes = int(nodes.size());
    g.global_nodes = nodes.data();
    g.num_elems = int(elems.size());
    g.elem_table = elems.data();
    g.num_mats = 0;
    g.mat_table = &mat;
    fill_results();
    ASSERT_EQ(gbl_fem_dsp_mrp(reinterpret_cast<FEMResults *>(results.data()), 0), 1);
  }

  GblMintFront front(int start) const
  {
    GblMintFront f;
    f.edges = edges;
    f.rings = rings;
    f.closed = closed;
    f.start_node = start;
    std::set<int> mains = main_nodes;
    f.main_face = [mains](int, const int *nodes, int n) {
      for (int k = 0; k < n; k += 2)
        if (mains.count(nodes[k]))
          return true;
      return false;
    };
    return f;
  }
};

} // namespace gbl_mint_test

#endif
