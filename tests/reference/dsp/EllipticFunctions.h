#pragma once

#include <complex>

namespace reference
{
// Complete elliptic integrals and Jacobi elliptic functions through four descending Landen
// transformations; arguments and results of the Jacobi functions are in units of the quarter
// period K (u = 1 stands for K).

// Writes K(k) to K and K'(k) = K(sqrt(1 - k^2)) to KPrime.
void completeEllipticK (double k, double& K, double& KPrime) noexcept;

std::complex<double> jacobiCd (std::complex<double> u, double k) noexcept;
std::complex<double> jacobiSn (std::complex<double> u, double k) noexcept;

// The u, in units of K, for which sn(u K, k) = w.
std::complex<double> inverseJacobiSn (std::complex<double> w, double k) noexcept;
} // namespace reference
