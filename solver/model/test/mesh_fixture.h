// Small hand-made meshes shared by the model tests.
#pragma once

#include "model/cd_mesh.h"
#include "tul_capture.h"

#include <initializer_list>
#include <string>
#include <vector>

inline void
add_node(int n, double x, double y, double z)
{
  const double p[3] = {x, y, z};
  cd_define_node(n, p);
}

inline void
add_element(int e, std::initializer_list<int> nodes, int region_a = 1, int region_b = 0)
{
  std::vector<int> v(nodes);
  cd_define_element(e, static_cast<int>(v.size()), v.data());
  cd_element_regions(e, region_a, region_b);
}

inline std::string
finish()
{
  return captured([] {
    int errors;
    cd_finish_domain(&errors);
  });
}

// Two crack faces meshed separately with coincident nodes, sharing their front nodes, with
// non-crack elements around them. Codes by node: 1, 5, 6, 13, 14 face; 2 edge; 3 branch
// (front with a coincident node 8); 4 tip; 12 front; 7, 8, 9, 10 non-crack; 11 unused.
inline void
crack_fixture()
{
  captured([] {
    cd_clear_domain(1);
    add_node(1, 0, 0, 0);
    add_node(2, 1, 0, 0);
    add_node(3, 1, 1, 0);
    add_node(4, 0, 1, 0);
    add_node(5, 0, 0, 0);
    add_node(6, 1, 0, 0);
    add_node(7, 2, 0.5, 0);
    add_node(8, 1, 1, 0);
    add_node(9, 3, 1, 0);
    add_node(10, 3, 3, 0);
    add_node(11, 5, 5, 5);
    add_node(12, 1, 2, 0);
    add_node(13, 0.5, 1.5, 0);
    add_node(14, 0.5, 1.5, 0);
    add_element(1, {1, 2, 3, 4}, 1, 1);
    add_element(2, {5, 6, 3, 4}, 1, 1);
    add_element(3, {2, 7, 4});
    add_element(4, {8, 9, 10});
    add_element(5, {3, 12, 13}, 1, 1);
    add_element(6, {3, 12, 14}, 1, 1);
  });
}
