#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/HudPiece.h"
#include "game/shell/MemberCalls.h"
#include "qe/StateBuffer.h"

namespace qe
{
class CSceneObject;
class CSceneView;
}

namespace game
{

// The HUD's potion pot.
class CPotButton : public CHudPiece
{
public:
    // The budget of its saved state: the unlocked flag.
    static constexpr int32_t kSaveSize = 4;

    // While the pot flies an ingredient in or plays its animation.
    virtual bool IsBusy() const { return false; }
    virtual bool IsUnlocked() const { return m_Unlocked; }
    // The centre of its placement in design units.
    virtual mw::core::CPointF GetCentre() const { return {}; }
    // The pot follows the top view.
    virtual void SetView(qe::CSceneView& view) { (void)view; }

    int32_t GetSaveSize() const { return kSaveSize; }
    void SaveState(qe::CStateWriter& writer) const { writer.WriteBool(m_Unlocked); }
    // False for a flag that is neither 0 nor 1.
    bool LoadState(qe::CStateReader& reader)
    {
        const uint32_t unlocked = reader.ReadUInt();
        if (reader.Failed() || unlocked > 1)
            return false;
        m_Unlocked = unlocked != 0;
        return true;
    }

    // Unlocked from now on; the pot flies in from the screen point at the
    // speed (pixels per second).
    virtual void Unlock(mw::core::CPointF start, float speed)
    {
        m_Unlocked = true;
        CMemberCalls::Record("PotButton.Unlock", std::to_string(int(start.x)) + "," + std::to_string(int(start.y)) +
                                                     "," + std::to_string(int(speed)));
    }
    // The recipe's object flies into the pot (recipeId may be empty).
    virtual void AddRecipe(qe::CSceneObject& object, const mw::core::CFixedString& recipeId)
    {
        (void)object;
        CMemberCalls::Record("PotButton.AddRecipe", CallText(recipeId));
    }

private:
    bool m_Unlocked = false;

};

} // namespace game
