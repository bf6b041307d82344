// Impedances: the texts people write for them, the formulas in complex arithmetic against an exact
// reference with the roundings the header states, and the reduction to the real formulas (which
// are checked against the same reference).

#include "core/complex_network.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"
#include "core/errors.h"
#include "core/network_calc.h"
#include "exact_arithmetic.h"

namespace {

using korvalin::ArithmeticError;
using korvalin::ComplexBridgeTotal;
using korvalin::ComplexDelta;
using korvalin::ComplexDeltaToStar;
using korvalin::ComplexStar;
using korvalin::ComplexStarToDelta;
using korvalin::Impedance;
using korvalin::Notation;
using korvalin::NumberError;
using korvalin::ParseImpedance;
using korvalin::testing::Dyadic;

// Equal as bit patterns: the sign of a zero counts.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct TextCase {
    const char* name;
    const char* text;
    char separator;
    Notation notation;
    double re;
    double im;
};

class ImpedanceTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ImpedanceTextTest, ReadsTheParts)
{
    const TextCase& c = GetParam();
    const Impedance value = ParseImpedance(c.text, c.separator, c.notation);
    EXPECT_TRUE(SameBits(value.re, c.re)) << value.re;
    EXPECT_TRUE(SameBits(value.im, c.im)) << value.im;
}

constexpr Notation kPlain = Notation::Plain;
constexpr Notation kEngineering = Notation::Engineering;

INSTANTIATE_TEST_SUITE_P(
    Forms, ImpedanceTextTest,
    testing::Values(TextCase{"SumNumberJ", "3+4j", '.', kPlain, 3, 4},
                    TextCase{"SumJNumber", "3+j4", '.', kPlain, 3, 4},
                    TextCase{"Difference", "3-4j", '.', kPlain, 3, -4},
                    TextCase{"DifferenceJFirst", "3-j4", '.', kPlain, 3, -4},
                    TextCase{"ImaginaryOnly", "4j", '.', kPlain, 0, 4},
                    TextCase{"NegativeImaginaryJFirst", "-j4", '.', kPlain, 0, -4},
                    TextCase{"PlusImaginary", "+4j", '.', kPlain, 0, 4},
                    TextCase{"LoneJ", "j", '.', kPlain, 0, 1}, TextCase{"MinusJ", "-j", '.', kPlain, 0, -1},
                    TextCase{"RealPlusJ", "3+j", '.', kPlain, 3, 1},
                    TextCase{"PlainReal", "3", '.', kPlain, 3, 0},
                    TextCase{"NegativeRealNegativeImaginary", "-3-4j", '.', kPlain, -3, -4},
                    TextCase{"SpacesAround", "  3+4j ", '.', kPlain, 3, 4},
                    TextCase{"SpacesAtTheSign", "3 - j4", '.', kPlain, 3, -4},
                    TextCase{"Exponents", "1e-3+2e-3j", '.', kPlain, 1e-3, 2e-3},
                    TextCase{"ExponentSignIsNoSplit", "1e+3j", '.', kPlain, 0, 1000},
                    TextCase{"CommaSeparator", "2,5-0,5j", ',', kPlain, 2.5, -0.5},
                    TextCase{"CommaSeparatorJFirst", "2,5+j,5", ',', kPlain, 2.5, 0.5},
                    TextCase{"CommaLoneSeparator", ",-j,", ',', kPlain, 0, -0.0},
                    TextCase{"EngineeringParts", "4k7+j2k2", '.', kEngineering, 4700, 2200},
                    TextCase{"EngineeringPrefixJLast", "4.7k-2.2kj", '.', kEngineering, 4700, -2200},
                    TextCase{"EngineeringComma", "4,7k+j1M", ',', kEngineering, 4700, 1e6},
                    TextCase{"PolarRightAngle", "5\u222090", '.', kPlain, 0, 5},
                    TextCase{"PolarAtSign", "5@90", '.', kPlain, 0, 5},
                    TextCase{"PolarHalfTurn", "5@180", '.', kPlain, -5, 0},
                    TextCase{"PolarNegativeAngle", "2@-90", '.', kPlain, 0, -2},
                    TextCase{"PolarZeroAngle", "7@0", '.', kPlain, 7, 0},
                    TextCase{"PolarFullTurns", "7@720", '.', kPlain, 7, 0},
                    TextCase{"PolarComma", "2,5@270", ',', kPlain, 0, -2.5},
                    TextCase{"PolarEngineeringMagnitude", "1k@90", '.', kEngineering, 0, 1000}),
    CaseName());

