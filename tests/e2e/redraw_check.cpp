// Drives the running editor with random drags through the XTest extension and checks, after
// each, that the window shows exactly what a full redraw of the same state shows: a drag
// redraws only the region it can change, and nothing outside that region may differ.
//
//   redraw_check WINDOW PROGRAM_PID SERVER_PID OUT_DIR [SEED]
//
// The program must have just started (four points, nothing edited). The checker subdivides
// with "r" to 4, 35, 1027 and 16387 points and drags at each count: small moves, far moves,
// moves onto other points' numbers, to the window's edge and beyond it (the pointer leaves
// the window with the button held), and moves that change how deep the drawing copy is
// refined. It keeps its own copy of the curve, changed exactly as the program changes its
// own, so that it knows where every point is and presses on one. Which point a press picks it
// learns from the tests' own model of picking (PickModel.h), which computes the distances
// otherwise than the widget; the drawing copy, which it needs only to plan drags that keep
// the curve in view or change the copy's count, it makes with the widget's own drawing code.
//
// After a drag it waits until the program has drawn all that the drag asked for (it pings the
// window, and the program answers once it has drawn everything sent before: WindowPing.h),
// captures the window, makes the X server expose the whole window, waits in the same way and
// captures the full redraw. When the two differ it saves both as PPM pictures in OUT_DIR,
// prints where they differ and fails.
// It also fails when the drags could pass without testing anything: when most of them did not
// change the picture, or when at 4, 35 or 1027 points none of them changed the drawing copy's
// count (the case where the program must draw the whole widget after all).
//
// What only this check catches, beside the in-process property test of the partial redraw
// (redraw_property_test.cpp): faults of the shipped program as a whole, in its own window as
// main makes it, and of the way events really reach it: pointer motions queued by the X
// server and taken by the toolkit's own event loop (several motions may arrive between two
// drawings), the pointer grab that keeps a drag going beyond the window's edge, and the full
// redraw that the X server's exposure asks for. The property test injects its events into the
// toolkit's state and cannot see these.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PickModel.h"
#include "WindowPing.h"
#include "curve/CubicBspline.h"
#include "widget/DrawingCopy.h"
#include "widget/Pixels.h"
#include "widget/SplineWidget.h"

