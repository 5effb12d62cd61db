# A triangular prism read from a geometry file, its faces meshed with quadrilaterals, swept
# from its bottom face to its top face along one of its side edges, its top face's mesh cleared
# when asked and made again as the bottom's: layers of hexahedra and wedges (the triangle meshed
# with a quadrilateral and two triangles).
menu Read Geometry File
file @DATA@/prism.dat
menu Develop Model
menu Subdivide Edges
menu Set Number of Subdivisions
keypad 2
menu Subdivide All Remaining/subdivide all unretained
dialog Ok
menu return
menu Mesh Surfaces
menu Element Type/Quadrilateral
menu Automatic/mesh all unretained
dialog Ok
menu return
menu Mesh Volumes
menu Swept Mesh/General Swept Mesh
# The bottom face lies behind the top face in this view: all five faces are collected, and
# the four collected after the bottom face dropped again.
button Select All
button UnSelect
button UnSelect
button UnSelect
button UnSelect
button Finish
pick 0.3 0.3 1
button Finish
pick 0 0 0.5
button Finish
dialog Yes
volumes swept
shot prism_swept
sound
menu return
menu return