TEST(ImpedanceTextTest, PolarAnglesGiveTheirCosineAndSine)
{
    for (const double degrees : {53.13, 30.0, 45.0, 60.0, 135.0, -170.5, 300.0, 1000.25}) {
        const Impedance value = ParseImpedance("2@" + std::to_string(degrees), '.', kPlain);
        const double radians = degrees * std::acos(-1.0) / 180;
        EXPECT_NEAR(value.re, 2 * std::cos(radians), 1e-14) << degrees;
        EXPECT_NEAR(value.im, 2 * std::sin(radians), 1e-14) << degrees;
    }
}

TEST(ImpedanceTextTest, RefusesOtherTextsQuotingTheWholeText)
{
    const std::vector<std::pair<std::string, char>> invalid = {
        {"3+4", '.'},  {"3+-4j", '.'},  {"3++4j", '.'}, {"4j4", '.'},      {"jj", '.'},
        {"j j", '.'},  {"3j+4", '.'},   {"4 j", '.'},   {"", '.'},         {"+", '.'},
        {"3+4i", '.'}, {"\t3+4j", '.'}, {"2.5+j", ','}, {"2,5+j", '.'},    {"5@", '.'},
        {"@90", '.'},  {"5@90@1", '.'}, {"5@1k", '.'},  {"4k7+j2k2", '.'}, {"3+4jk", '.'},
    };
    for (const auto& [text, separator] : invalid) {
        try {
            ParseImpedance(text, separator, kPlain);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const NumberError& error) {
            EXPECT_EQ(error.message(), "'" + text + "' ist kein gültiger Gleitkommawert") << text;
        }
    }
}

TEST(ImpedanceTextTest, APartBeyondTheDoubleRangeOverflows)
{
    for (const char* text : {"1e400j", "1e400+1j", "1-j1e400", "1e400@0"}) {
        try {
            ParseImpedance(text, '.', kPlain);
            ADD_FAILURE() << text;
        } catch (const ArithmeticError& error) {
            EXPECT_EQ(error.message(), "Gleitkommaüberlauf") << text;
        }
    }
}

// The formulas as the header states them, on the exact reference: every operation rounded to a
// 64-bit significand, the delta sum's parts and the finished parts to doubles.
struct ExactComplex {
    Dyadic re;
    Dyadic im;
};

ExactComplex Exact(const Impedance& value)
{
    return {Dyadic::FromDouble(value.re), Dyadic::FromDouble(value.im)};
}

Impedance ToImpedance(const ExactComplex& value)
{
    return {value.re.ToDouble(), value.im.ToDouble()};
}

using korvalin::testing::Add;
using korvalin::testing::CompareMagnitudes;
using korvalin::testing::Divide;
using korvalin::testing::Multiply;
using korvalin::testing::Negated;
using korvalin::testing::Subtract;

ExactComplex Sum(const ExactComplex& a, const ExactComplex& b)
{
    return {Add(a.re, b.re), Add(a.im, b.im)};
}

ExactComplex Product(const ExactComplex& a, const ExactComplex& b)
{
    if (a.im.IsZero()) {
        return {Multiply(a.re, b.re), Multiply(a.re, b.im)};
    }
    if (b.im.IsZero()) {
        return {Multiply(a.re, b.re), Multiply(a.im, b.re)};
    }
    return {Subtract(Multiply(a.re, b.re), Multiply(a.im, b.im)),
            Add(Multiply(a.re, b.im), Multiply(a.im, b.re))};
}

