#include "game/base/PieceValue.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <ostream>

namespace Tierfall {

namespace {

// Tiers in every scale after the first (4..2048).
constexpr std::int64_t TIERS_PER_SCALE = PieceValue::TIER_SCALE_END - PieceValue::TIER_SCALE_START + 1;

int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

PieceValue::PieceValue() : _pieceValueInScale(FromTierToValue(TIER_FIRST_SCALE_START)), _pieceScale(1) {}

PieceValue::PieceValue(std::int32_t pieceValueInScale, std::int32_t pieceScale)
    : _pieceValueInScale(pieceValueInScale), _pieceScale(pieceScale) {}

int PieceValue::GetTierGlobal() const {
    if (_pieceScale == -1) return -1;
    const int tier = GetTierInScale();
    if (_pieceScale < 2) return tier;
    // 64-bit so that a corrupt scale read from a save cannot overflow.
    return ClampToInt(tier + TIERS_PER_SCALE * _pieceScale - TIERS_PER_SCALE);
}

PieceValue PieceValue::GetNext(const PieceValue& pieceValue) {
    const int tier = pieceValue.GetTierInScale() + 1;
    if (tier > TIER_SCALE_END) {
        const int scale = pieceValue._pieceScale == std::numeric_limits<int>::max() ? pieceValue._pieceScale
                                                                                     : pieceValue._pieceScale + 1;
        return PieceValue(FromTierToValue(TIER_SCALE_START), scale);
    }
    return PieceValue(FromTierToValue(tier), pieceValue._pieceScale);
}

PieceValue PieceValue::CreatePieceValueFromGlobalTier(int globalTier) {
    const int firstLaterTier = TIER_FIRST_SCALE_END + 1;
    if (globalTier < firstLaterTier) return PieceValue(FromTierToValue(globalTier), 1);
    const int above = globalTier - firstLaterTier;
    return PieceValue(FromTierToValue(above % TIERS_PER_SCALE + TIER_SCALE_START),
                      above / static_cast<int>(TIERS_PER_SCALE) + 2);
}

std::strong_ordering PieceValue::operator<=>(const PieceValue& other) const {
    if (auto byScale = _pieceScale <=> other._pieceScale; byScale != 0) return byScale;
    return _pieceValueInScale <=> other._pieceValueInScale;
}

PieceValue operator+(const PieceValue& a, int sum) {
    return PieceValue::CreatePieceValueFromGlobalTier(
        ClampToInt(static_cast<std::int64_t>(a.GetTierGlobal()) + sum));
}

int PieceValue::GetTierInScale() const { return FromValueToTier(_pieceValueInScale); }

std::string PieceValue::GetPieceValueString() const {
    return std::to_string(_pieceValueInScale) + GetScaleString();
}

std::string PieceValue::GetScaleString() const {
    if (_pieceScale < 2) return {};
    const int millionScales = static_cast<int>(MILLION_SYSTEM_SCALES.size());
    if (_pieceScale <= millionScales + 1) return GetMillionSystemScaleString(_pieceScale - 1);
    return GetAlphabetSystemScaleString(_pieceScale - millionScales - 1);
}

std::string PieceValue::GetMillionSystemScaleString(int scale) const {
    // `scale` counts the table from 1: scale 1 is "K".
    if (scale < 1 || scale > static_cast<int>(MILLION_SYSTEM_SCALES.size())) return {};
    return std::string(MILLION_SYSTEM_SCALES[static_cast<std::size_t>(scale - 1)]);
}

std::string PieceValue::GetAlphabetSystemScaleString(int scale) const {
    // Bijective base 26 of scale + 26, so the suffixes after "D" start at two letters: AA, AB, ... AZ, BA.
    const std::int64_t letters = static_cast<std::int64_t>(ALPHABET.size());
    std::int64_t rest = static_cast<std::int64_t>(scale) + letters;
    std::string text;
    while (rest >= 1) {
        --rest;
        text.insert(0, ALPHABET[static_cast<std::size_t>(rest % letters)]);
        rest /= letters;
    }
    return text;
}

int PieceValue::FromTierToValue(int tier) {
    // 2^tier truncated: negative tiers give a fraction below 1, hence 0; 2^31 does not fit, so clamp.
    if (tier < 0) return 0;
    if (tier >= 31) return std::numeric_limits<int>::max();
    return 1 << tier;
}

int PieceValue::FromValueToTier(int value) {
    // Exact integer log2 (the same as the float logarithm for the powers of two that values hold).
    // Zero and negative numbers (the empty value, corrupt saves) have no logarithm: tier 0.
    if (value <= 0) return 0;
    return std::bit_width(static_cast<unsigned>(value)) - 1;
}

std::ostream& operator<<(std::ostream& out, const PieceValue& value) { return out << value.PieceValueString(); }

}  // namespace Tierfall
