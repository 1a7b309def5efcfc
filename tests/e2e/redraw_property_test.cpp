// The editor widget's partial redraw, checked in real windows under an X server: seeded random
// sequences of events, injected through the toolkit's event state, each batch of them followed,
// once the toolkit has drawn, by checks that the window shows exactly what a newly made widget
// draws of the same curve in a window of the same layout, that the edited curve is the one a
// plain model of the events gives, and that the widget's caches equal their values computed
// anew. Most sequences let the toolkit draw after every event; some send several events between
// two drawings, as a busy event queue does, so that one drawing handles the damage of drags,
// keys and new curves together. Run by redraw_property.sh, which starts the X server. When the
// windows differ, both pictures are saved in the working directory as PPM files.
//
// What only this test catches, beside redraw_check.cpp (which drags the shipped program through
// the X server's own event queue): the widget in the layouts of host windows, in windows of
// both kinds, drawn directly and double-buffered, with and without the server's double-buffer
// extension: away from its window's corner, taller than wide and wider than tall, reaching past
// the window's right and bottom edges, among host widgets drawn before and after it that leave
// another font current (bold 18, or the toolkit's default Helvetica 14, which differs from the
// numbers' font in size alone) and draw lines in the default line style, and beside widgets that
// take the keyboard focus from it when pressed; curves of any shape given to the widget with
// Set_Spline, or changed by their owner and then only redrawn, far points and long segments of
// the drawing copy among them; several events of different kinds in one drawing; and caches
// that are wrong before any pixel shows it.
//
// The reference window is a fresh widget in a fresh window of the same layout, drawn whole. Its
// neighbours are never pressed nor focused, so the neighbours that take the focus show no state:
// the button draws as it looks up and unfocused, the text field is empty and read-only with its
// cursor in its background's colour. Presses on them still take the focus from the spline
// widget and redraw them between its drawings.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "EditModel.h"
#include "LayoutWindow.h"
#include "RandomEvents.h"
#include "curve/GenericException.h"
#include "tests/WidgetCaches.h"
#include "widget/SplineWidget.h"

