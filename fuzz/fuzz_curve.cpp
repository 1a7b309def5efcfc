// Coverage-guided fuzzer for CubicBspline.
//
// The input is a script of operations on a few curves, read through libFuzzer's
// FuzzedDataProvider: an operation, then what it needs (a slot, an index, points). Beside every
// curve the fuzzer keeps a plain model of what it must hold (dim, loop and the points), applies
// each operation to both, and aborts as soon as the curve and the model disagree: a count that
// changed when it should not, a point that is not bit for bit what was stored, an error thrown when
// none was due (or none thrown when one was), an error with a wrong text, or a refinement that
// changed the shape of the curve. AddressSanitizer and UBSan watch the curve's memory and
// arithmetic meanwhile, and the leak check sees every GenericException released.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "curve/CubicBspline.h"

namespace {

using Point = std::vector<float>;

const char* const INDEX_OUT_OF_RANGE = "CubicBspline::C - Index out of range";
const char* const SET_OUT_OF_RANGE = "CubicBspline::Set_Control - Posn out of range";
const char* const DELETE_OUT_OF_RANGE = "CubicBspline::Delete_Control - Posn out of range";
const char* const PARAMETER_OUT_OF_RANGE =
    "CubicBspline::EvaluatePoint - Parameter value out of range";
const char* const APPEND_TOO_MANY = "CubicBspline::Append_Control - Too many control points";
const char* const REFINE_TOO_MANY = "CubicBspline::Refine - Too many control points";

constexpr int SLOTS = 3;
// Coordinates per point are drawn from 0 to this.
constexpr int MAX_DIM = 4;
// Appends per input: large curves come from refinement, which is cheap per point.
constexpr int MAX_APPENDS = 256;
// Index() counts at most this far from either end of a curve.
constexpr int MAX_NEAR = 63;
// Points per curve built from input bytes by the constructor from parts.
constexpr int MAX_PARTS = 16;
// Work per input, counted in points built or compared, so that one execution stays short even
// when the script keeps refining curves of 65535 points.
constexpr long MAX_WORK = 1L << 21;
// The parameter from which the floor no longer fits a signed 32-bit int.
constexpr float FIRST_PARAMETER_PAST_INT32 = 2147483648.0f;
// The shape checks run only while every coordinate is finite and no larger than this, so that
// no sum in single precision can overflow.
constexpr float MODERATE = 1e30f;
// Allowed difference from the double-precision reference, relative to the largest coordinate
// in play: evaluation rounds a few times, and each refinement step a few times more.
constexpr double EVALUATE_TOLERANCE = 1e-5;
constexpr double SHAPE_TOLERANCE = 1e-4;
// Covers coordinates so small that single-precision products lose their relative precision.
constexpr double ABSOLUTE_TOLERANCE = 1e-30;
// Parameters sampled per refinement check, each at its own offset within a segment.
constexpr int SAMPLES = 3;
constexpr float SAMPLE_OFFSETS[SAMPLES] = {0.0f, 0.375f, 0.96875f};
// Written into output arrays before a call, to see whether the call wrote them.
constexpr float UNTOUCHED = -7777.25f;
// Written into the caller's arrays after a call, to see whether the curve kept a pointer.
constexpr float SCRIBBLE = 9999.5f;

[[noreturn]] void Fail(const char* what, int line) {
    std::fprintf(stderr, "fuzz_curve: check failed at line %d: %s\n", line, what);
    std::abort();
}

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition))                                                                          \
            Fail(#condition, __LINE__);                                                            \
    } while (0)

bool Same_Bits(const Point& a, const Point& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// Computed results: NaN payloads may differ with the order of an addition's operands.
bool Same_Value(const Point& a, const Point& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!(std::isnan(a[k]) && std::isnan(b[k])) &&
            std::memcmp(&a[k], &b[k], sizeof(float)) != 0)
            return false;
    return true;
}

