# The subdomain page on a box read from a geometry file. A lone geometry vertex on the top face
# is a dangling geometry edge: on the page every option but "Add Vertex" is unavailable (its
# label drawn in the unavailable colour); once the vertex is deleted every option is available
# again. A subdomain vertex picked next to an edge splits it (a second split there is refused
# as too close), "Unsplit Edge" joins the edge again (the same pick splits it once more), and
# leaving the page with a lone subdomain vertex on a face reports the dangling edge.
menu Read Geometry File
file @DATA@/box.dat
menu Develop Model
menu Modify Geometry
menu Add Vertex/to a Face
pick 0.5 0.5 1
menu return
expect GBL-I-NOT_HOMOGFACES   gbl_add : a dangling edge was found; topology has to  fo
menu Subdivide Regions
shot subdomain_page_unavailable
# "Add Vertex" in the available colour, the other eight options in the unavailable one.
probe 339 40 191970
probe 344 63 b22222
probe 344 86 b22222
probe 340 109 b22222
probe 333 132 b22222
probe 330 155 b22222
probe 334 178 b22222
probe 335 201 b22222
menu return
menu Modify Geometry
menu Delete Vertex/from a Face
pick 0.5 0.5 1
button Finish
menu return
menu Subdivide Regions
probe 339 40 191970
probe 344 63 191970
probe 344 86 191970
probe 340 109 191970
probe 333 132 191970
probe 330 155 191970
probe 334 178 191970
probe 335 201 191970
menu Add Vertex/to a Face
pick 0.5 0.003 1
dialog Accept
expect Splitting edge to add vertex.
menu Split Edge
pick 0.5 0.003 1
expect GBL-I-SPLIT_PT_CLS_V   gbl_add : cannot split edge; a vertex was found  close t
menu Unsplit Edge
pick 0.25 0.003 1
menu Add Vertex/to a Face
pick 0.5 0.003 1
dialog Accept
expect Splitting edge to add vertex.
menu Add Vertex/to a Face
pick 0.5 0.5 1
menu return
expect GBL-I-NOT_HOMOGFACES   gbl_add : a dangling edge was found; topology has to  fo
menu return
