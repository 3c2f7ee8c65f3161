#pragma once
// Four floats side by side (the GCC/Clang vector extension), so that one test looks at four
// boxes or spheres at once. Internal to the physics sources.
#include <LinearMath/btVector3.h>

#include <algorithm>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

constexpr int LANES = 4;
using Lanes = float __attribute__((vector_size(LANES * sizeof(float))));
using LaneMask = int __attribute__((vector_size(LANES * sizeof(int))));

// One bit for each lane that is set.
inline unsigned lanes_set(LaneMask m) {
#if defined(__SSE__)
  return unsigned(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
  unsigned bits = 0;
  for (int k = 0; k < LANES; ++k) bits |= unsigned(m[k] != 0) << k;
  return bits;
#endif
}

// std::clamp(v, 0, 1), a NaN and -0 kept as they are, without a branch to mispredict.
inline float clamp_unit(float v) {
#if defined(__SSE__)
  // maxss and minss give their second operand when either is a NaN or both are zeros.
  const __m128 low = _mm_max_ss(_mm_setzero_ps(), _mm_set_ss(v));
  return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(1.0f), low));
#else
  return std::clamp(v, 0.0f, 1.0f);
#endif
}

inline Lanes lanes_of(const btVector3& v) {
  return Lanes{float(v.x()), float(v.y()), float(v.z()), 0.0f};
}

// Cell coordinates of a grid stay within this.
constexpr int COORD_LIMIT = (1 << 20) - 1;
constexpr float COORD_RANGE = float(COORD_LIMIT);

// The cell coordinates of x, y and z (the fourth lane is left over), already divided by the
// cell size, three at once; false when one is out of range or not a number. Cheaper than
// std::floor where it is a call into the library.
inline bool cell_coordinates(Lanes v, LaneMask& out) {
  const Lanes limit = Lanes{} + COORD_RANGE;
  if ((lanes_set((v > -limit) & (v < limit)) & 7u) != 7u) return false;
  const LaneMask truncated = __builtin_convertvector(v, LaneMask);
  out = truncated + (__builtin_convertvector(truncated, Lanes) > v);  // a true lane is -1
  return true;
}

// The box [lo, hi] in every lane, to be met against four at once.
struct LaneBox {
  LaneBox(const btVector3& lo, const btVector3& hi)
      : lx(Lanes{} + float(lo.x())),
        ly(Lanes{} + float(lo.y())),
        lz(Lanes{} + float(lo.z())),
        hx(Lanes{} + float(hi.x())),
        hy(Lanes{} + float(hi.y())),
        hz(Lanes{} + float(hi.z())) {}
  Lanes lx, ly, lz, hx, hy, hz;
};

}  // namespace engine