// Runs `operation`; returns whether it threw. Anything thrown must be a GenericException* with
// exactly `message`, and is released here.
template <typename Operation> bool Throws(Operation&& operation, const char* message) {
    try {
        operation();
    } catch (GenericException* error) {
        const bool expected_text = std::strcmp(error->message, message) == 0;
        delete error;
        CHECK(expected_text);
        return true;
    } catch (...) {
        Fail("thrown object is not a GenericException*", __LINE__);
    }
    return false;
}

// The draws that the operations make from the input, through libFuzzer's FuzzedDataProvider.
// It takes every number from the end of the input backwards (the bytes of one number lie in
// little-endian order), and once the input is used up every draw gives the least value of its
// range.

int Slot(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<int>(0, SLOTS - 1); }

std::uint16_t Dim(FuzzedDataProvider& in) {
    return in.ConsumeIntegralInRange<std::uint16_t>(0, MAX_DIM);
}

// A small exact value, which keeps the shape checks meaningful, or any 32-bit pattern: NaN,
// infinities, negative zero, subnormal and huge values. The patterns come from an integer, as
// ConsumeFloatingPoint never gives NaN or an infinity.
float Value(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) {
        const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    constexpr float QUARTER = 0.25f;
    return in.ConsumeIntegral<std::int8_t>() * QUARTER;
}

Point Point_Of(FuzzedDataProvider& in, std::uint16_t dim) {
    Point point(dim);
    for (float& coordinate : point)
        coordinate = Value(in);
    return point;
}

// An index near the start or the end of a curve of `count` points (up to two past it), or any
// 16-bit value.
std::uint16_t Index(FuzzedDataProvider& in, std::uint16_t count) {
    enum class Kind { FROM_START, FROM_END, ANY, kMaxValue = ANY };
    const Kind kind = in.ConsumeEnum<Kind>();
    if (kind == Kind::ANY)
        return in.ConsumeIntegral<std::uint16_t>();
    const int near = in.ConsumeIntegralInRange<int>(0, std::min(count + 1, MAX_NEAR));
    return static_cast<std::uint16_t>(kind == Kind::FROM_START ? near : count + 1 - near);
}

// What a curve must hold. The points lie one after the other in one array, which keeps the
// model cheap next to the curve's own one allocation per point.
struct Model {
    std::uint16_t dim = 0;
    bool loop = false;
    std::uint16_t count = 0;
    std::vector<float> coordinates;

    Model() = default;
    Model(std::uint16_t dim, bool loop, std::uint16_t count)
        : dim(dim), loop(loop), count(count), coordinates(std::size_t{count} * dim) {}

    // Point `i`, taken around the end of the list.
    const float* At(std::int64_t i) const { return coordinates.data() + i % count * dim; }
    float* At(std::int64_t i) { return coordinates.data() + i % count * dim; }
    Point Point_At(std::int64_t i) const { return Point(At(i), At(i) + dim); }

    void Append(const Point& point) {
        coordinates.insert(coordinates.end(), point.begin(), point.end());
        ++count;
    }
    void Set(std::uint16_t i, const Point& point) { std::copy(point.begin(), point.end(), At(i)); }
    void Erase(std::uint16_t i) {
        coordinates.erase(coordinates.begin() + std::size_t{i} * dim,
                          coordinates.begin() + (std::size_t{i} + 1) * dim);
        --count;
    }
};

std::int32_t Refined_Count(const Model& model) {
    const std::int32_t n = model.count;
    if (model.loop)
        return 2 * n;
    return n < 2 ? 0 : 2 * n - 3;
}

// One subdivision step, new points alternating between edge and vertex points.
Model Refined(const Model& model) {
    const std::int32_t m = Refined_Count(model);
    Model result(model.dim, model.loop, static_cast<std::uint16_t>(m));
    for (std::int32_t s = 0; 2 * s < m; ++s) {
        const float* const q0 = model.At(s);
        const float* const q1 = model.At(s + 1);
        const float* const q2 = model.At(s + 2);
        float* const edge = result.At(2 * s);
        for (std::uint16_t k = 0; k < model.dim; ++k)
            edge[k] = (q0[k] + q1[k]) * 0.5f;
        if (2 * s + 1 < m) {
            float* const vertex = result.At(2 * s + 1);
            for (std::uint16_t k = 0; k < model.dim; ++k)
                vertex[k] = (6.0f * q1[k] + q0[k] + q2[k]) * 0.125f;
        }
    }
    return result;
}

