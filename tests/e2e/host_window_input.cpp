// Faked input and waiting for the toolkit, for the host-window test.

#include "host_window_input.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <X11/extensions/XTest.h>

namespace {

constexpr unsigned int CLICK_BUTTON = Button1;
// Handling events and drawing come to rest in a few rounds; far more means a loop.
constexpr int SETTLE_ROUNDS = 100;

} // namespace

bool Has_XTest() {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    return XTestQueryExtension(fl_display, &event_base, &error_base, &major, &minor) != False;
}

void Give_Keyboard(Fl_Window& window) {
    XSetInputFocus(fl_display, fl_xid(&window), RevertToPointerRoot, CurrentTime);
}

void Drop_Keyboard() { XSetInputFocus(fl_display, None, RevertToNone, CurrentTime); }

void Click(Fl_Window& window, int x, int y) {
    int root_x = 0, root_y = 0;
    Window child = 0;
    XTranslateCoordinates(fl_display, fl_xid(&window), RootWindow(fl_display, fl_screen), x, y,
                          &root_x, &root_y, &child);
    XTestFakeMotionEvent(fl_display, fl_screen, root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(fl_display, CLICK_BUTTON, True, CurrentTime);
    XTestFakeButtonEvent(fl_display, CLICK_BUTTON, False, CurrentTime);
}

void Type(KeySym key) {
    const KeyCode code = XKeysymToKeycode(fl_display, key);
    XTestFakeKeyEvent(fl_display, code, True, CurrentTime);
    XTestFakeKeyEvent(fl_display, code, False, CurrentTime);
}

bool Let_Toolkit_Settle() {
    for (int round = 0; round < SETTLE_ROUNDS; ++round) {
        // The server makes the events of fake input while it handles the request, and sends
        // the reply to this one after them: they are all in the queue now.
        XSync(fl_display, False);
        if (XPending(fl_display) == 0 && !Fl::damage())
            return true;
        // Draws what earlier rounds damaged, then handles the queued events.
        Fl::check();
    }
    return false;
}
