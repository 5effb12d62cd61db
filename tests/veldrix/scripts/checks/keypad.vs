# A value entered on the keypad key by key reaches the command; the keypad goes.
menu Enter Value
shot keypad
keypad 3.7
expect Entered value: 3.7
menu Enter Value
keypad -4.5e2
expect Entered value: -450