// Flatness test in the same single-precision steps as the class takes, so that the two
// agree bit for bit and hence on every boundary case.
bool Within_Tolerance(const Model& model, float tol) {
    const std::int32_t triples = model.loop ? model.count : model.count - 2;
    const float tol2 = tol * tol;
    Point v(model.dim);
    Point w(model.dim);
    for (std::int32_t s = 0; s < triples; ++s) {
        const float* const q0 = model.At(s);
        const float* const q1 = model.At(s + 1);
        const float* const q2 = model.At(s + 2);
        float dot = 0.0f;
        float len2 = 0.0f;
        for (std::uint16_t k = 0; k < model.dim; ++k) {
            v[k] = q1[k] - q0[k];
            w[k] = q2[k] - q0[k];
            dot = dot + v[k] * w[k];
            len2 = len2 + w[k] * w[k];
        }
        if (len2 == 0.0f)
            continue;
        float dist2 = 0.0f;
        for (std::uint16_t k = 0; k < model.dim; ++k) {
            const float foot = dot * w[k] / len2 + q0[k];
            const float d = q1[k] - foot;
            dist2 = dist2 + d * d;
        }
        if (dist2 > tol2)
            return false;
    }
    return true;
}

bool Parameter_Accepted(const Model& model, float t) {
    if (!(t >= 0.0f && t < FIRST_PARAMETER_PAST_INT32))
        return false;
    const std::int64_t segment = static_cast<std::int64_t>(std::floor(t));
    return model.loop ? model.count > 0 : segment <= model.count - 4;
}

bool Moderate(const float* coordinates, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k)
        if (!(std::fabs(coordinates[k]) <= MODERATE))
            return false;
    return true;
}

double Largest_Magnitude(const float* coordinates, std::size_t size) {
    double largest = 0.0;
    for (std::size_t k = 0; k < size; ++k)
        largest = std::fmax(largest, std::fabs(coordinates[k]));
    return largest;
}

// The four control points that shape the curve at an accepted parameter, one after the other.
Point Shaping_Points(const Model& model, float t) {
    const std::int64_t segment = static_cast<std::int64_t>(std::floor(t));
    Point points;
    for (std::int64_t k = 0; k < 4; ++k)
        points.insert(points.end(), model.At(segment + k), model.At(segment + k) + model.dim);
    return points;
}

// The curve or its derivative at an accepted parameter, from the basis polynomials in double.
std::vector<double> Reference_Evaluate(const Model& model, float t, bool derivative) {
    const double u = t - std::floor(t);
    const double weights[4] = {(1 - u) * (1 - u) * (1 - u), 3 * u * u * u - 6 * u * u + 4,
                               -3 * u * u * u + 3 * u * u + 3 * u + 1, u * u * u};
    const double slopes[4] = {-3 * (1 - u) * (1 - u), 9 * u * u - 12 * u, -9 * u * u + 6 * u + 3,
                              3 * u * u};
    const std::int64_t segment = static_cast<std::int64_t>(std::floor(t));
    std::vector<double> result(model.dim, 0.0);
    for (int k = 0; k < 4; ++k) {
        const float* const point = model.At(segment + k);
        for (std::uint16_t q = 0; q < model.dim; ++q)
            result[q] += (derivative ? slopes[k] : weights[k]) * point[q] / 6.0;
    }
    return result;
}

bool Close(const Point& got, const std::vector<double>& want, double relative, double scale) {
    const double allowed = relative * scale + ABSOLUTE_TOLERANCE;
    for (std::size_t q = 0; q < want.size(); ++q)
        if (!(std::fabs(got[q] - want[q]) <= allowed))
            return false;
    return true;
}

