#pragma once

// The three formulas of the network, written once for both kinds of value the core computes them
// for: resistances (network_calc.cpp, in extended reals) and impedances (complex_network.cpp, in
// complex numbers of two extended reals). Each formula is one fixed sequence of rounded
// operations: the grouping of every sum, the order of every product's factors and where a value
// is rounded to a double are part of the digits it writes, so they are the same for both kinds.
//
// What differs from one kind to the other is the arithmetic, which a type Arithmetic supplies:
//   Arithmetic::Value                    the values read and written (double, Impedance)
//   Arithmetic::Delta, Arithmetic::Star  the triples of values (members rd1 rd2 rd3, rs1 rs2 rs3)
//   Arithmetic::Wide                     the type the formulas compute in; a + b and a * b are
//                                        its own rounded operations, found by argument lookup
//   Arithmetic::Widen(value)             a Value as a Wide, exactly
//   Arithmetic::Narrow(wide)             a Wide rounded to a Value (each part to a double);
//                                        throws ArithmeticError("Gleitkommaüberlauf") beyond the
//                                        double range
//   Arithmetic::Divide(n, d)             n / d, after testing d for zero: throws ArithmeticError,
//                                        with the message for 0/0 or for a non-zero value / 0 as
//                                        the kind tells them apart
//
// Not installed and not included by public headers.
namespace korvalin::network_formulas {

// For both kinds S = Rd1 + Rd2 + Rd3 is rounded to a Value before the divisions (for impedances,
// each part to a double): the divisor is the sum as doubles hold it, and a sum beyond the double
// range overflows here rather than in a quotient.
template <typename Arithmetic> typename Arithmetic::Star DeltaToStar(const typename Arithmetic::Delta& delta)
{
    using Wide = typename Arithmetic::Wide;
    const Wide rd1 = Arithmetic::Widen(delta.rd1);
    const Wide rd2 = Arithmetic::Widen(delta.rd2);
    const Wide rd3 = Arithmetic::Widen(delta.rd3);
    const Wide sum = Arithmetic::Widen(Arithmetic::Narrow(rd1 + rd2 + rd3));
    typename Arithmetic::Star star;
    star.rs1 = Arithmetic::Narrow(Arithmetic::Divide(rd1 * rd2, sum));
    star.rs2 = Arithmetic::Narrow(Arithmetic::Divide(rd2 * rd3, sum));
    star.rs3 = Arithmetic::Narrow(Arithmetic::Divide(rd1 * rd3, sum));
    return star;
}

template <typename Arithmetic> typename Arithmetic::Delta StarToDelta(const typename Arithmetic::Star& star)
{
    using Wide = typename Arithmetic::Wide;
    const Wide rs1 = Arithmetic::Widen(star.rs1);
    const Wide rs2 = Arithmetic::Widen(star.rs2);
    const Wide rs3 = Arithmetic::Widen(star.rs3);
    typename Arithmetic::Delta delta;
    delta.rd1 = Arithmetic::Narrow(Arithmetic::Divide(rs1 * rs3, rs2) + rs1 + rs3);
    delta.rd2 = Arithmetic::Narrow(Arithmetic::Divide(rs1 * rs2, rs3) + rs1 + rs2);
    delta.rd3 = Arithmetic::Narrow(Arithmetic::Divide(rs2 * rs3, rs1) + rs2 + rs3);
    return delta;
}

template <typename Arithmetic>
typename Arithmetic::Value BridgeTotal(const typename Arithmetic::Star& star,
                                       const typename Arithmetic::Value& r4,
                                       const typename Arithmetic::Value& r5)
{
    using Wide = typename Arithmetic::Wide;
    const Wide left = Arithmetic::Widen(star.rs3) + Arithmetic::Widen(r4);
    const Wide right = Arithmetic::Widen(star.rs2) + Arithmetic::Widen(r5);
    return Arithmetic::Narrow(Arithmetic::Divide(left * right, left + right) + Arithmetic::Widen(star.rs1));
}

}  // namespace korvalin::network_formulas
