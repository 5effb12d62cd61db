# A box read from a geometry file, its faces meshed with quadrilaterals, filled with hexahedra
# by trilinear mapping from its eight corners picked one by one, and emptied again by clearing
# its one region. The face z = 1 fills the window: its corners on the window's lower edge are
# picked a few pixels inside it.
menu Read Geometry File
file @DATA@/cube.dat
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
menu Mapped Mesh/Given Corner Points
pick 0 0 0
pick 1 0 0
pick 1 1 0
pick 0 1 0
pick 0.005 0.005 1
pick 0.995 0.005 1
pick 1 1 1
pick 0 1 1
volumes hex
shot box_corners_meshed
menu Clear Mesh/one Region
volumes none
sound
menu return
menu return