ExactComplex Quotient(const ExactComplex& n, const ExactComplex& d)
{
    if (d.im.IsZero()) {
        return {Divide(n.re, d.re), Divide(n.im, d.re)};
    }
    if (d.re.IsZero()) {
        return {Divide(n.im, d.im), Negated(Divide(n.re, d.im))};
    }
    if (CompareMagnitudes(d.re, d.im) >= 0) {
        const Dyadic r = Divide(d.im, d.re);
        const Dyadic t = Add(d.re, Multiply(d.im, r));
        return {Divide(Add(n.re, Multiply(n.im, r)), t), Divide(Subtract(n.im, Multiply(n.re, r)), t)};
    }
    const Dyadic r = Divide(d.re, d.im);
    const Dyadic t = Add(Multiply(d.re, r), d.im);
    return {Divide(Add(Multiply(n.re, r), n.im), t), Divide(Subtract(Multiply(n.im, r), n.re), t)};
}

ExactComplex ToDoubles(const ExactComplex& value)
{
    return Exact(ToImpedance(value));
}

ComplexStar ReferenceDeltaToStar(const ComplexDelta& delta)
{
    const ExactComplex rd1 = Exact(delta.rd1), rd2 = Exact(delta.rd2), rd3 = Exact(delta.rd3);
    const ExactComplex sum = ToDoubles(Sum(Sum(rd1, rd2), rd3));
    return {ToImpedance(Quotient(Product(rd1, rd2), sum)), ToImpedance(Quotient(Product(rd2, rd3), sum)),
            ToImpedance(Quotient(Product(rd1, rd3), sum))};
}

ComplexDelta ReferenceStarToDelta(const ComplexStar& star)
{
    const ExactComplex rs1 = Exact(star.rs1), rs2 = Exact(star.rs2), rs3 = Exact(star.rs3);
    return {ToImpedance(Sum(Sum(Quotient(Product(rs1, rs3), rs2), rs1), rs3)),
            ToImpedance(Sum(Sum(Quotient(Product(rs1, rs2), rs3), rs1), rs2)),
            ToImpedance(Sum(Sum(Quotient(Product(rs2, rs3), rs1), rs2), rs3))};
}

Impedance ReferenceBridgeTotal(const ComplexStar& star, const Impedance& r4, const Impedance& r5)
{
    const ExactComplex left = Sum(Exact(star.rs3), Exact(r4));
    const ExactComplex right = Sum(Exact(star.rs2), Exact(r5));
    return ToImpedance(Sum(Quotient(Product(left, right), Sum(left, right)), Exact(star.rs1)));
}

// Random parts with full 53-bit significands over a few decades, both signs, a zero part now and
// then so that every branch of the product and the quotient is taken.
class RandomImpedances {
public:
    explicit RandomImpedances(std::uint64_t seed) : engine_(seed) {}
    Impedance Next() { return {Part(), Part()}; }

    // -(a + b), each part off by a relative 2^-40 ... 2^-8: the third value of a delta whose sum
    // nearly cancels. Its star values are large, and converting them back cancels again, so that
    // a different rounding on the way shows in the doubles instead of only now and then.
    Impedance NearlyCancelling(const Impedance& a, const Impedance& b)
    {
        return {NearlyCancelling(a.re, b.re), NearlyCancelling(a.im, b.im)};
    }

private:
    double NearlyCancelling(double a, double b)
    {
        std::uniform_real_distribution<double> offset(-1, 1);
        std::uniform_int_distribution<int> bits(8, 40);
        const double factor = 1 + std::ldexp(offset(engine_), -bits(engine_));
        return -(a + b) * factor;
    }

    double Part()
    {
        std::uniform_int_distribution<int> kind(0, 9);
        if (kind(engine_) == 0) {
            return 0;
        }
        std::uniform_real_distribution<double> mantissa(1, 10);
        std::uniform_int_distribution<int> decade(-3, 6);
        const double value = mantissa(engine_) * std::pow(10.0, decade(engine_));
        return kind(engine_) < 5 ? -value : value;
    }
    std::mt19937_64 engine_;
};

// One kind's formulas, with impedances in and out, for the comparison with the reference.
struct FormulasUnderTest {
    std::function<ComplexStar(const ComplexDelta&)> deltaToStar;
    std::function<ComplexDelta(const ComplexStar&)> starToDelta;
    std::function<Impedance(const ComplexStar&, const Impedance&, const Impedance&)> bridgeTotal;
    // Resistances: only the real parts are results (the reference's imaginary parts are zeros of
    // either sign).
    bool realPartsOnly = false;
};

