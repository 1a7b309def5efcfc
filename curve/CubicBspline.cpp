#include "curve/CubicBspline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

const char* const INDEX_OUT_OF_RANGE = "CubicBspline::C - Index out of range";
const char* const SET_OUT_OF_RANGE = "CubicBspline::Set_Control - Posn out of range";
const char* const DELETE_OUT_OF_RANGE = "CubicBspline::Delete_Control - Posn out of range";
const char* const PARAMETER_OUT_OF_RANGE =
    "CubicBspline::EvaluatePoint - Parameter value out of range";
const char* const APPEND_TOO_MANY = "CubicBspline::Append_Control - Too many control points";
const char* const REFINE_TOO_MANY = "CubicBspline::Refine - Too many control points";

// Parameters at or above this have a floor that does not fit a signed 32-bit int.
constexpr float FIRST_PARAMETER_PAST_INT32 = 2147483648.0f;

// Owns a pointer array and the point arrays placed in it until Release(). Every operation
// builds its new points in one of these before it touches the curve, so an allocation that
// fails part way frees what was built and leaves the curve as it was.
class NewPoints {
  public:
    NewPoints(std::size_t slots, std::uint16_t dim)
        : points(slots == 0 ? nullptr : new float*[slots]()), slots(slots), dim(dim) {}
    NewPoints(const NewPoints&) = delete;
    NewPoints& operator=(const NewPoints&) = delete;
    ~NewPoints() {
        if (points == nullptr)
            return;
        for (std::size_t i = 0; i < slots; ++i)
            delete[] points[i];
        delete[] points;
    }

    float* Add(std::size_t slot) {
        points[slot] = new float[dim];
        return points[slot];
    }
    // Adds a point array in every slot and returns the slots.
    float* const* Add_All() {
        for (std::size_t i = 0; i < slots; ++i)
            Add(i);
        return points;
    }
    float** Release() {
        float** const result = points;
        points = nullptr;
        return result;
    }

  private:
    float** points;
    std::size_t slots;
    std::uint16_t dim;
};

float** Build_Copy(const float* const* source, std::uint16_t count, std::uint16_t dim) {
    NewPoints copy(count, dim);
    for (std::uint16_t i = 0; i < count; ++i) {
        float* const point = copy.Add(i);
        for (std::uint16_t k = 0; k < dim; ++k)
            point[k] = source[i][k];
    }
    return copy.Release();
}

// Index i (at least 0) taken around a closed list of n points: i % n without the integer
// division in the common case where i is already in range.
std::int32_t Wrap(std::int32_t i, std::int32_t n) { return i < n ? i : i % n; }

// The points of a polygon by index, to read or to write: a curve's own point arrays...
struct PointArrays {
    float* const* controls;
    float* operator()(std::int32_t i) const { return controls[i]; }
};

// ...or a flat polygon of `dim` floats per point.
struct FlatPolygon {
    float* values;
    std::uint16_t dim;
    float* operator()(std::int32_t i) const { return values + static_cast<std::size_t>(i) * dim; }
};

// One subdivision step of the n points `point` into the m points `out`: step s writes the edge
// point, the midpoint of points s and s + 1, as point 2s, and the vertex point of point s + 1
// as point 2s + 1 where m has room for it.
template <class Points, class Out>
void Subdivide(const Points& point, std::int32_t n, std::uint16_t dim, std::int32_t m,
               const Out& out) {
    for (std::int32_t s = 0; 2 * s < m; ++s) {
        const float* const q0 = point(Wrap(s, n));
        const float* const q1 = point(Wrap(s + 1, n));
        const float* const q2 = point(Wrap(s + 2, n));
        float* const edge = out(2 * s);
        float* const vertex = 2 * s + 1 < m ? out(2 * s + 1) : nullptr;
        for (std::uint16_t k = 0; k < dim; ++k) {
            edge[k] = (q0[k] + q1[k]) * 0.5f;
            if (vertex != nullptr)
                vertex[k] = (6.0f * q1[k] + q0[k] + q2[k]) * 0.125f;
        }
    }
}

// The flatness test of Within_Tolerance on the n points `point`.
template <class Points>
bool Polygon_Within(const Points& point, std::int32_t n, bool loop, std::uint16_t dim, float tol) {
    const std::int32_t triples = loop ? n : n - 2;
    const float tol2 = tol * tol;
    for (std::int32_t s = 0; s < triples; ++s) {
        const float* const q0 = point(Wrap(s, n));
        const float* const q1 = point(Wrap(s + 1, n));
        const float* const q2 = point(Wrap(s + 2, n));
        // v = q1 - q0 and w = q2 - q0, coordinate by coordinate; w is formed again where it is
        // needed rather than kept, so the test needs no scratch storage.
        float dot = 0.0f;
        float len2 = 0.0f;
        for (std::uint16_t k = 0; k < dim; ++k) {
            const float v = q1[k] - q0[k];
            const float w = q2[k] - q0[k];
            dot = dot + v * w;
            len2 = len2 + w * w;
        }
        // Coinciding outer points: the middle one passes wherever it lies.
        if (len2 == 0.0f)
            continue;
        // Squared distance of q1 from its foot on the whole line through q0 and q2.
        float dist2 = 0.0f;
        for (std::uint16_t k = 0; k < dim; ++k) {
            const float w = q2[k] - q0[k];
            const float foot = dot * w / len2 + q0[k];
            const float d = q1[k] - foot;
            dist2 = dist2 + d * d;
        }
        // A NaN distance (from NaN or infinite coordinates) or a NaN tolerance compares
        // false here: the triple passes.
        if (dist2 > tol2)
            return false;
    }
    return true;
}

} // namespace