namespace {

constexpr std::uint32_t SEED = 20250611;
// A run by hand can take other seeds and longer sequences: the first seed, and a whole factor
// for the events of every sequence.
constexpr const char* SEED_VARIABLE = "BSPLINE_PROPERTY_SEED";
constexpr const char* LENGTH_VARIABLE = "BSPLINE_PROPERTY_LENGTH";
// Each layout's sequences take seeds first seed + SEEDS_PER_LAYOUT * layout + sequence.
constexpr std::uint32_t SEEDS_PER_LAYOUT = 1000;
// Where the two windows of a layout are put on the screen, side by side.
constexpr int TESTED_AT_X = 10;
constexpr int WINDOW_GAP = 20;
constexpr int WINDOWS_AT_Y = 10;
// The variable that redraw_property.sh sets to "yes" or "no": whether the X server it started
// has the double-buffer extension, which double-buffered windows draw through when it does.
constexpr const char* DBE_VARIABLE = "BSPLINE_TEST_XDBE";
constexpr const char* DBE_EXTENSION = "DOUBLE-BUFFER";

// The sequences, run in this order for each layout; the counts are per layout, and so add up
// over the layouts. Far points and runs outside make more sequences than the rest: what
// goes wrong there shows in some of them only, and soon if at all. Those of thousands of points
// are few, and short or batched: there, every drawing redraws a reference of thousands of
// points whole. The batched ones send up to `batch` events before each drawing. The long-line
// ones, the slowest, one a layout, start from 4 to 8 random points subdivided as far as "r"
// goes, so that the drawing copy is only once more subdivided, and set runs of neighbouring
// points far apart along lines where blocks of the copy's samples end: the copy has long
// segments there, whose samples lie well away from the points next to them, and drags of
// clusters of points put on those segments redraw small parts of them, far from the points of
// their blocks. A bound of a block of samples that leaves out some of what the block draws
// shows there, where a drag near the points would redraw the whole block anyway. The host ones
// start from 4 random points (open), or 4 or 5 (closed), that the host subdivides as far as the
// 16-bit count allows, past where "r" stops: 32771 points, or 32768 or 40960, too dense to
// subdivide, each its own drawing copy, which a drag updates point by point; they are batched,
// as every drawing draws a reference of tens of thousands of points whole.
constexpr Plan PLANS[] = {
    // name                       loop refine most far runs seqs events 'r' far batch lines aim host
    {"open, from 4 points", false, 0, 0, 0, 0, 1, 30, 6, 1, 1, 0, 0, false},
    {"closed, from 4 points", true, 0, 0, 0, 0, 1, 30, 6, 1, 1, 0, 0, false},
    {"open, random points", false, 0, 150, 0, 0, 1, 25, 1, 0, 1, 0, 0, false},
    {"closed, random points", true, 0, 150, 0, 0, 1, 25, 1, 0, 1, 0, 0, false},
    {"open, far points", false, 8, 0, 6, 0, 2, 15, 1, 2, 1, 0, 0, false},
    {"closed, far points", true, 6, 0, 6, 0, 2, 15, 1, 2, 1, 0, 0, false},
    {"open, runs outside", false, 0, 40, 0, 3, 2, 60, 1, 0, 1, 0, 0, false},
    {"closed, runs outside", true, 0, 40, 0, 3, 2, 60, 1, 0, 1, 0, 0, false},
    {"open, 8195 points", false, 13, 0, 0, 0, 1, 6, 30, 0, 1, 0, 0, false},
    {"closed, 8192 points", true, 11, 0, 0, 0, 1, 6, 30, 0, 1, 0, 0, false},
    {"open, from 4 points, batched", false, 0, 0, 0, 0, 2, 40, 6, 1, 6, 0, 0, false},
    {"closed, random points, batched", true, 0, 150, 0, 0, 1, 40, 1, 1, 6, 0, 0, false},
    {"closed, runs outside, batched", true, 0, 40, 0, 3, 2, 60, 1, 0, 6, 0, 0, false},
    {"open, most points, long lines", false, 20, 8, 0, 0, 1, 40, 1, 0, 3, 8, 48, false},
    {"closed, most points, long lines", true, 20, 8, 0, 0, 1, 40, 1, 0, 3, 8, 48, false},
    {"open, 32771 points from the host", false, 20, 0, 0, 0, 1, 6, 1, 0, 3, 0, 0, true},
    {"closed, from the host, too dense", true, 20, 5, 0, 0, 1, 5, 1, 0, 3, 0, 0, true},
};

struct Case {
    Layout layout;
    int number; // its place in the list of layouts, for the seeds
};

void PrintTo(const Case& test, std::ostream* out) { *out << test.layout.name; }

// The host's widgets: bold and plain labelled boxes, a button, a text field, a line sketch.
constexpr Part SPLINE = Part::Spline;
constexpr Part BOLD = Part::Bold_Box;
constexpr Part PLAIN = Part::Plain_Box;
constexpr Part BUTTON = Part::Button;
constexpr Part INPUT = Part::Input;
constexpr Part SKETCH = Part::Sketch;

// The widget away from its window's corner beside a box in bold 18, after it or before it.
const std::vector<Child> BOLD_AFTER = {{SPLINE, {30, 20, 400, 300}}, {BOLD, {440, 20, 130, 60}}};
const std::vector<Child> BOLD_FIRST = {{BOLD, {440, 20, 130, 60}}, {SPLINE, {30, 20, 400, 300}}};
// Taller than wide, after the sketch and before widgets labelled in the default font.
const std::vector<Child> TALL = {{SKETCH, {20, 20, 120, 90}},
                                 {SPLINE, {160, 20, 240, 480}},
                                 {PLAIN, {20, 130, 120, 40}},
                                 {INPUT, {20, 190, 120, 30}},
                                 {BUTTON, {20, 240, 120, 30}}};
// Wider than tall, after a box in the default font, before a button, a text field and the
// sketch.
const std::vector<Child> WIDE = {{PLAIN, {20, 10, 160, 40}},
                                 {SPLINE, {20, 60, 700, 220}},
                                 {BUTTON, {200, 10, 120, 40}},
                                 {INPUT, {340, 15, 180, 30}},
                                 {SKETCH, {20, 290, 300, 60}}};
// Taller than wide and reaching past the window's right and bottom edges, the first child,
// before all the others.
const std::vector<Child> CUT = {{SPLINE, {160, 30, 320, 420}},
                                {PLAIN, {10, 30, 140, 40}},
                                {BUTTON, {10, 80, 140, 30}},
                                {INPUT, {10, 120, 140, 30}},
                                {SKETCH, {10, 160, 140, 120}}};

const Case CASES[] = {
    {{"Single_BoldAfter", false, 580, 340, BOLD_AFTER}, 0},
    {{"Double_BoldFirst", true, 580, 340, BOLD_FIRST}, 1},
    {{"Single_Tall", false, 460, 520, TALL}, 2},
    {{"Double_Wide", true, 780, 360, WIDE}, 3},
    {{"Single_Cut", false, 440, 380, CUT}, 4},
    {{"Double_Cut", true, 440, 380, CUT}, 5},
};

struct Totals {
    int events = 0;
    int drawings = 0; // each checked
    int sequences = 0;
    int failed = 0;
    bool dbe = false;
};
Totals totals;

// One sequence under way: the windows, the curve the tested widget edits, the model.
struct Trial {
    const Layout& layout;
    LayoutWindow& tested;
    LayoutWindow& reference;
    std::string name; // for the pictures saved when the windows differ
    std::unique_ptr<CubicBspline> edited;
    std::unique_ptr<CubicBspline> reference_curve;
    EditModel model;

