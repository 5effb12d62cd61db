# An L-shaped block read from a geometry file, its faces meshed with triangles, filled with
# tetrahedra by the arbitrary mesher at its refinement factor; its surface mesh holds triangles
# only, so no face is highlighted as not made of triangles.
menu Read Geometry File
file @DATA@/l_block.dat
menu Develop Model
menu Subdivide Edges
menu Set Number of Subdivisions
keypad 2
menu Subdivide All Remaining/subdivide all unretained
dialog Ok
menu return
menu Mesh Surfaces
menu Element Type/Triangle
menu Automatic/mesh all unretained
dialog Ok
menu return
menu Mesh Volumes
menu Arbitary Mesh
dialog Accept
volumes tet
shot l_block_tetrahedra
# An edge of the near face in the mesh colour, and a point inside the L: neither changes.
probe 150 364 f29902
probe 250 760 000000
menu Hilight.../non-triangle Faces
probe 150 364 f29902
probe 250 760 000000
sound
menu return
menu return
