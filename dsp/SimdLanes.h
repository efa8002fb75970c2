#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Four float lanes and two double lanes, so that both channels of the signal path run in one
// instruction stream. SSE2 wherever the compiler offers it (every x86-64 target, MinGW-w64
// included); elsewhere plain arrays that give the same result in every lane, operation for
// operation. This header is the only place in the signal path that touches intrinsics.

// VERLANO_SIMD_SCALAR forces the plain form, to check it on a machine that has SSE2.
#if ! defined (VERLANO_SIMD_SCALAR) && (defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2))
 #define VERLANO_SIMD_SSE2 1
 #include <emmintrin.h>
#else
 #define VERLANO_SIMD_SSE2 0
#endif

namespace simd
{
#if VERLANO_SIMD_SSE2

struct Mask4
{
    __m128 v;
};

struct Int4
{
    __m128i v;

    friend Int4 operator+ (Int4 a, Int4 b) noexcept { return { _mm_add_epi32 (a.v, b.v) }; }
    static constexpr Int4 constant (int32_t x) noexcept
    {
        const auto half = static_cast<long long> ((static_cast<uint64_t> (static_cast<uint32_t> (x)) << 32) | static_cast<uint32_t> (x));
        return { __m128i { half, half } };
    }
    template <int bits>
    Int4 shiftedLeft() const noexcept { return { _mm_slli_epi32 (v, bits) }; }
};

struct Float4
{
    __m128 v;

    static Float4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
    static constexpr Float4 constant (float x) noexcept { return { __m128 { x, x, x, x } }; }
    static Float4 load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    // (a, b, a, b): one value per channel, repeated in the upper pair so that no lane idles on
    // values the others never see.
    static Float4 pair (float a, float b) noexcept { return { _mm_setr_ps (a, b, a, b) }; }
    static Float4 quad (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }

    template <int lane>
    float get() const noexcept
    {
        static_assert (lane >= 0 && lane < 4);
        return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (lane, lane, lane, lane)));
    }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend Float4 operator/ (Float4 a, Float4 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }
    friend Mask4 operator< (Float4 a, Float4 b) noexcept { return { _mm_cmplt_ps (a.v, b.v) }; }
    friend Mask4 operator>= (Float4 a, Float4 b) noexcept { return { _mm_cmpge_ps (a.v, b.v) }; }
};

struct Double2
{
    __m128d v;

    static Double2 broadcast (double x) noexcept { return { _mm_set1_pd (x) }; }
    static Double2 pair (double a, double b) noexcept { return { _mm_setr_pd (a, b) }; }

    template <int lane>
    double get() const noexcept
    {
        static_assert (lane == 0 || lane == 1);
        return _mm_cvtsd_f64 (lane == 0 ? v : _mm_unpackhi_pd (v, v));
    }

    friend Double2 operator+ (Double2 a, Double2 b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend Double2 operator- (Double2 a, Double2 b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend Double2 operator* (Double2 a, Double2 b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
};

// a < b ? a : b per lane, so b comes back when either is not a number (std::min (b, a) order).
inline Float4 min (Float4 a, Float4 b) noexcept { return { _mm_min_ps (a.v, b.v) }; }

inline Float4 abs (Float4 x) noexcept { return { _mm_andnot_ps (_mm_set1_ps (-0.0f), x.v) }; }

// The magnitude of the first, the sign of the second.
inline Float4 copySign (Float4 magnitude, Float4 sign) noexcept
{
    const __m128 signBit = _mm_set1_ps (-0.0f);
    return { _mm_or_ps (_mm_andnot_ps (signBit, magnitude.v), _mm_and_ps (signBit, sign.v)) };
}


inline Float4 select (Mask4 m, Float4 ifTrue, Float4 ifFalse) noexcept
{
    return { _mm_or_ps (_mm_and_ps (m.v, ifTrue.v), _mm_andnot_ps (m.v, ifFalse.v)) };
}

inline bool allOf (Mask4 m) noexcept { return _mm_movemask_ps (m.v) == 0xf; }
inline bool noneOf (Mask4 m) noexcept { return _mm_movemask_ps (m.v) == 0; }

// To the nearest integer, ties to even (the default rounding mode), or towards zero; the
// smallest integer when out of range or not a number.
inline Int4 roundToInt (Float4 x) noexcept { return { _mm_cvtps_epi32 (x.v) }; }
inline Int4 truncateToInt (Float4 x) noexcept { return { _mm_cvttps_epi32 (x.v) }; }
inline Float4 toFloat (Int4 x) noexcept { return { _mm_cvtepi32_ps (x.v) }; }
inline Float4 bitsToFloat (Int4 x) noexcept { return { _mm_castsi128_ps (x.v) }; }

// (a0, a1, b0, b1), (a2, a3, b2, b3), (a2, a3, b0, b1) and (a0, a1, b2, b3).
inline Float4 lowHalves (Float4 a, Float4 b) noexcept { return { _mm_movelh_ps (a.v, b.v) }; }
inline Float4 highHalves (Float4 a, Float4 b) noexcept { return { _mm_movehl_ps (b.v, a.v) }; }
inline Float4 middleHalves (Float4 a, Float4 b) noexcept { return { _mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (1, 0, 3, 2)) }; }
inline Float4 outerHalves (Float4 a, Float4 b) noexcept { return { _mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (3, 2, 1, 0)) }; }

// Lanes 0 and 1 widened; lanes 0 and 1 narrowed, repeated in lanes 2 and 3.
inline Double2 lowToDouble (Float4 x) noexcept { return { _mm_cvtps_pd (x.v) }; }
inline Float4 toFloatPair (Double2 x) noexcept
{
    const __m128 narrowed = _mm_cvtpd_ps (x.v);
    return { _mm_movelh_ps (narrowed, narrowed) };
}

#else

struct Mask4
{
    bool v[4];
};

struct Int4
{
    int32_t v[4];

