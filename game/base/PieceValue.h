// The value of a ball: a power of two within a scale (2..2048) plus the scale number (1 plain, 2 "K", 3 "M", ...).
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Tierfall {

class PieceValue {
public:
    static constexpr std::int32_t TIER_FIRST_SCALE_START = 1;
    static constexpr std::int32_t TIER_FIRST_SCALE_END = 11;
    static constexpr std::int32_t TIER_SCALE_START = 2;
    static constexpr std::int32_t TIER_SCALE_END = 11;

    static constexpr std::array<std::string_view, 11> MILLION_SYSTEM_SCALES = {
        "K", "M", "B", "T", "Q", "Qt", "S", "Sp", "O", "N", "D"};
    static constexpr std::array<std::string_view, 26> ALPHABET = {
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

    /// The lowest playable value: 2 in scale 1.
    PieceValue();
    /// Stores both numbers as given; (-1, -1) is the empty value of a booster ball.
    PieceValue(std::int32_t pieceValueInScale, std::int32_t pieceScale);

    std::int32_t PieceValueInScale() const { return _pieceValueInScale; }
    std::int32_t PieceScale() const { return _pieceScale; }
    /// Printed form: the digits of the value in scale and the scale's suffix ("2048", "4K", "4AA").
    std::string PieceValueString() const { return GetPieceValueString(); }

    /// Tier counted across scales: 1 is 2, 11 is 2048, 12 is 4K; -1 for the empty value.
    int GetTierGlobal() const;

    /// What two balls of this value merge into.
    static PieceValue GetNext(const PieceValue& pieceValue);
    static PieceValue CreatePieceValueFromGlobalTier(int globalTier);

    /// Ordered by scale first, then by value in scale; the empty value is below every real value.
    std::strong_ordering operator<=>(const PieceValue& other) const;
    bool operator==(const PieceValue& other) const = default;

    /// Adds tiers, not units: 2 + 3 is 16, 2048 + 1 is 4K.
    friend PieceValue operator+(const PieceValue& a, int sum);

    /// Persisted field names, used by the JSON layer (the saved board keeps values under these keys).
    template <class V>
    void Fields(V& v) {
        v("_pieceValueInScale", _pieceValueInScale);
        v("_pieceScale", _pieceScale);
    }
    template <class V>
    void Fields(V& v) const {
        v("_pieceValueInScale", _pieceValueInScale);
        v("_pieceScale", _pieceScale);
    }

private:
    int GetTierInScale() const;
    std::string GetPieceValueString() const;
    std::string GetScaleString() const;
    std::string GetMillionSystemScaleString(int scale) const;
    std::string GetAlphabetSystemScaleString(int scale) const;

    static int FromTierToValue(int tier);
    static int FromValueToTier(int value);

    std::int32_t _pieceValueInScale = 1;
    std::int32_t _pieceScale = 1;
};

/// Prints the value's printed form (so test failures read "4K", not raw bytes).
std::ostream& operator<<(std::ostream& out, const PieceValue& value);

}  // namespace Tierfall