class Session {
  public:
    Session() {
        for (int slot = 0; slot < SLOTS; ++slot) {
            const std::uint16_t dim = static_cast<std::uint16_t>(slot + 1);
            const bool loop = slot == 1;
            curves[slot] = std::make_unique<CubicBspline>(dim, loop);
            models[slot] = Model(dim, loop, 0);
        }
    }

    void Run(FuzzedDataProvider& in) {
        while (in.remaining_bytes() > 0 && work < MAX_WORK)
            Step(in);
        for (int slot = 0; slot < SLOTS; ++slot)
            Check_Same(slot);
    }

  private:
    enum Operation {
        CONSTRUCT,
        APPEND,
        SET,
        DELETE,
        READ,
        ASSIGN,
        COPY,
        FROM_PARTS,
        EVALUATE_POINT,
        EVALUATE_DERIVATIVE,
        REFINE,
        WITHIN_TOLERANCE,
        REFINE_TOLERANCE,
        kMaxValue = REFINE_TOLERANCE
    };

    void Step(FuzzedDataProvider& in) {
        switch (in.ConsumeEnum<Operation>()) {
        case CONSTRUCT:
            Construct(in);
            break;
        case APPEND:
            Append(in);
            break;
        case SET:
            Set(in);
            break;
        case DELETE:
            Delete(in);
            break;
        case READ:
            Read(in);
            break;
        case ASSIGN:
            Assign(in);
            break;
        case COPY:
            Copy(in);
            break;
        case FROM_PARTS:
            From_Parts(in);
            break;
        case EVALUATE_POINT:
            Evaluate(in, false);
            break;
        case EVALUATE_DERIVATIVE:
            Evaluate(in, true);
            break;
        case REFINE:
            Refine(in);
            break;
        case WITHIN_TOLERANCE:
            Within(in);
            break;
        case REFINE_TOLERANCE:
            Refine_Tolerance(in);
            break;
        }
    }

    // Every field and every point of the curve in `slot`, read back through the interface. Each
    // point is read into an array of exactly `dim` floats, so that a write past it is caught.
    Model Contents(int slot) {
        const CubicBspline& curve = *curves[slot];
        Model contents(curve.Dim(), curve.Loop(), curve.Num_Controls());
        Point out(curve.Dim());
        for (std::uint16_t i = 0; i < contents.count; ++i) {
            std::fill(out.begin(), out.end(), UNTOUCHED);
            curve.C(i, out.data());
            contents.Set(i, out);
        }
        work += contents.count;
        return contents;
    }

    void Check_Header(int slot, const Model& model) const {
        const CubicBspline& curve = *curves[slot];
        CHECK(curve.Dim() == model.dim);
        CHECK(curve.Loop() == model.loop);
        CHECK(curve.Num_Controls() == model.count);
    }

    void Check_Same(int slot) {
        Check_Header(slot, models[slot]);
        CHECK(Same_Bits(Contents(slot).coordinates, models[slot].coordinates));
    }

    void Construct(FuzzedDataProvider& in) {
        const int slot = Slot(in);
        const std::uint16_t dim = Dim(in);
        const bool loop = in.ConsumeBool();
        curves[slot] = std::make_unique<CubicBspline>(dim, loop);
        models[slot] = Model(dim, loop, 0);
        Check_Same(slot);
    }

    void Append(FuzzedDataProvider& in) {
        const int slot = Slot(in);
        Point point = Point_Of(in, models[slot].dim);
        if (appends++ >= MAX_APPENDS)
            return;
        const bool full = models[slot].count == CubicBspline::MAX_CONTROLS;
        const bool threw =
            Throws([&] { curves[slot]->Append_Control(point.data()); }, APPEND_TOO_MANY);
        CHECK(threw == full);
        if (!threw)
            models[slot].Append(point);
        point.assign(point.size(), SCRIBBLE);
        Check_Same(slot);
    }

