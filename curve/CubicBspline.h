#ifndef CURVE_CUBIC_BSPLINE_H
#define CURVE_CUBIC_BSPLINE_H

#include <cstdint>

#include "curve/GenericException.h"

// A uniform cubic B-spline: control points of `dim` coordinates each, open or closed.
//
// Every point crosses the interface as a caller-owned array of `dim` floats; the class copies
// values in and out and never keeps the caller's pointer. Errors are thrown as a pointer to a
// new GenericException, which the catcher owns.
//
// Parameters: the segment of the curve for t in [i, i + 1) is shaped by control points i to
// i + 3. An open curve of n points is defined for 0 <= t < n - 3; a closed one for every
// t >= 0, with period n.
class CubicBspline {
  public:
    // The counts are unsigned 16-bit: no curve ever holds more control points than this.
    static constexpr std::uint16_t MAX_CONTROLS = 65535;

    CubicBspline(std::uint16_t dim, bool loop);
    // Deep copy of `count` caller-owned point arrays of `dim` floats; the caller keeps them.
    CubicBspline(std::uint16_t dim, std::uint16_t count, const float* const* source, bool loop);
    CubicBspline(const CubicBspline& other);
    CubicBspline& operator=(const CubicBspline& other);
    ~CubicBspline();

    std::uint16_t Num_Controls() const { return num_controls; }
    std::uint16_t Dim() const { return dim; }
    bool Loop() const { return loop; }

    // Copies control point `i` into `out`.
    void C(std::uint16_t i, float* out) const;
    // Overwrites control point `posn` with `p`. The point comes first, the position second.
    void Set_Control(const float* p, std::uint16_t posn);
    // Adds a copy of `p` as the new last control point.
    void Append_Control(const float* p);
    // Removes control point `posn`; the points after it move down one place.
    void Delete_Control(std::uint16_t posn);

    // The point of the curve at `t`, and its first derivative with respect to `t`.
    void EvaluatePoint(float t, float* out) const;
    void EvaluateDerivative(float t, float* out) const;

    // One subdivision step into `target` (which may be this curve): the same curve, described
    // by 2n control points (closed) or 2n - 3 (open). `target` receives this curve's `dim`
    // and `loop`. Throws, leaving both curves as they were, when the new count would not fit.
    void Refine(CubicBspline* target) const;
    // True when every control point that has two neighbours lies within `tol` of the line
    // through them (a negative `tol` acts as its magnitude).
    bool Within_Tolerance(float tol) const;
    // Refines once into `target`, then refines `target` in place until it is within `tol`,
    // or until one more step would exceed MAX_CONTROLS or add no points (an open triple).
    void Refine_Tolerance(CubicBspline* target, float tol) const;

    // The number of control points that one Refine step makes of this curve (0 for an open
    // curve of fewer than 2 points). May exceed MAX_CONTROLS: Refine then refuses.
    std::int32_t Refined_Count() const { return Refined_Count(num_controls, loop); }
    static std::int32_t Refined_Count(std::int32_t count, bool loop);

  private:
    void Copy_Controls(const float* const* source);
    void Delete_Controls();
    void Evaluate(float t, float* out, bool derivative) const;

    std::uint16_t dim;
    std::uint16_t num_controls;
    float** controls;
    bool loop;
};

#endif