    // The widgets let go of the curves, which go with the trial, however it ends.
    ~Trial() {
        tested.Widget().Set_Spline(nullptr);
        reference.Widget().Set_Spline(nullptr);
    }
};

// Hands the toolkit a pointer event at (x, y) of `window`, as its X event loop would.
void Send_Pointer(Fl_Window& window, int event, int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = window.x() + x;
    Fl::e_y_root = window.y() + y;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = event == FL_RELEASE ? 0 : FL_BUTTON1;
    Fl::e_is_click = 0;
    Fl::handle(event, &window);
}

// Hands the toolkit a key, as its X event loop would: the widget with the keyboard focus gets
// it.
void Send_Key(Fl_Window& window, char key) {
    static char text[2];
    text[0] = key;
    Fl::e_keysym = key;
    Fl::e_text = text;
    Fl::e_length = 1;
    Fl::handle(FL_KEYBOARD, &window);
}

// Hands a key to `widget` itself, leaving the keyboard focus where it is.
void Key_To(SplineWidget& widget, char key) {
    Fl::e_keysym = key;
    widget.handle(FL_KEYBOARD);
}

void Apply(Trial& trial, const Event& event) {
    Fl_Window& window = trial.tested.Window();
    const Rect& widget = trial.layout.Widget();
    const int wx = event.x - widget.x;
    const int wy = event.y - widget.y;
    switch (event.action) {
    case Action::Press: {
        Send_Pointer(window, FL_PUSH, event.x, event.y);
        // Only a press on the widget reaches it; then the drag and release follow it anywhere.
        // A press on a neighbour that takes the focus takes it from the widget.
        const Child* const hit = trial.layout.Child_At(event.x, event.y);
        if (hit != nullptr && hit->part == Part::Spline)
            trial.model.Press(wx, wy);
        else if (hit != nullptr && Takes_Focus(hit->part))
            trial.model.Focus_Taken();
        break;
    }
    case Action::Drag:
        Send_Pointer(window, FL_DRAG, event.x, event.y);
        trial.model.Drag(wx, wy);
        break;
    case Action::Release:
        Send_Pointer(window, FL_RELEASE, event.x, event.y);
        trial.model.Release(wx, wy);
        break;
    case Action::Key:
        Send_Key(window, event.key);
        trial.model.Key(event.key);
        break;
    case Action::New_Curve:
        trial.edited = std::make_unique<CubicBspline>(*event.curve);
        trial.tested.Widget().Set_Spline(trial.edited.get());
        trial.model.Show(*event.curve);
        break;
    case Action::Far_Point:
        trial.edited->Set_Control(event.point, event.index);
        trial.tested.Widget().Set_Spline(trial.edited.get());
        trial.model.Set_Point(event.index, event.point);
        break;
    case Action::Far_Point_Redraw:
        trial.edited->Set_Control(event.point, event.index);
        trial.tested.Widget().redraw();
        trial.model.Set_Point(event.index, event.point);
        break;
    }
}

// A check made after every drawing: what failed, or nothing.
using Check = std::string (*)(Trial& trial);

// The tested window shows what a new widget, with no state from earlier drawings, draws whole
// of a copy of the curve with the same switches, in a window of the same layout.
std::string Window_Equals_Whole_Redraw(Trial& trial) {
    const Picture got = trial.tested.Capture();
    auto copy = std::make_unique<CubicBspline>(*trial.edited);
    SplineWidget& fresh = trial.reference.New_Widget(copy.get());
    trial.reference_curve = std::move(copy);
    if (fresh.Show_Polygon() != trial.model.Polygon())
        Key_To(fresh, 'p');
    if (fresh.Show_Labels() != trial.model.Labels())
        Key_To(fresh, 'l');
    if (!Settle())
        return "the reference window never stops drawing";
    const Picture expected = trial.reference.Capture();
    const std::string difference = Difference(got, expected);
    if (difference.empty())
        return {};
    Save_Picture(got, trial.name + "-got.ppm");
    Save_Picture(expected, trial.name + "-expected.ppm");
    return "the window differs from a whole redraw: " + difference + " (pictures: " + trial.name +
           "-got.ppm, " + trial.name + "-expected.ppm)";
}

std::string Point_Text(const CubicBspline& curve, int i) {
    float p[2];
    curve.C(static_cast<std::uint16_t>(i), p);
    char text[64];
    std::snprintf(text, sizeof text, "(%.9g, %.9g)", static_cast<double>(p[0]),
                  static_cast<double>(p[1]));
    return text;
}

// The widget edits the test's curve, which equals the model's bit for bit, and its switches
// are the model's.
std::string Curve_Equals_Model(Trial& trial) {
    const SplineWidget& widget = trial.tested.Widget();
    const CubicBspline& curve = *trial.edited;
    const CubicBspline& model = trial.model.Curve();
    std::ostringstream text;
    if (widget.Spline() != &curve)
        return "the widget no longer edits the curve it was given";
    if (widget.Show_Labels() != trial.model.Labels() ||
        widget.Show_Polygon() != trial.model.Polygon()) {
        text << "switches: numbers " << widget.Show_Labels() << ", polygon "
             << widget.Show_Polygon() << "; the model's " << trial.model.Labels() << ", "
             << trial.model.Polygon();
        return text.str();
    }
    if (curve.Num_Controls() != model.Num_Controls() || curve.Loop() != model.Loop()) {
        text << "the curve has " << curve.Num_Controls() << " points (closed: " << curve.Loop()
             << "), the model " << model.Num_Controls() << " (closed: " << model.Loop() << ")";
        return text.str();
    }
    for (int i = 0; i < curve.Num_Controls(); ++i) {
        float p[2], q[2];
        curve.C(static_cast<std::uint16_t>(i), p);
        model.C(static_cast<std::uint16_t>(i), q);
        if (std::memcmp(p, q, sizeof p) != 0)
            return "point " + std::to_string(i) + " is " + Point_Text(curve, i) + ", the model's " +
                   Point_Text(model, i);
    }
    return {};
}

// The widget has the keyboard focus when the model says so, and only then.
std::string Focus_Equals_Model(Trial& trial) {
    const bool focused = Fl::focus() == &trial.tested.Widget();
    if (focused == trial.model.Focused())
        return {};
    return focused ? "the widget has the keyboard focus, the model's has not"
                   : "the widget has not the keyboard focus, the model's has";
}

// Every cache of the widget equals its value computed from scratch: the drawing copy a whole
// refinement, each bound of a block of samples or of control points the bound computed anew.
// Some faults in the bounds show in no pixel until a later drag.
std::string Caches_Equal_Fresh_Values(Trial& trial) {
    const std::string fault = Cache_Fault(trial.tested.Widget());
    return fault.empty() ? fault : "a cache differs from its fresh value: " + fault;
}

// Every check, in order; a sequence stops at the first that fails.
const Check CHECKS[] = {Focus_Equals_Model, Window_Equals_Whole_Redraw, Curve_Equals_Model,
                        Caches_Equal_Fresh_Values};

// Runs one sequence; what failed first, or nothing. The toolkit draws once before the first
// event and then after each batch of events.
std::string Run_Sequence(const Layout& layout, LayoutWindow& tested, LayoutWindow& reference,
                         const Plan& plan, std::uint32_t seed, const std::string& name) {
    EventSource source(seed, plan, layout);
    const CubicBspline first = source.First_Curve();
    Trial trial{layout,  tested,          reference, name, std::make_unique<CubicBspline>(first),
                nullptr, EditModel(first)};
    // The host gives the new widget the focus, as the model has it.
    tested.New_Widget(trial.edited.get()).take_focus();
    std::string what = "the first drawing of " + source.First_Made();
    int sent = 0;
    for (;;) {
        std::string failure;
        if (!Settle())
            failure = "the window never stops drawing";
        for (const Check check : CHECKS)
            if (failure.empty())
                failure = check(trial);
        ++totals.drawings;
        if (!failure.empty()) {
            std::ostringstream text;
            text << "seed " << seed << " (" << name << ", " << plan.name << "), " << what << ": "
                 << failure;
            return text.str();
        }
        if (sent == plan.events)
            return {};
        const int batch = std::min(source.Batch(), plan.events - sent);
        std::ostringstream events;
        if (batch > 1)
            events << "events " << sent + 1 << " to " << sent + batch << " of " << plan.events
                   << ", drawn together: ";
        try {
            for (int k = 0; k < batch; ++k) {
                const Event event = source.Next(*trial.edited);
                ++sent;
                ++totals.events;
                events << (k > 0 ? "; " : "") << "event " << sent;
                if (batch == 1)
                    events << " of " << plan.events;
                events << ": " << Describe(event, layout);
                Apply(trial, event);
            }
        } catch (GenericException* error) {
            const std::string message = error->message;
            delete error;
            std::ostringstream text;
            text << "seed " << seed << " (" << name << ", " << plan.name << "), " << events.str()
                 << ": the curve library threw \"" << message << "\"";
            return text.str();
        }
        what = events.str();
    }
}

// The whole number in environment variable `name`, or `fallback` when it is not set.
std::uint32_t From_Environment(const char* name, std::uint32_t fallback) {
    const char* const text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*end != '\0' || value == 0 || value > UINT32_MAX) {
        std::fprintf(stderr, "%s must be a whole number from 1 to %u, not \"%s\"\n", name,
                     UINT32_MAX, text);
        std::exit(2);
    }
    return static_cast<std::uint32_t>(value);
}