namespace {

constexpr int USAGE_ERROR = 2;
using drawing::POINT_DIM;
// The program's starting curve: open, through these four control points.
constexpr float STARTING_POINTS[][POINT_DIM] = {
    {200.0f, 150.0f}, {200.0f, 450.0f}, {600.0f, 150.0f}, {600.0f, 450.0f}};
// The editor's keys: "r" subdivides the control polygon once.
constexpr KeySym REFINE_KEY = XK_r;
constexpr unsigned int DRAG_BUTTON = Button1;
constexpr std::uint32_t DEFAULT_SEED = 20261212;

// Where the window is put on the screen (which e2e.sh makes 1600x1200): far enough from every
// screen edge for the pointer to go BEYOND_MAX pixels past each window edge.
constexpr int WINDOW_AT_X = 400;
constexpr int WINDOW_AT_Y = 300;
constexpr int BEYOND_MIN = 20;
constexpr int BEYOND_MAX = 250;
// A small move goes up to this many pixels each way.
constexpr int NUDGE = 40;
// A point's circle reaches this far left of it.
constexpr int CIRCLE_OFFSET = 4;
// The number of an index is drawn from 4 pixels left of and above the point, rising about
// LABEL_HEIGHT pixels, each digit about LABEL_DIGIT pixels wide (Helvetica 12).
constexpr int LABEL_OFFSET = 4;
constexpr int LABEL_HEIGHT = 9;
constexpr int LABEL_DIGIT = 7;
// How many random moves to try for one that keeps the curve in view and, for a depth drag,
// changes the drawing copy's count.
constexpr int PLAN_TRIES = 60;
// A drag must leave at least this share of the curve inside the window (1 / IN_VIEW_SHARE):
// subdivision puts the points near the curve, and the drags need points to press on.
constexpr int IN_VIEW_SHARE = 4;
// How many random points to try for one inside the window.
constexpr int PICK_TRIES = 10000;

// A drag moves the pointer in this many steps, pausing between them so that the program
// draws several frames before the release.
constexpr int DRAG_STEPS = 6;
constexpr auto STEP_PAUSE = std::chrono::milliseconds(20);
// Gives up on a program that never answers (it may be slow under the sanitizers).
constexpr double ANSWER_LIMIT_SECONDS = 120;

// The counts the drags run at, reached by "r" in turn, and how many drags each gets. The
// drawing copy of the largest count is always one subdivision deep: its count cannot change.
struct Stage {
    std::uint16_t points;
    int drags;
    bool depth_change_expected;
};
constexpr Stage STAGES[] = {{4, 12, true}, {35, 12, true}, {1027, 12, true}, {16387, 6, false}};

enum class Kind { Nudge, Label, Far, Edge, Beyond, Depth };
// The drags of a stage cycle through these.
constexpr Kind KINDS[] = {Kind::Nudge, Kind::Label,  Kind::Far,
                          Kind::Edge,  Kind::Beyond, Kind::Depth};

const char* Kind_Name(Kind kind) {
    switch (kind) {
    case Kind::Nudge:
        return "nudge";
    case Kind::Label:
        return "onto a number";
    case Kind::Far:
        return "far";
    case Kind::Edge:
        return "to the edge";
    case Kind::Beyond:
        return "beyond the edge";
    case Kind::Depth:
        return "depth";
    }
    return "?";
}

struct Pos {
    int x;
    int y;
};

// The pixel nearest to a point.
Pos Rounded(const float (&p)[POINT_DIM]) {
    return {static_cast<int>(std::lround(p[0])), static_cast<int>(std::lround(p[1]))};
}

// The checker's copy of the edited curve, changed exactly as the widget changes its own.
class Model {
  public:
    Model() : curve(POINT_DIM, false) {
        for (const auto& p : STARTING_POINTS)
            curve.Append_Control(p);
    }
    std::uint16_t Count() const { return curve.Num_Controls(); }
    Pos Pixel(std::uint16_t i) const {
        float p[POINT_DIM];
        curve.C(i, p);
        return Rounded(p);
    }
    void Refine() { curve.Refine(&curve); }
    void Move(std::uint16_t i, Pos to) {
        const float p[POINT_DIM] = {static_cast<float>(to.x), static_cast<float>(to.y)};
        curve.Set_Control(p, i);
    }
    // The point that a press at `at` picks; -1 for none.
    int Picked(Pos at) const { return pick_model::Picked(curve, at.x, at.y); }
    // The widget's drawing copy of this curve, made whole: its points lie close to the curve.
    CubicBspline Copy() const {
        drawing::DrawingCopy copy(SplineWidget::DRAW_TOLERANCE);
        copy.Make(curve);
        return copy.Curve();
    }
    std::uint16_t Copy_Count() const { return Copy().Num_Controls(); }
    Model Moved(std::uint16_t i, Pos to) const {
        Model moved = *this;
        moved.Move(i, to);
        return moved;
    }

  private:
    CubicBspline curve;
};

// A capture of the whole window: its pixel values and the masks that read them as colours.
struct Picture {
    int width = 0;
    int height = 0;
    unsigned long masks[3] = {0, 0, 0};
    std::vector<unsigned long> pixels;

