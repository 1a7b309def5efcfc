// Input for the host-window test, faked through the X server's XTest extension so that it
// reaches the toolkit as a user's does: through the server's pointer and keyboard focus and the
// toolkit's own event loop. And letting the toolkit handle all of it and draw.

#ifndef TESTS_E2E_HOST_WINDOW_INPUT_H
#define TESTS_E2E_HOST_WINDOW_INPUT_H

#include <FL/Fl_Window.H>

#include <X11/X.h>

// Whether the toolkit's X server has the XTest extension.
bool Has_XTest();

// Gives a shown window the X server's keyboard focus, which no window manager gives here.
void Give_Keyboard(Fl_Window& window);
// Leaves no window the keyboard focus.
void Drop_Keyboard();

// Moves the pointer to (x, y) of a shown window, then presses and releases the first button.
void Click(Fl_Window& window, int x, int y);
// Presses and releases the key of a key symbol.
void Type(KeySym key);

// Waits until the X server has handled every request so far, then lets the toolkit handle the
// events that came back and draw what they damaged, until no event is left and nothing is
// damaged. False when it never comes to rest.
bool Let_Toolkit_Settle();

#endif