    void Set(FuzzedDataProvider& in) {
        const int slot = Slot(in);
        const std::uint16_t posn = Index(in, models[slot].count);
        Point point = Point_Of(in, models[slot].dim);
        const bool threw =
            Throws([&] { curves[slot]->Set_Control(point.data(), posn); }, SET_OUT_OF_RANGE);
        CHECK(threw == (posn >= models[slot].count));
        if (!threw)
            models[slot].Set(posn, point);
        point.assign(point.size(), SCRIBBLE);
        Check_Same(slot);
    }

    void Delete(FuzzedDataProvider& in) {
        const int slot = Slot(in);
        const std::uint16_t posn = Index(in, models[slot].count);
        const bool threw = Throws([&] { curves[slot]->Delete_Control(posn); }, DELETE_OUT_OF_RANGE);
        CHECK(threw == (posn >= models[slot].count));
        if (!threw)
            models[slot].Erase(posn);
        Check_Same(slot);
    }

    void Read(FuzzedDataProvider& in) {
        const int slot = Slot(in);
        const Model& model = models[slot];
        const std::uint16_t i = Index(in, model.count);
        Point out(model.dim, UNTOUCHED);
        const bool threw = Throws([&] { curves[slot]->C(i, out.data()); }, INDEX_OUT_OF_RANGE);
        CHECK(threw == (i >= model.count));
        CHECK(Same_Bits(out, threw ? Point(model.dim, UNTOUCHED) : model.Point_At(i)));
        Check_Header(slot, model);
    }

    void Assign(FuzzedDataProvider& in) {
        const int target = Slot(in);
        const int source = Slot(in);
        CubicBspline& result = (*curves[target] = *curves[source]);
        CHECK(&result == curves[target].get());
        models[target] = models[source];
        Check_Same(target);
        Check_Same(source);
    }

    void Copy(FuzzedDataProvider& in) {
        const int target = Slot(in);
        const int source = Slot(in);
        curves[target] = std::make_unique<CubicBspline>(*curves[source]);
        models[target] = models[source];
        Check_Same(target);
        Check_Same(source);
    }

    // From points read from the input, or from the points of another curve. Each source point
    // is an array of exactly `dim` floats, overwritten once the curve is built.
    void From_Parts(FuzzedDataProvider& in) {
        const int target = Slot(in);
        Model parts;
        if (in.ConsumeBool()) {
            parts = models[Slot(in)];
            parts.loop = in.ConsumeBool();
        } else {
            parts = Model(Dim(in), in.ConsumeBool(), 0);
            const int count = in.ConsumeIntegralInRange<int>(0, MAX_PARTS);
            for (int i = 0; i < count; ++i)
                parts.Append(Point_Of(in, parts.dim));
        }
        std::vector<Point> points;
        std::vector<const float*> source;
        for (std::uint16_t i = 0; i < parts.count; ++i)
            points.push_back(parts.Point_At(i));
        for (const Point& point : points)
            source.push_back(point.data());
        work += parts.count;
        // With no points the class gets no array at all, and must not look at one.
        curves[target] = std::make_unique<CubicBspline>(
            parts.dim, parts.count, source.empty() ? nullptr : source.data(), parts.loop);
        models[target] = parts;
        for (Point& point : points)
            point.assign(point.size(), SCRIBBLE);
        Check_Same(target);
    }

    void Evaluate(FuzzedDataProvider& in, bool derivative) {
        const int slot = Slot(in);
        const float t = Value(in);
        const Model& model = models[slot];
        const CubicBspline& curve = *curves[slot];
        Point out(model.dim, UNTOUCHED);
        const bool threw = Throws(
            [&] {
                if (derivative)
                    curve.EvaluateDerivative(t, out.data());
                else
                    curve.EvaluatePoint(t, out.data());
            },
            PARAMETER_OUT_OF_RANGE);
        CHECK(threw == !Parameter_Accepted(model, t));
        Check_Header(slot, model);
        if (threw) {
            CHECK(Same_Bits(out, Point(model.dim, UNTOUCHED)));
            return;
        }
        const Point points = Shaping_Points(model, t);
        if (!Moderate(points.data(), points.size()))
            return;
        CHECK(Close(out, Reference_Evaluate(model, t, derivative), EVALUATE_TOLERANCE,
                    Largest_Magnitude(points.data(), points.size())));
    }