    bool operator==(const Picture& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

Picture Capture(Display* display, Window window, int width, int height) {
    XImage* const image = XGetImage(display, window, 0, 0, static_cast<unsigned int>(width),
                                    static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "redraw_check: cannot capture the window\n");
        std::exit(1);
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.masks[0] = image->red_mask;
    picture.masks[1] = image->green_mask;
    picture.masks[2] = image->blue_mask;
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return picture;
}

// The 8-bit value of one colour channel of a pixel, from the visual's mask.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
    constexpr unsigned long FULL = 255;
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * FULL / (mask >> shift));
}

void Save_Ppm(const Picture& picture, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    for (const unsigned long pixel : picture.pixels)
        for (const unsigned long mask : picture.masks)
            file.put(static_cast<char>(Channel(pixel, mask)));
    if (!file)
        std::fprintf(stderr, "redraw_check: cannot write %s\n", path.c_str());
}

bool Inside(const Picture& picture, Pos at) {
    return at.x >= 0 && at.y >= 0 && at.x < picture.width && at.y < picture.height;
}

// Red, perhaps with red text blended over it: no green or blue, and more red than not.
bool Is_Red(const Picture& picture, Pos at) {
    constexpr unsigned char HALF = 128;
    const unsigned long pixel =
        picture.pixels[static_cast<std::size_t>(at.y) * static_cast<std::size_t>(picture.width) +
                       static_cast<std::size_t>(at.x)];
    return Channel(pixel, picture.masks[0]) >= HALF && Channel(pixel, picture.masks[1]) == 0 &&
           Channel(pixel, picture.masks[2]) == 0;
}

// Prints how many pixels differ and the box that holds them.
void Report_Difference(const Picture& a, const Picture& b) {
    long count = 0;
    int left = a.width, top = a.height, right = -1, bottom = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                                   static_cast<std::size_t>(x);
            if (a.pixels[at] == b.pixels[at])
                continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    std::printf("  %ld pixels differ, within x %d..%d, y %d..%d\n", count, left, right, top,
                bottom);
}

// Waits until the program has drawn all that the requests sent so far asked for; ends the
// checker, saying why, when the program or its window is gone or no answer comes.
void Drawn(Display* display, Window window, pid_t program, pid_t server) {
    const std::string why = Ping(display, window, program, ANSWER_LIMIT_SECONDS);
    if (why.empty())
        return;
    std::fprintf(stderr, "redraw_check: %s\n", why.c_str());
    if (kill(server, 0) != 0)
        std::fprintf(stderr, "redraw_check: the X server (process %d) has ended\n",
                     static_cast<int>(server));
    std::exit(1);
}

// The X side: fake input at window positions, captures and forced full redraws.
class Editor {
  public:
    Editor(Display* d, Window w, pid_t program_pid, pid_t server_pid)
        : display(d), window(w), program(program_pid), server(server_pid) {
        XMoveWindow(display, window, WINDOW_AT_X, WINDOW_AT_Y);
        XSync(display, False);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        width = attributes.width;
        height = attributes.height;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &origin.x,
                              &origin.y, &child);
        // Without a window manager nobody else gives the window the keyboard.
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        Drawn(display, window, program, server);
    }
    int Width() const { return width; }
    int Height() const { return height; }
    bool Inside(Pos at) const { return at.x >= 0 && at.y >= 0 && at.x < width && at.y < height; }

    void Pointer(Pos at) {
        XTestFakeMotionEvent(display, DefaultScreen(display), origin.x + at.x, origin.y + at.y,
                             CurrentTime);
        XFlush(display);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(display, DRAG_BUTTON, down ? True : False, CurrentTime);
        XFlush(display);
    }
    void Key(KeySym key) {
        const KeyCode code = XKeysymToKeycode(display, key);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }
    // Press at `from`, move to `to` in steps and release there.
    void Drag(Pos from, Pos to) {
        Pointer(from);
        Button(true);
        for (int step = 1; step <= DRAG_STEPS; ++step) {
            std::this_thread::sleep_for(STEP_PAUSE);
            Pointer({from.x + (to.x - from.x) * step / DRAG_STEPS,
                     from.y + (to.y - from.y) * step / DRAG_STEPS});
        }
        std::this_thread::sleep_for(STEP_PAUSE);
        Button(false);
    }
    Picture Settled_Capture() {
        Drawn(display, window, program, server);
        return Capture(display, window, width, height);
    }
    // The whole window exposed, as after being uncovered: the program redraws all of it.
    Picture Full_Redraw() {
        XClearArea(display, window, 0, 0, 0, 0, True);
        return Settled_Capture();
    }

  private:
    Display* display;
    Window window;
    pid_t program;
    pid_t server;
    int width = 0;
    int height = 0;
    Pos origin{0, 0};
};

struct Drag {
    Kind kind;
    int index; // the point the press picks
    Pos from;
    Pos to;
};

struct Tally {
    int drags = 0;
    int changed_pixels = 0;
    int changed_depth = 0;
};

class Checker {
  public:
    Checker(Editor& driven, std::uint32_t seed, std::string out)
        : editor(driven), random(seed), dir(std::move(out)) {}

    // Runs every stage; false when any check failed.
    bool Run() {
        int failures = 0;
        for (const Stage& stage : STAGES) {
            if (!Reach(stage.points))
                return false;
            const std::optional<Tally> run = Run_Stage(stage);
            if (!run)
                return false;
            const Tally& tally = *run;
            std::printf("%5d points: %2d drags, %2d changed pixels, %2d changed the drawing "
                        "copy's count\n",
                        stage.points, tally.drags, tally.changed_pixels, tally.changed_depth);
            if (2 * tally.changed_pixels <= tally.drags) {
                std::printf("FAILED: most drags at %d points changed nothing on the screen\n",
                            stage.points);
                ++failures;
            }
            if (stage.depth_change_expected && tally.changed_depth == 0) {
                std::printf("FAILED: no drag at %d points changed the drawing copy's count\n",
                            stage.points);
                ++failures;
            }
        }
        return failures == 0;
    }

