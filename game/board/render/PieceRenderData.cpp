#include "game/board/render/PieceRenderData.h"

#include <string>

#include "engine/core/Log.h"

namespace Tierfall {

PieceRenderData::PieceRenderData(Tierfall::PieceValue pieceValue, bool loop, std::shared_ptr<engine::Material> material,
                                 const glm::vec4& particlesColor, const glm::vec4& numberColor,
                                 const glm::vec4& outlineNumberColor)
    : _pieceValue(pieceValue),
      _loop(loop),
      _material(std::move(material)),
      _particlesColor(particlesColor),
      _numberColor(numberColor),
      _outlineNumberColor(outlineNumberColor) {}

const PieceRenderData* PiecesRenderData::GetRenderData(const PieceValue& pieceValue) const {
    // With the 2048 list in use, every other value is numbered without the gaps the 2048s leave.
    if (pieceValue.PieceValueInScale() == 2048 && !_2048RendersData.empty())
        return GetLoopRenderData(_2048RendersData, pieceValue.PieceScale());
    return GetLoopRenderData(_rendersData, pieceValue.GetTierGlobal() - pieceValue.PieceScale() + 1);
}

const PieceRenderData* PiecesRenderData::GetLoopRenderData(const std::vector<PieceRenderData>& list, int position) {
    if (list.empty()) {
        engine::Debug::LogError("PiecesRenderData: no looks in the list; the ball keeps its current look");
        return nullptr;
    }
    const int length = static_cast<int>(list.size());
    // Positions below 1 only come from odd values (the empty one); they take the first look.
    if (position < 1) return &list.front();
    if (position <= length) return &list[static_cast<size_t>(position - 1)];

    int loopCount = 0;
    for (const PieceRenderData& data : list)
        if (data._loop) ++loopCount;
    if (loopCount == 0) {
        // A list without loop entries cannot cycle; its last look is the safest stand-in.
        engine::Debug::LogWarning("PiecesRenderData: no look is marked to loop; the last look repeats");
        return &list.back();
    }
    int index = (position - length) % loopCount;
    for (const PieceRenderData& data : list) {
        if (!data._loop) continue;
        if (index-- == 0) return &data;
    }
    return &list.back();  // not reached
}

}  // namespace Tierfall
