# A labelled collector button calls its command's function when clicked.
menu Show Button
button Check Button
expect Button pressed 1
