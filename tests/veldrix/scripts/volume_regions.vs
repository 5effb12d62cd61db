# The volume page on a box of three regions read from a geometry file, its faces meshed with
# quadrilaterals: the middle region filled by trilinear mapping, its corners found by the
# mesher; "unmeshed Regions" then says two of the three are unmeshed and highlights those two
# until Finish; the right region is filled from its eight corners picked one by one,
# "Automatic" fills the left one, and "Clear Mesh"/"one Region" empties only the region chosen.
menu Read Geometry File
file @DATA@/thirds.dat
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
menu Mapped Mesh/No Corner Points
button Pick Region ID
dialog Next
dialog Accept
volumes none hex none
shot thirds_middle_meshed
# The near top edges of the left, middle and right regions, in the mesh colour.
probe 130 526 f29902
probe 270 526 f29902
probe 470 526 f29902
menu Hilight.../unmeshed Regions
expect Unmeshed regions hilighted
echoed 2 of 3 regions unmeshed
# The two unmeshed regions in the region highlight colour, the meshed one as it was.
probe 130 526 f8f7f7
probe 470 526 f8f7f7
probe 270 526 f29902
shot thirds_unmeshed
button Finish
probe 130 526 f29902
probe 470 526 f29902
# Corners picked without a region: the first vertex, shared by the middle and the right region,
# settles on the last region of the model, the right one; a vertex of the left region and the
# first vertex again are refused; the eighth corner meshes the region.
menu Mapped Mesh/Given Corner Points
pick 2 0 0
pick 0 0 0
expect Vertex must lie on chosen region.
pick 2 0 0
expect Vertex has already been chosen.
pick 3 0 0
pick 3 1 0
pick 2 1 0
pick 2 0 1
pick 3 0 1
pick 3 1 1
pick 2 1 1
volumes none hex hex
menu Automatic
volumes hex hex hex
menu Clear Mesh/one Region
button Pick Region ID
dialog Accept
volumes none hex hex
sound
menu return
menu return
