# The volume page on a box of three regions read from a geometry file, its faces meshed with
# quadrilaterals: the middle region filled by trilinear mapping, its corners found by the
# mesher; "unmeshed Regions" then says two of the three are unmeshed and highlights those two
# until Finish; "Automatic" fills the other two, and "Clear Mesh"/"one Region" empties only the
# region chosen.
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
menu Automatic
volumes hex hex hex
menu Clear Mesh/one Region
button Pick Region ID
dialog Accept
volumes none hex hex
sound
menu return
menu return