    void Refine(FuzzedDataProvider& in) {
        const int source = Slot(in);
        const int target = Slot(in);
        const Model before = models[source];
        const std::int32_t count = Refined_Count(before);
        CHECK(curves[source]->Refined_Count() == count);
        const bool threw =
            Throws([&] { curves[source]->Refine(curves[target].get()); }, REFINE_TOO_MANY);
        CHECK(threw == (count > CubicBspline::MAX_CONTROLS));
        if (threw) {
            Check_Same(source);
            Check_Same(target);
            return;
        }
        Check_Result(source, target, before, Refined(before), 1);
    }

    void Within(FuzzedDataProvider& in) {
        const int slot = Slot(in);
        const float tol = Value(in);
        const Model& model = models[slot];
        const bool within = curves[slot]->Within_Tolerance(tol);
        work += model.count;
        CHECK(within == Within_Tolerance(model, tol));
        // A negative tolerance acts as its magnitude.
        CHECK(curves[slot]->Within_Tolerance(-tol) == within);
        // Without a triple of distinct points there is nothing to be out of tolerance.
        if (model.count <= 2)
            CHECK(within);
        Check_Header(slot, model);
    }

    void Refine_Tolerance(FuzzedDataProvider& in) {
        const int source = Slot(in);
        const int target = Slot(in);
        const float tol = Value(in);
        const Model before = models[source];
        const bool threw = Throws(
            [&] { curves[source]->Refine_Tolerance(curves[target].get(), tol); }, REFINE_TOO_MANY);
        CHECK(threw == (Refined_Count(before) > CubicBspline::MAX_CONTROLS));
        if (threw) {
            Check_Same(source);
            Check_Same(target);
            return;
        }
        // Always one step, then more until flat enough, or until the next step would not fit or
        // would add no points (an open curve of 3 points or fewer, a closed one of none).
        Model want = Refined(before);
        int steps = 1;
        while (!Within_Tolerance(want, tol) && Refined_Count(want) <= CubicBspline::MAX_CONTROLS &&
               Refined_Count(want) > want.count) {
            want = Refined(want);
            ++steps;
            work += want.count;
        }
        Check_Result(source, target, before, want, steps);
    }

    // After `steps` successful refinements of `before` from `source` into `target`.
    void Check_Result(int source, int target, const Model& before, const Model& want, int steps) {
        work += want.count;
        Check_Header(target, want);
        Model contents = Contents(target);
        CHECK(Same_Value(contents.coordinates, want.coordinates));
        // From here on the model holds the exact bits, NaN payloads included.
        models[target] = std::move(contents);
        if (source != target)
            Check_Same(source);
        Check_Shape(before, *curves[target], steps);
    }

    // The refined curve at 2^steps t is the source curve at t.
    void Check_Shape(const Model& before, const CubicBspline& refined, int steps) {
        const std::int32_t segments = before.loop ? before.count : before.count - 3;
        const std::size_t size = before.coordinates.size();
        if (segments <= 0 || !Moderate(before.coordinates.data(), size))
            return;
        work += before.count;
        const double scale = Largest_Magnitude(before.coordinates.data(), size);
        for (int j = 0; j < SAMPLES; ++j) {
            const float t = static_cast<float>(segments * j / SAMPLES) + SAMPLE_OFFSETS[j];
            Point out(before.dim, UNTOUCHED);
            const bool threw =
                Throws([&] { refined.EvaluatePoint(std::ldexp(t, steps), out.data()); },
                       PARAMETER_OUT_OF_RANGE);
            CHECK(!threw);
            CHECK(Close(out, Reference_Evaluate(before, t, false), SHAPE_TOLERANCE, scale));
        }
    }

    std::unique_ptr<CubicBspline> curves[SLOTS];
    Model models[SLOTS];
    int appends = 0;
    long work = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Session session;
    session.Run(in);
    return 0;
}
