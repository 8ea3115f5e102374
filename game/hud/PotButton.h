#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/hud/HudPiece.h"
#include "qe/StateBuffer.h"

namespace qe
{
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

private:
    bool m_Unlocked = false;

public:
    // Unlocked, with a flight from a screen point to the pot at a speed.
    virtual void Unlock(mw::core::CPointF start, float speed)
    {
        (void)start;
        (void)speed;
        m_Unlocked = true;
    }
};

} // namespace game
