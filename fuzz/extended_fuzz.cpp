// Fuzz target for the extended type: the bytes make two x87 bit patterns, a double, an integer, a
// power of ten and a digit, and every operation the core uses must give the same bits in the
// portable type as in the x87. Aborts on the first difference, naming the operation.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/core/extended_operands.h"

namespace {

using korvalin::extended::ExtendedBits;

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size)
    {
        std::memcpy(bytes_.data(), data, std::min(size, bytes_.size()));
    }

    template <typename Value> Value Read()
    {
        Value value{};
        std::memcpy(&value, bytes_.data() + pos_, sizeof value);
        pos_ += sizeof value;
        return value;
    }

    ExtendedBits ReadExtended()
    {
        ExtendedBits bits;
        bits.significand = Read<std::uint64_t>();
        const auto signAndExponent = Read<std::uint16_t>();
        bits.negative = (signAndExponent & 0x8000U) != 0;
        bits.biasedExponent = static_cast<std::uint16_t>(signAndExponent & 0x7FFFU);
        return korvalin::testing::Canonical(bits);
    }

private:
    // Two extended values, a double, an integer, a power of ten and a digit.
    std::array<std::uint8_t, 10 + 10 + 8 + 8 + 2 + 1> bytes_{};
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteReader reader(data, size);
    korvalin::testing::OperandPair operands;
    operands.a = reader.ReadExtended();
    operands.b = reader.ReadExtended();
    operands.x = reader.Read<double>();
    operands.integer = reader.Read<std::uint64_t>();
    operands.scale = reader.Read<std::int16_t>();
    operands.digit = reader.Read<std::uint8_t>() % 10U;
    korvalin::testing::DifferentialStats stats;
    korvalin::testing::CompareAllOperations(operands, stats);
    if (!stats.mismatches.empty()) {
        std::fprintf(stderr, "portable and x87 differ: %s\n", stats.mismatches.front().c_str());
        std::abort();
    }
    return 0;
}
