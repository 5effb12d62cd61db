# The mesh construction page on a box read from a geometry file, its edges cut in four and its
# faces meshed with quadrilaterals: a mesh point on the top face's boundary cannot be deleted
# and an inner one cannot move onto another face, both leaving the drawing as it was; the
# element under a point of the top face is a four-node face; a mesh edge added across one of
# its quadrilaterals is drawn and leaves the levels consistent. The box, no longer all
# quadrilaterals, is then filled with tetrahedra; clearing all faces answered with Cancel keeps
# every mesh, clearing the top face takes the volume mesh beside it too, and clearing it again
# once it has no surface mesh leaves the levels consistent.
menu Read Geometry File
file @DATA@/cube.dat
menu Develop Model
menu Subdivide Edges
menu Set Number of Subdivisions
keypad 4
menu Subdivide All Remaining/subdivide all unretained
dialog Ok
menu return
menu Mesh Surfaces
menu Element Type/Quadrilateral
menu Automatic/mesh all unretained
dialog Ok
menu Construction
# A mesh line of the top face near the middle of its front edge, and a point inside the
# quadrilateral at (0.25..0.5, 0.25..0.5): the face z = 1 fills the window.
probe 310 800 f29902
probe 243 670 000000
shot construction_before
menu Delete Point
pick 0.5 0.005 1
# Near the edge the top and the front face are both hit: the top face, shown first, is taken.
dialog Accept
expect RED-I-CHILD_VERTEX   red_delmanif : Cannot delete vertex, this vertex has an  i
probe 310 800 f29902
probe 243 670 000000
menu Move Point
pick 0.5 0.5 1
pick 0.5 0.005 1
# The new location on the front face.
dialog Next
dialog Accept
expect RED_DELMANIF-I-MOVE_OFF_FACE   red_move_mv: Cannot move vertex off of its
probe 310 800 f29902
probe 243 670 000000
sound
menu Check Element
pick 0.375 0.375 1
expect GBL-I-ATT_Q4_ELEM   gbl_msh : Attached Q4 boundary element type to this face.
menu Add Edge
# Both ends inside one quadrilateral, each a few pixels from its corner.
pick 0.255 0.255 1
pick 0.495 0.495 1
# The new mesh edge across the quadrilateral.
probe 243 670 f29902
shot construction_edge_added
sound
menu return
menu return
menu Mesh Volumes
menu Automatic
volumes tet
menu return
menu Mesh Surfaces
menu Clear Mesh/Clear All Faces
dialog Cancel
volumes tet
menu Clear Mesh/Clear Some Faces
pick 0.625 0.625 1
button Finish
volumes none
sound
menu Clear Mesh/Clear Some Faces
pick 0.625 0.625 1
button Finish
sound
menu return
menu return