// 2000 random networks of values from `next`, every other delta with a sum that nearly cancels:
// the star of the delta, the total with two more values and the delta back from that star, each
// against the reference. Returns how many networks met no zero divisor.
int CompareWithTheReference(RandomImpedances& random, const std::function<Impedance()>& next,
                            const FormulasUnderTest& formulas)
{
    const auto expectSame = [&](const Impedance& actual, const Impedance& expected, const std::string& what) {
        EXPECT_TRUE(SameBits(actual.re, expected.re))
            << what << ": re " << actual.re << " != " << expected.re;
        if (!formulas.realPartsOnly) {
            EXPECT_TRUE(SameBits(actual.im, expected.im))
                << what << ": im " << actual.im << " != " << expected.im;
        }
    };
    int compared = 0;
    for (int i = 0; i < 2000; ++i) {
        ComplexDelta delta{next(), next(), next()};
        if (i % 2 == 1) {
            delta.rd3 = random.NearlyCancelling(delta.rd1, delta.rd2);
        }
        const Impedance r4 = next();
        const Impedance r5 = next();
        const std::string what = "case " + std::to_string(i);
        // Each formula runs before its reference, which cannot divide by a zero the formula reports.
        try {
            const ComplexStar star = formulas.deltaToStar(delta);
            const ComplexStar expected = ReferenceDeltaToStar(delta);
            expectSame(star.rs1, expected.rs1, what + " Rs1");
            expectSame(star.rs2, expected.rs2, what + " Rs2");
            expectSame(star.rs3, expected.rs3, what + " Rs3");
            const Impedance total = formulas.bridgeTotal(star, r4, r5);
            expectSame(total, ReferenceBridgeTotal(star, r4, r5), what + " Rges");
            const ComplexDelta back = formulas.starToDelta(star);
            const ComplexDelta expectedBack = ReferenceStarToDelta(star);
            expectSame(back.rd1, expectedBack.rd1, what + " Rd1");
            expectSame(back.rd2, expectedBack.rd2, what + " Rd2");
            expectSame(back.rd3, expectedBack.rd3, what + " Rd3");
            ++compared;
        } catch (const ArithmeticError&) {
            // A zero divisor: random values make it rare; the tests of the messages cover it.
        }
    }
    return compared;
}

TEST(ComplexFormulaTest, MatchTheExactReferenceOnRandomImpedances)
{
    RandomImpedances random(20261217);
    const FormulasUnderTest complex{.deltaToStar = ComplexDeltaToStar,
                                    .starToDelta = ComplexStarToDelta,
                                    .bridgeTotal = ComplexBridgeTotal};
    const auto next = [&] { return random.Next(); };
    EXPECT_GT(CompareWithTheReference(random, next, complex), 1900);
}

// The real formulas against the same reference: with every imaginary part zero it takes exactly
// the real operations (a product or quotient of real parts, a sum of real parts), so its real
// parts are what the real formulas must give. The comparison of the two kinds with each other
// (below) cannot see a slip that both share; this one can.
TEST(RealFormulaTest, MatchTheExactReferenceOnRandomResistances)
{
    RandomImpedances random(20261218);
    // No zeros: a zero star value is a zero divisor, which would skip the network.
    const auto resistance = [&] {
        double value = 0;
        while (value == 0) {
            value = random.Next().re;
        }
        return Impedance{value, 0};
    };
    const FormulasUnderTest real{
        .deltaToStar =
            [](const ComplexDelta& delta) {
                const korvalin::StarValues star =
                    korvalin::DeltaToStar({delta.rd1.re, delta.rd2.re, delta.rd3.re});
                return ComplexStar{{star.rs1, 0}, {star.rs2, 0}, {star.rs3, 0}};
            },
        .starToDelta =
            [](const ComplexStar& star) {
                const korvalin::DeltaValues delta =
                    korvalin::StarToDelta({star.rs1.re, star.rs2.re, star.rs3.re});
                return ComplexDelta{{delta.rd1, 0}, {delta.rd2, 0}, {delta.rd3, 0}};
            },
        .bridgeTotal =
            [](const ComplexStar& star, const Impedance& r4, const Impedance& r5) {
                return Impedance{korvalin::BridgeTotal({star.rs1.re, star.rs2.re, star.rs3.re}, r4.re, r5.re),
                                 0};
            },
        .realPartsOnly = true,
    };
    EXPECT_GT(CompareWithTheReference(random, resistance, real), 1900);
}

