# Faces of a block collected by picks in the modelling window and by the collector's buttons
# (UnSelect drops the face collected last, Pick To UnSelect the next one picked).
# The view looks at the face z = 1 (it fills the window); a pick at its middle takes it, a pick
# at its edge with the face y = 0 asks which of the two through the face chooser.
menu Read Geometry File
file @DATA@/../box.dat
menu Collect Faces
pick 0.5 0.5 1
button Finish
expect Collected faces: 1
menu Collect Faces
pick 0.5 0.005 1
expect Multiple faces found; choose desired face.
dialog Accept
button Finish
expect Collected faces: 1
menu Collect Faces
button Select All
expect All faces collected. Hit FINISH if done.
button Finish
expect Collected faces: 6
menu Collect Faces
button Select All
button UnSelect
expect Previously added face removed from list.
button UnSelect
button Finish
expect Collected faces: 4
menu Collect Faces
button Select All
button Pick To UnSelect
pick 0.5 0.5 1
button Finish
expect Collected faces: 5
menu Collect Faces
button Select All Visible
expect Visible faces collected. Hit FINISH if done.
shot faces_visible
button Finish
expect Collected faces: 6
