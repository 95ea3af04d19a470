#pragma once
#include <QtGlobal>
#include <limits>

// Payroll amounts: precision and rounding.
//
// Amounts are binary doubles in the database. The payroll arithmetic runs in the x87 80-bit
// extended type (long double, 64-bit mantissa), scalings by 10000 and 100 included, so a
// product such as base × rate keeps every digit of its doubles before it is rounded. The
// build never relaxes floating point (-fno-fast-math) and we round with llrintl in the
// default rounding mode (to nearest, halves to even).
//
// R4: the 4-decimal currency step. x × 10000 rounded to an integer, halves to even, kept as
//     an exact count of ten-thousandths (Money4); sums and differences of counts are exact.
//     When a count takes part in further arithmetic it becomes count / 10000 in extended
//     precision, which is how a 4-decimal currency value has always entered a float formula.
// R2: cents. x × 100 in extended precision, rounded to an integer with halves to even, × 0.01.
//     A half is only a half if it is exact in binary: 0.1250 → 0.12 and 0.3750 → 0.38, but
//     the 4-decimal amount 1234.5750 is 1234.57499999999999999… as an extended value and
//     goes to 1234.57, while the double 1234.575 is 1234.57500000000004547… and goes to
//     1234.58. Every stored result is R2 of a Money4 (R2(R4(x))), so a computed 0.125049 is
//     stored as 0.12: the value passes through 0.1250 first.
// The cents come back as the double nearest to the decimal cents value (cents × 0.01 in
// extended precision rounds to that double for every amount a payroll can hold).

namespace PayrollCalc {

static_assert(std::numeric_limits<long double>::digits == 64,
              "payroll arithmetic needs the x87 80-bit extended type");

// An amount on the 4-decimal currency step: an exact count of ten-thousandths.
struct Money4 {
    qint64 count = 0;

    long double value() const { return static_cast<long double>(count) / 10000.0L; }

    friend Money4 operator+(Money4 a, Money4 b) { return {a.count + b.count}; }
    friend Money4 operator-(Money4 a, Money4 b) { return {a.count - b.count}; }
    friend bool operator==(Money4 a, Money4 b) = default;
};

// The largest amount the step takes: its count of ten-thousandths must fit, with room for
// the sums of a line. Amounts read from the user stop far below (amount_reader.h).
constexpr long double maximumMoney4 = 1.0e14L;

// R4: to the 4-decimal step, halves to even. Throws UserError for a value beyond
// maximumMoney4 (or not a number) instead of overflowing the count.
Money4 R4(long double x);

// R2: to cents, halves to even, on the extended value as it stands.
double R2(long double x);

// R2 of a 4-decimal amount, the form of every stored result.
inline double R2(Money4 amount) { return R2(amount.value()); }

}