CubicBspline::CubicBspline(std::uint16_t dim, bool loop)
    : dim(dim), num_controls(0), controls(nullptr), loop(loop) {}

CubicBspline::CubicBspline(std::uint16_t dim, std::uint16_t count, const float* const* source,
                           bool loop)
    : dim(dim), num_controls(count), controls(nullptr), loop(loop) {
    Copy_Controls(source);
}

CubicBspline::CubicBspline(const CubicBspline& other)
    : dim(other.dim), num_controls(other.num_controls), controls(nullptr), loop(other.loop) {
    Copy_Controls(other.controls);
}

CubicBspline& CubicBspline::operator=(const CubicBspline& other) {
    if (this == &other)
        return *this;
    // Build the copy before releasing anything: a failed allocation leaves this curve intact.
    float** const copy = Build_Copy(other.controls, other.num_controls, other.dim);
    Delete_Controls();
    dim = other.dim;
    num_controls = other.num_controls;
    controls = copy;
    loop = other.loop;
    ++revision;
    return *this;
}

CubicBspline::~CubicBspline() { Delete_Controls(); }

void CubicBspline::C(std::uint16_t i, float* out) const {
    if (i >= num_controls)
        throw new GenericException(INDEX_OUT_OF_RANGE);
    for (std::uint16_t k = 0; k < dim; ++k)
        out[k] = controls[i][k];
}

void CubicBspline::Set_Control(const float* p, std::uint16_t posn) {
    if (posn >= num_controls)
        throw new GenericException(SET_OUT_OF_RANGE);
    for (std::uint16_t k = 0; k < dim; ++k)
        controls[posn][k] = p[k];
    ++revision;
}

void CubicBspline::Append_Control(const float* p) {
    if (num_controls == MAX_CONTROLS)
        throw new GenericException(APPEND_TOO_MANY);
    // The pointer array grows by exactly one slot; the point arrays themselves stay put.
    const std::size_t count = num_controls;
    NewPoints grown(count + 1, dim);
    float* const point = grown.Add(count);
    for (std::uint16_t k = 0; k < dim; ++k)
        point[k] = p[k];
    float** const slots = grown.Release();
    for (std::size_t i = 0; i < count; ++i)
        slots[i] = controls[i];
    delete[] controls;
    controls = slots;
    ++num_controls;
    ++revision;
}

void CubicBspline::Delete_Control(std::uint16_t posn) {
    if (posn >= num_controls)
        throw new GenericException(DELETE_OUT_OF_RANGE);
    delete[] controls[posn];
    for (std::uint16_t i = posn; i + 1 < num_controls; ++i)
        controls[i] = controls[i + 1];
    --num_controls;
    ++revision;
}

void CubicBspline::Copy_Controls(const float* const* source) {
    float** const copy = Build_Copy(source, num_controls, dim);
    Delete_Controls();
    controls = copy;
}

void CubicBspline::Delete_Controls() {
    if (controls == nullptr)
        return;
    for (std::uint16_t i = 0; i < num_controls; ++i)
        delete[] controls[i];
    delete[] controls;
    controls = nullptr;
}

void CubicBspline::EvaluatePoint(float t, float* out) const { Evaluate(t, out, false); }

void CubicBspline::EvaluateDerivative(float t, float* out) const { Evaluate(t, out, true); }

