#ifndef TESTS_SUPPORT_MACHINE_H
#define TESTS_SUPPORT_MACHINE_H

// The properties of the machine a test was built for that the code, or a test's own
// arithmetic, could notice, each as a word for a test's name: a test whose outcome depends
// on one carries it in its name, so that a test log shows which case ran where. A cross-build
// checks that every row of the properties its preset names ran there and passed (the
// machineRows test, support/machineRows.cmake).

#include <cfloat>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace machine {

// The form of long double: the x87 unit's 64-bit significand, a pair of doubles (POWER,
// with no more exponent range than a double), IEEE quadruple precision, or double itself
// (32-bit ARM).
inline constexpr const char* longDoubleForm =
    std::numeric_limits<long double>::digits == 64    ? "WithX87ExtendedLongDouble"
    : std::numeric_limits<long double>::digits == 106 ? "WithDoubleDoubleLongDouble"
    : std::numeric_limits<long double>::digits == 113 ? "WithQuadrupleLongDouble"
    : std::numeric_limits<long double>::digits == 53  ? "WithLongDoubleAsDouble"
                                                      : "WithAnotherLongDouble";

// Whether the compiler has a 128-bit integer for a 64 x 64-bit product (none on 32-bit
// machines).
#if defined(__SIZEOF_INT128__)
inline constexpr const char* wideProductForm = "With128BitIntegers";
#else
inline constexpr const char* wideProductForm = "WithFour32BitProducts";
#endif

// How double arithmetic is done: in a wider format (the x87 unit), by library routines
// (a machine without a floating-point unit, such as armel and soft-float MIPS), or by
// the floating-point unit in double itself.
#if FLT_EVAL_METHOD != 0 && FLT_EVAL_METHOD != 1
inline constexpr const char* doubleArithmetic = "InAWiderFormat";
#elif defined(__SOFTFP__) || defined(__mips_soft_float) || defined(__riscv_float_abi_soft) || \
    defined(_SOFT_FLOAT)
inline constexpr const char* doubleArithmetic = "InSoftwareFloatingPoint";
#else
inline constexpr const char* doubleArithmetic = "OnTheFloatingPointUnit";
#endif

// For a test suite instantiated once, for this machine, its one row named by the property:
//   INSTANTIATE_TEST_SUITE_P(Machine, SomeTest, ::testing::Values(machine::longDoubleForm),
//                            machine::rowName);
inline std::string rowName(const ::testing::TestParamInfo<const char*>& row) { return row.param; }

}  // namespace machine

#endif