    friend Int4 operator+ (Int4 a, Int4 b) noexcept
    {
        Int4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = static_cast<int32_t> (static_cast<uint32_t> (a.v[i]) + static_cast<uint32_t> (b.v[i]));
        return r;
    }

    static constexpr Int4 constant (int32_t x) noexcept { return { { x, x, x, x } }; }

    template <int bits>
    Int4 shiftedLeft() const noexcept
    {
        Int4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = static_cast<int32_t> (static_cast<uint32_t> (v[i]) << bits);
        return r;
    }
};

struct Float4
{
    float v[4];

    static Float4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
    static constexpr Float4 constant (float x) noexcept { return { { x, x, x, x } }; }
    static Float4 load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static Float4 pair (float a, float b) noexcept { return { { a, b, a, b } }; }
    static Float4 quad (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    void store (float* p) const noexcept { std::memcpy (p, v, sizeof (v)); }

    template <int lane>
    float get() const noexcept { return v[lane]; }

    template <typename Op>
    static Float4 each (Float4 a, Float4 b, Op op) noexcept
    {
        Float4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = op (a.v[i], b.v[i]);
        return r;
    }

    template <typename Op>
    static Mask4 test (Float4 a, Float4 b, Op op) noexcept
    {
        Mask4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = op (a.v[i], b.v[i]);
        return r;
    }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x + y; }); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x - y; }); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x * y; }); }
    friend Float4 operator/ (Float4 a, Float4 b) noexcept { return each (a, b, [] (float x, float y) { return x / y; }); }
    friend Mask4 operator< (Float4 a, Float4 b) noexcept { return test (a, b, [] (float x, float y) { return x < y; }); }
    friend Mask4 operator>= (Float4 a, Float4 b) noexcept { return test (a, b, [] (float x, float y) { return x >= y; }); }
};

struct Double2
{
    double v[2];

    static Double2 broadcast (double x) noexcept { return { { x, x } }; }
    static Double2 pair (double a, double b) noexcept { return { { a, b } }; }

    template <int lane>
    double get() const noexcept { return v[lane]; }

    friend Double2 operator+ (Double2 a, Double2 b) noexcept { return { { a.v[0] + b.v[0], a.v[1] + b.v[1] } }; }
    friend Double2 operator- (Double2 a, Double2 b) noexcept { return { { a.v[0] - b.v[0], a.v[1] - b.v[1] } }; }
    friend Double2 operator* (Double2 a, Double2 b) noexcept { return { { a.v[0] * b.v[0], a.v[1] * b.v[1] } }; }
};

inline Float4 min (Float4 a, Float4 b) noexcept { return Float4::each (a, b, [] (float x, float y) { return x < y ? x : y; }); }

inline Float4 abs (Float4 x) noexcept { return Float4::each (x, x, [] (float a, float) { return std::fabs (a); }); }

inline Float4 copySign (Float4 magnitude, Float4 sign) noexcept
{
    return Float4::each (magnitude, sign, [] (float m, float s) { return std::copysign (m, s); });
}


inline Float4 select (Mask4 m, Float4 ifTrue, Float4 ifFalse) noexcept
{
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = m.v[i] ? ifTrue.v[i] : ifFalse.v[i];
    return r;
}

inline bool allOf (Mask4 m) noexcept { return m.v[0] && m.v[1] && m.v[2] && m.v[3]; }
inline bool noneOf (Mask4 m) noexcept { return ! (m.v[0] || m.v[1] || m.v[2] || m.v[3]); }

// Out of range, and for a NaN, the smallest integer, as the SSE2 conversion gives.
inline Int4 roundToInt (Float4 x) noexcept
{
    Int4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = x.v[i] >= -2147483648.0f && x.v[i] < 2147483648.0f ? static_cast<int32_t> (std::nearbyint (x.v[i]))
                                                                   : INT32_MIN;
    return r;
}

// Towards zero; the smallest integer when out of range or not a number.
inline Int4 truncateToInt (Float4 x) noexcept
{
    Int4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = x.v[i] >= -2147483648.0f && x.v[i] < 2147483648.0f ? static_cast<int32_t> (x.v[i]) : INT32_MIN;
    return r;
}

inline Float4 toFloat (Int4 x) noexcept
{
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = static_cast<float> (x.v[i]);
    return r;
}

inline Float4 bitsToFloat (Int4 x) noexcept
{
    Float4 r;
    std::memcpy (r.v, x.v, sizeof (r.v));
    return r;
}

inline Float4 lowHalves (Float4 a, Float4 b) noexcept { return { { a.v[0], a.v[1], b.v[0], b.v[1] } }; }
inline Float4 highHalves (Float4 a, Float4 b) noexcept { return { { a.v[2], a.v[3], b.v[2], b.v[3] } }; }
inline Float4 middleHalves (Float4 a, Float4 b) noexcept { return { { a.v[2], a.v[3], b.v[0], b.v[1] } }; }
inline Float4 outerHalves (Float4 a, Float4 b) noexcept { return { { a.v[0], a.v[1], b.v[2], b.v[3] } }; }

inline Double2 lowToDouble (Float4 x) noexcept { return { { x.v[0], x.v[1] } }; }
inline Float4 toFloatPair (Double2 x) noexcept
{
    const auto a = static_cast<float> (x.v[0]);
    const auto b = static_cast<float> (x.v[1]);
    return { { a, b, a, b } };
}

#endif
} // namespace simd