void CubicBspline::Evaluate(float t, float* out, bool derivative) const {
    // Only parameters that name a segment are accepted: this also turns away NaN, negative
    // values, values whose floor does not fit an int, and a closed curve with no points.
    if (!(t >= 0.0f && t < FIRST_PARAMETER_PAST_INT32))
        throw new GenericException(PARAMETER_OUT_OF_RANGE);
    const std::int32_t i = static_cast<std::int32_t>(std::floor(t));
    const std::int32_t n = num_controls;
    if (loop ? n == 0 : i > n - 4)
        throw new GenericException(PARAMETER_OUT_OF_RANGE);

    const float u = t - static_cast<float>(i);
    const float u2 = u * u;
    const float u3 = u * u2;
    // The weights add up to 6 (their derivatives to 0); the division by 6 comes last.
    float w[4];
    if (derivative) {
        w[0] = -3.0f * u2 + 6.0f * u - 3.0f;
        w[1] = 9.0f * u2 - 12.0f * u;
        w[2] = -9.0f * u2 + 6.0f * u + 3.0f;
        w[3] = 3.0f * u2;
    } else {
        w[0] = -u3 + 3.0f * u2 - 3.0f * u + 1.0f;
        w[1] = 3.0f * u3 - 6.0f * u2 + 4.0f;
        w[2] = -3.0f * u3 + 3.0f * u2 + 3.0f * u + 1.0f;
        w[3] = u3;
    }

    // i % n first: i + 3 may not fit an int32 on a closed curve.
    const std::int32_t first = Wrap(i, n);
    const float* point[4];
    for (std::int32_t k = 0; k < 4; ++k)
        point[k] = controls[Wrap(first + k, n)];
    // Each coordinate is summed from 0 over the four points in order, then divided by 6. The
    // sum is kept in a local rather than in `out`, which the compiler would have to store and
    // reload after every addition.
    for (std::uint16_t q = 0; q < dim; ++q) {
        float sum = 0.0f;
        for (std::int32_t k = 0; k < 4; ++k)
            sum = sum + w[k] * point[k][q];
        out[q] = sum / 6.0f;
    }
}

std::int32_t CubicBspline::Refined_Count(std::int32_t count, bool loop) {
    if (loop)
        return 2 * count;
    // An open curve of fewer than 2 points has no edge to split: it refines to no points.
    return count < 2 ? 0 : 2 * count - 3;
}

template <class Write>
void CubicBspline::Store_Points(CubicBspline* target, std::int32_t count,
                                const Write& write) const {
    // Another curve of as many points of the same size takes the values in its own arrays, so
    // that refining into it again and again allocates nothing. This curve's own arrays are
    // never written in place: `write` may still be reading them.
    if (target != this && target->controls != nullptr && target->num_controls == count &&
        target->dim == dim) {
        write(PointArrays{target->controls});
        target->loop = loop;
        ++target->revision;
        return;
    }

    // Every new point is written before the target is touched: a failed allocation leaves it
    // as it was, and the target may be this curve.
    NewPoints fresh(static_cast<std::size_t>(count), dim);
    write(PointArrays{fresh.Add_All()});
    const std::uint16_t new_dim = dim;
    const bool new_loop = loop;
    target->Delete_Controls();
    target->dim = new_dim;
    target->num_controls = static_cast<std::uint16_t>(count);
    target->controls = fresh.Release();
    target->loop = new_loop;
    ++target->revision;
}

void CubicBspline::Refine(CubicBspline* target) const {
    const std::int32_t m = Refined_Count();
    if (m > MAX_CONTROLS)
        throw new GenericException(REFINE_TOO_MANY);
    Store_Points(target, m, [this, m](const PointArrays& out) {
        Subdivide(PointArrays{controls}, num_controls, dim, m, out);
    });
}

bool CubicBspline::Within_Tolerance(float tol) const {
    return Polygon_Within(PointArrays{controls}, num_controls, loop, dim, tol);
}

void CubicBspline::Refine_Tolerance(CubicBspline* target, float tol) const {
    std::int32_t count = Refined_Count();
    if (count > MAX_CONTROLS)
        throw new GenericException(REFINE_TOO_MANY);
    // The steps are taken in flat scratch polygons, so that they allocate no point arrays; only
    // the last polygon is stored in the target. This curve is read only in the first step.
    std::vector<float> polygon(static_cast<std::size_t>(count) * dim);
    Subdivide(PointArrays{controls}, num_controls, dim, count, FlatPolygon{polygon.data(), dim});
    std::vector<float> next;
    // A tolerance that is never met (0, or a polygon that rounding keeps bent) must not loop
    // for ever. Steps that add points end at the count limit; an open curve of 3 points refines
    // to 3 points again, and rounding can keep such a triple bent for good, so a step that adds
    // none ends the loop. (A triple whose distance is NaN, from NaN or infinite coordinates,
    // passes the test: it never keeps the loop going.)
    for (;;) {
        const FlatPolygon points{polygon.data(), dim};
        const std::int32_t next_count = Refined_Count(count, loop);
        if (Polygon_Within(points, count, loop, dim, tol) || next_count > MAX_CONTROLS ||
            next_count <= count)
            break;
        next.resize(static_cast<std::size_t>(next_count) * dim);
        Subdivide(points, count, dim, next_count, FlatPolygon{next.data(), dim});
        polygon.swap(next);
        count = next_count;
    }

    const FlatPolygon points{polygon.data(), dim};
    Store_Points(target, count, [&points, count, this](const PointArrays& out) {
        for (std::int32_t i = 0; i < count; ++i)
            std::copy(points(i), points(i) + dim, out(i));
    });
}
