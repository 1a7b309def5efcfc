// Answering pings (_NET_WM_PING): a window manager, or a test driving the program, asks whether
// the program still answers, and the answer comes back only once the program has drawn
// everything that the events sent before the ping asked for.
#ifndef APP_PING_ANSWER_H
#define APP_PING_ANSWER_H

class Fl_Window;

// Announces the ping protocol on the shown window, beside WM_DELETE_WINDOW, and answers every
// ping from then on.
void Answer_Pings(Fl_Window& window);

#endif