TEST(ComplexFormulaTest, DoneWhenExample)
{
    const ComplexStar star = ComplexDeltaToStar({{3, 4}, {3, 4}, {3, 4}});
    for (const Impedance& value : {star.rs1, star.rs2, star.rs3}) {
        EXPECT_EQ(korvalin::FormatImpedance(value), "1.0000000000+1.3333333333j");
    }
}

// What the real formulas give, or their message.
template <typename Function> std::string Outcome(Function function)
{
    try {
        return function();
    } catch (const ArithmeticError& error) {
        return error.message();
    }
}

std::string Bits(double value)
{
    return std::to_string(std::bit_cast<std::uint64_t>(value));
}

TEST(ComplexFormulaTest, ZeroImaginaryPartsGiveTheRealResultsBitForBit)
{
    std::mt19937_64 engine(1217);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    std::uniform_int_distribution<int> kind(0, 15);
    // Any double: random bit patterns (finite), and now and then zeros of both signs, so that the
    // signs of zero results are compared as well.
    const auto value = [&] {
        switch (kind(engine)) {
        case 0:
            return 0.0;
        case 1:
            return -0.0;
        default:
            break;
        }
        double x = 0;
        do {
            x = std::bit_cast<double>(anyBits(engine));
        } while (!std::isfinite(x));
        return kind(engine) < 8 ? x : std::ldexp(std::fmod(x, 1.0) + 1, kind(engine) - 4);
    };
    for (int i = 0; i < 20000; ++i) {
        const double a = value(), b = value(), c = value(), r4 = value(), r5 = value();
        const std::string real = Outcome([&] {
            const korvalin::StarValues star = korvalin::DeltaToStar({a, b, c});
            const korvalin::DeltaValues back = korvalin::StarToDelta({a, b, c});
            return Bits(star.rs1) + " " + Bits(star.rs2) + " " + Bits(star.rs3) + " " + Bits(back.rd1) + " " +
                   Bits(back.rd2) + " " + Bits(back.rd3) + " " +
                   Bits(korvalin::BridgeTotal({a, b, c}, r4, r5));
        });
        const std::string complex = Outcome([&] {
            const ComplexStar star = ComplexDeltaToStar({{a, 0}, {b, 0}, {c, 0}});
            const ComplexDelta back = ComplexStarToDelta({{a, 0}, {b, 0}, {c, 0}});
            const Impedance total = ComplexBridgeTotal({{a, 0}, {b, 0}, {c, 0}}, {r4, 0}, {r5, 0});
            for (const Impedance& z : {star.rs1, star.rs2, star.rs3, back.rd1, back.rd2, back.rd3, total}) {
                EXPECT_EQ(z.im, 0);
            }
            return Bits(star.rs1.re) + " " + Bits(star.rs2.re) + " " + Bits(star.rs3.re) + " " +
                   Bits(back.rd1.re) + " " + Bits(back.rd2.re) + " " + Bits(back.rd3.re) + " " +
                   Bits(total.re);
        });
        ASSERT_EQ(complex, real) << a << " " << b << " " << c << " " << r4 << " " << r5;
    }
}

struct FailureCase {
    const char* name;
    std::function<void()> run;
    const char* message;
};