  private:
    // Presses "r" until the curve has `points` points.
    bool Reach(std::uint16_t points) {
        while (model.Count() < points) {
            editor.Key(REFINE_KEY);
            model.Refine();
        }
        if (model.Count() != points) {
            std::printf("FAILED: subdividing never gives %d points\n", points);
            return false;
        }
        before = editor.Full_Redraw();
        return true;
    }

    // Drags at the current count; nothing on a failure.
    std::optional<Tally> Run_Stage(const Stage& stage) {
        Tally tally;
        for (int d = 0; d < stage.drags; ++d) {
            const Kind kind = KINDS[static_cast<std::size_t>(d) % std::size(KINDS)];
            const Drag drag = Plan(kind);
            const std::uint16_t depth_before = model.Copy_Count();
            editor.Drag(drag.from, drag.to);
            model.Move(static_cast<std::uint16_t>(drag.index), drag.to);
            const std::uint16_t depth_after = model.Copy_Count();
            const Picture partial = editor.Settled_Capture();
            const Picture full = editor.Full_Redraw();

            std::printf("%5d points, drag %2d (%s): point %d (%d,%d) -> (%d,%d), copy %d -> %d\n",
                        stage.points, d, Kind_Name(kind), drag.index, drag.from.x, drag.from.y,
                        drag.to.x, drag.to.y, depth_before, depth_after);
            const std::string name =
                dir + "/" + std::to_string(stage.points) + "-" + std::to_string(d);
            if (!(partial == full)) {
                std::printf("FAILED: the window after the drag differs from a full redraw "
                            "(%s-drag.ppm, %s-full.ppm)\n",
                            name.c_str(), name.c_str());
                Report_Difference(partial, full);
                Save_Ppm(partial, name + "-drag.ppm");
                Save_Ppm(full, name + "-full.ppm");
                return std::nullopt;
            }
            // The dragged point's circle, whose leftmost pixel is 4 left of the point, shows
            // that the program moved the point the checker thinks it moved.
            const Pos circle{drag.to.x - CIRCLE_OFFSET, drag.to.y};
            if (Inside(full, circle) && !Is_Red(full, circle)) {
                std::printf("FAILED: no circle at (%d,%d): the program's points are not where "
                            "the checker put them (%s-full.ppm)\n",
                            drag.to.x, drag.to.y, name.c_str());
                Save_Ppm(full, name + "-full.ppm");
                return std::nullopt;
            }
            ++tally.drags;
            tally.changed_pixels += before == full ? 0 : 1;
            tally.changed_depth += depth_before == depth_after ? 0 : 1;
            before = full;
        }
        Save_Ppm(before, dir + "/" + std::to_string(stage.points) + ".ppm");
        return tally;
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // A point that a press inside the window picks, with where to press; the press may pick a
    // nearer neighbour than the one aimed at.
    Drag Pick(Kind kind) {
        for (int attempt = 0; attempt < PICK_TRIES; ++attempt) {
            const auto aim = static_cast<std::uint16_t>(Uniform(0, model.Count() - 1));
            const Pos at = model.Pixel(aim);
            const int picked = editor.Inside(at) ? model.Picked(at) : -1;
            if (picked >= 0)
                return Drag{kind, picked, at, at};
        }
        std::fprintf(stderr, "redraw_check: hardly any point is left inside the window\n");
        std::exit(1);
    }

    Pos Clamped(Pos at) const {
        return {std::clamp(at.x, 0, editor.Width() - 1), std::clamp(at.y, 0, editor.Height() - 1)};
    }
    Pos Anywhere() { return {Uniform(0, editor.Width() - 1), Uniform(0, editor.Height() - 1)}; }

    // Somewhere on the index number of a point other than `index`.
    Pos On_A_Number(int index) {
        for (;;) {
            const auto other = static_cast<std::uint16_t>(Uniform(0, model.Count() - 1));
            const Pos at = model.Pixel(other);
            if (other == index || !editor.Inside(at))
                continue;
            const int digits = static_cast<int>(std::to_string(other).size());
            const Pos corner{at.x - LABEL_OFFSET, at.y - LABEL_OFFSET};
            return Clamped(
                {corner.x + Uniform(0, digits * LABEL_DIGIT), corner.y - Uniform(0, LABEL_HEIGHT)});
        }
    }

    Pos On_The_Edge() {
        const Pos at = Anywhere();
        switch (Uniform(0, 3)) {
        case 0:
            return {0, at.y};
        case 1:
            return {editor.Width() - 1, at.y};
        case 2:
            return {at.x, 0};
        default:
            return {at.x, editor.Height() - 1};
        }
    }

    Pos Beyond_The_Edge() {
        const int past = Uniform(BEYOND_MIN, BEYOND_MAX);
        const Pos at = Anywhere();
        switch (Uniform(0, 3)) {
        case 0:
            return {-past, at.y};
        case 1:
            return {editor.Width() - 1 + past, at.y};
        case 2:
            return {at.x, -past};
        default:
            return {at.x, editor.Height() - 1 + past};
        }
    }

    // Whether at least the share of `copy`'s points lies inside the window.
    bool In_View(const CubicBspline& copy) const {
        int inside = 0;
        for (std::uint16_t i = 0; i < copy.Num_Controls(); ++i) {
            float p[POINT_DIM];
            copy.C(i, p);
            inside += editor.Inside(Rounded(p)) ? 1 : 0;
        }
        return inside * IN_VIEW_SHARE >= copy.Num_Controls();
    }

    // A drag of the kind, one that keeps the curve in view when there is one to be found; a
    // depth drag must change the drawing copy's count too, else it is a far one.
    Drag Plan(Kind kind) {
        const std::uint16_t depth = model.Copy_Count();
        Drag drag = Plan_Once(kind);
        for (int attempt = 1; attempt < PLAN_TRIES; ++attempt) {
            const CubicBspline copy =
                model.Moved(static_cast<std::uint16_t>(drag.index), drag.to).Copy();
            if (In_View(copy) && (kind != Kind::Depth || copy.Num_Controls() != depth))
                break;
            drag = Plan_Once(kind);
        }
        return drag;
    }

    Drag Plan_Once(Kind kind) {
        Drag drag = Pick(kind);
        switch (kind) {
        case Kind::Nudge:
            do
                drag.to = Clamped(
                    {drag.from.x + Uniform(-NUDGE, NUDGE), drag.from.y + Uniform(-NUDGE, NUDGE)});
            while (drag.to.x == drag.from.x && drag.to.y == drag.from.y);
            break;
        case Kind::Label:
            drag.to = On_A_Number(drag.index);
            break;
        case Kind::Far:
        case Kind::Depth:
            drag.to = Anywhere();
            break;
        case Kind::Edge:
            drag.to = On_The_Edge();
            break;
        case Kind::Beyond:
            drag.to = Beyond_The_Edge();
            break;
        }
        return drag;
    }

    Editor& editor;
    Model model;
    std::mt19937 random;
    std::string dir;
    Picture before; // the window before the next drag, drawn whole
};

// The last line of a run that checked every stage.
constexpr const char* DONE_LINE = "redraw_check: every stage checked";

int Usage() {
    std::fprintf(stderr, "usage: redraw_check WINDOW PROGRAM_PID SERVER_PID OUT_DIR [SEED]\n");
    return USAGE_ERROR;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6)
        return Usage();
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const auto program = static_cast<pid_t>(std::atoi(argv[2]));
    const auto server = static_cast<pid_t>(std::atoi(argv[3]));
    const std::string out = argv[4];
    const auto seed =
        argc == 6 ? static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 0)) : DEFAULT_SEED;
    if (window == 0 || program <= 0 || server <= 0)
        return Usage();

    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        std::fprintf(stderr, "redraw_check: cannot open display \"%s\"\n", XDisplayName(nullptr));
        return 1;
    }
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "redraw_check: the X server has no XTest extension\n");
        return 1;
    }
    // Each line as it comes, in order with the messages on stderr.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("seed %u\n", seed);
    Editor editor(display.get(), window, program, server);
    Checker checker(editor, seed, out);
    if (!checker.Run())
        return 1;
    // The driver wants this line: a checker that ends early, even with status 0, fails.
    std::printf("%s\n", DONE_LINE);
    return 0;
}
