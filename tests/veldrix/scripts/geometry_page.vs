# The geometry page on a box read from a geometry file: every list of the page opened and
# closed by its "cancel", a vertex added on an edge of the top face and removed again, the
# merge of two faces of different surfaces refused, the crack pages opened and closed (a plain
# vertex is no shell-crack tip, the flaw list of the three-dimensional cracks cancelled, a pick
# of an edge that is no crack front changing nothing), the information page, and the pages
# closed again.
menu Read Geometry File
file @DATA@/box.dat
menu Develop Model
menu Modify Geometry
menu Add Face/cancel
menu Delete Face/cancel
menu Add Edge/cancel
menu Delete Edge/cancel
menu Add Vertex/cancel
menu Delete Vertex/cancel
menu Add Vertex/to an Edge
pick 0.5 0.005 1
menu Delete Vertex/from an Edge
pick 0.5 0.005 1
menu Delete Face/merge two faces
expect Select the edge between the faces to be merged.
pick 0.5 0.995 1
expect Failed to merge faces
menu Nucleate/Delete Cracks
menu Shell Cracks
menu crack virgin material
pick 1 1 1
expect Vertex not a crack tip
menu return
menu Three-D Cracks
menu Library Flaws/cancel
menu return
menu Delete Crack
expect Select an edge on the crack front.
pick 0.5 0.005 1
menu return
menu Geometric Info
menu return
menu return
menu return