const std::uint32_t first_seed = From_Environment(SEED_VARIABLE, SEED);
const int length_factor = static_cast<int>(From_Environment(LENGTH_VARIABLE, 1));

class XServer : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr)
            << "no X display: run this test through redraw_property.sh";
        fl_open_display();
        Fl::visual(FL_RGB);
        int opcode = 0, event = 0, error = 0;
        totals.dbe = XQueryExtension(fl_display, DBE_EXTENSION, &opcode, &event, &error);
        if (const char* const expected = std::getenv(DBE_VARIABLE)) {
            ASSERT_EQ(totals.dbe, std::strcmp(expected, "yes") == 0)
                << "the X server's double-buffer extension is not as " << DBE_VARIABLE << " says";
        }
    }
    void TearDown() override {
        std::printf("redraw property: %d events in %d checked drawings of %d sequences, %d "
                    "failed (X server %s the double-buffer extension; first seed %u, events "
                    "x%d)\n",
                    totals.events, totals.drawings, totals.sequences, totals.failed,
                    totals.dbe ? "with" : "without", first_seed, length_factor);
    }
};

const ::testing::Environment* const x_server = ::testing::AddGlobalTestEnvironment(new XServer);

class PartialRedraw : public ::testing::TestWithParam<Case> {};

TEST_P(PartialRedraw, EqualsWholeRedrawAndModel) {
    const Case& test = GetParam();
    LayoutWindow tested(test.layout, TESTED_AT_X, WINDOWS_AT_Y, "tested");
    LayoutWindow reference(test.layout, TESTED_AT_X + test.layout.window_w + WINDOW_GAP,
                           WINDOWS_AT_Y, "reference");
    std::uint32_t seed = first_seed + SEEDS_PER_LAYOUT * static_cast<std::uint32_t>(test.number);
    for (Plan plan : PLANS) {
        plan.events *= length_factor;
        for (int k = 0; k < plan.sequences; ++k, ++seed) {
            const std::string name = std::string(test.layout.name) + "-" + std::to_string(seed);
            const std::string failure =
                Run_Sequence(test.layout, tested, reference, plan, seed, name);
            ++totals.sequences;
            if (!failure.empty()) {
                ++totals.failed;
                ADD_FAILURE() << failure;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PartialRedraw, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.layout.name);
                         });

} // namespace