TEST(ComplexFormulaTest, ResonanceAndZeroDivisorsGetTheRealMessages)
{
    const std::vector<FailureCase> cases = {
        {"DeltaSumZeroAtResonance",
         [] {
             ComplexDeltaToStar({{2, 2}, {2, -2}, {-4, 0}});
         },
         "Gleitkommadivision durch Null"},
        {"DeltaAllZero",
         [] {
             ComplexDeltaToStar({{0, 0}, {0, 0}, {0, 0}});
         },
         "Ungültige Gleitkommaoperation"},
        {"StarZeroDivisor",
         [] {
             ComplexStarToDelta({{1, 1}, {0, 0}, {1, -1}});
         },
         "Gleitkommadivision durch Null"},
        {"StarZeroOverZero",
         [] {
             ComplexStarToDelta({{0, 0}, {0, 0}, {1, -1}});
         },
         "Ungültige Gleitkommaoperation"},
        // Rs3 + R4 = 1+1j and Rs2 + R5 = -1-1j: the two branches resonate.
        {"BridgeBranchesAtResonance",
         [] {
             ComplexBridgeTotal({{1, 0}, {0, -1}, {0, 1}}, {1, 0}, {-1, 0});
         },
         "Gleitkommadivision durch Null"},
        {"ResultBeyondTheRange",
         [] {
             ComplexDeltaToStar({{1e308, 1e308}, {1e308, -1e308}, {1, 0}});
         },
         "Gleitkommaüberlauf"},
    };
    for (const FailureCase& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ArithmeticError& error) {
            EXPECT_EQ(error.message(), c.message) << c.name;
        }
    }
}

TEST(PolarFormTest, MagnitudeAndAngle)
{
    struct Row {
        Impedance value;
        double magnitude;
        double degrees;
    };
    for (const Row& row : std::vector<Row>{{{3, 4}, 5, 53.13010235415598},
                                           {{1, 0}, 1, 0},
                                           {{0, 1}, 1, 90},
                                           {{-1, 0}, 1, 180},
                                           {{0, -2}, 2, -90},
                                           {{1, 1}, std::sqrt(2.0), 45},
                                           {{-1, -1}, std::sqrt(2.0), -135},
                                           {{0, 0}, 0, 0},
                                           {{-3, 4}, 5, 126.86989764584402}}) {
        EXPECT_DOUBLE_EQ(korvalin::ImpedanceMagnitude(row.value), row.magnitude)
            << row.value.re << " " << row.value.im;
        EXPECT_NEAR(korvalin::ImpedanceAngleDegrees(row.value), row.degrees, 1e-13)
            << row.value.re << " " << row.value.im;
    }
    // Right angles and the magnitude of a 3-4-5 triangle come out exact.
    EXPECT_EQ(korvalin::ImpedanceMagnitude({3, 4}), 5);
    EXPECT_EQ(korvalin::ImpedanceAngleDegrees({0, 5}), 90);
    EXPECT_EQ(korvalin::ImpedanceAngleDegrees({-5, 0}), 180);
    // No overflow on the way for parts near the double range.
    EXPECT_DOUBLE_EQ(korvalin::ImpedanceMagnitude({3e300, 4e300}), 5e300);
    EXPECT_THROW(korvalin::ImpedanceMagnitude({1.5e308, 1.5e308}), ArithmeticError);
}

TEST(PolarFormTest, AnglesAgreeWithTheMathLibraryOnRandomValues)
{
    RandomImpedances random(5);
    for (int i = 0; i < 5000; ++i) {
        const Impedance z = random.Next();
        const double expected = (z.re == 0 && z.im == 0) ? 0 : std::atan2(z.im, z.re) * 180 / std::acos(-1.0);
        // atan2 gives -180 for a negative real value with -0 imaginary part; the tool gives 180.
        const double wanted = (z.im == 0 && z.re < 0) ? 180 : expected;
        EXPECT_NEAR(korvalin::ImpedanceAngleDegrees(z), wanted, 1e-12) << z.re << " " << z.im;
        EXPECT_NEAR(korvalin::ImpedanceMagnitude(z), std::hypot(z.re, z.im), 4e-16 * std::hypot(z.re, z.im));
    }
}

TEST(FormatImpedanceTest, TenDecimalsInEachPart)
{
    EXPECT_EQ(korvalin::FormatImpedance({3, -4}), "3.0000000000-4.0000000000j");
    EXPECT_EQ(korvalin::FormatImpedance({-0.5, 1e10 / 3}), "-0.5000000000+3333333333.3333334920j");
    EXPECT_EQ(korvalin::FormatImpedance({3, -0.0}), "3.0000000000-0.0000000000j");
    EXPECT_EQ(korvalin::FormatImpedance({0, 2.0 / 3}), "0.0000000000+0.6666666667j");
}

}  // namespace
