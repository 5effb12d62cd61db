# The subregion page on a box read from a geometry file: with a dangling edge left on the top
# face by the geometry page every option but "Add Vertex" is shown unavailable; with the edge
# deleted again they are all available, a vertex picked next to an edge of the top face splits
# that edge, and the pages close again.
menu Read Geometry File
file @DATA@/box.dat
menu Develop Model
menu Modify Geometry
menu Add Edge/to Face
pick 0.3 0.5 1
pick 0.6 0.5 1
menu return
menu Subdivide Faces
# "Add Vertex" in the label colour, the six options below it in the colour of unavailable ones.
probe 364 48 191970
probe 352 71 b22222
probe 358 94 b22222
probe 357 117 b22222
probe 357 140 b22222
probe 355 163 b22222
shot subregion_unavailable
menu return
menu Modify Geometry
menu Delete Edge
pick 0.45 0.5 1
button Finish
menu return
menu Subdivide Faces
probe 352 71 191970
probe 358 94 191970
probe 355 163 191970
menu Add Vertex/to a Face
pick 0.5 0.005 1
# Near the edge the top and the front face are both hit: the first one shown, the top face, is
# taken.
dialog Accept
expect Splitting edge to add vertex. 
shot subregion_vertex_added
menu return
menu return
