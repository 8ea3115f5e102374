#pragma once

#include <array>
#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingTexture.h"
#include "game/minigames/CarriedPiece.h"
#include "game/minigames/Minigame.h"

namespace game
{

// The bar automat ("bar_automate"): seven details sit in an automat. The
// player picks one up, carries it on the pointer and puts it on one of seven
// fields; a detail on its own field shows its clip, and the puzzle is solved
// when every detail lies on its own field. A detail put down beside every
// free field, or picked up from a field, slides back into the automat.
//
// Settings: "properties/minigames/bar_automat_game.xml", element "settings":
// `sound_on_icorrect`, `sound_on_reset`, `sound_on_select`, and exactly
// seven `detail` children, each with `area_on_field` (its field's area),
// the textures `detail_on_automat`, `detail_normal` (carried) and
// `detail_on_field`, the clip `detail_on_correct_field`, `sound_on_place`,
// and `start_center` and `end_center` ("%f %f" in a frame 1440 units wide,
// moved right by 240 onto the 1920-unit scene). Nothing is saved.
class CBarAutomatGame : public CMinigame
{
public:
    static constexpr const char* kSettingsFile = "bar_automat_game.xml";
    static constexpr int32_t kDetails = 7;
    // From the file's 1440-unit frame to the 1920-unit scene.
    static constexpr float kFrameShift = 240.0f;

    enum EDetailState : int32_t
    {
        InAutomat = 0,
        OnField = 1,
        // On the pointer, or sliding back into the automat.
        Carried = 2,
    };

    CBarAutomatGame();
    ~CBarAutomatGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    // Seven once a good settings file was read, else 0.
    int32_t GetDetailCount() const { return m_DetailCount; }
    EDetailState GetState(int32_t detail) const { return m_Details[size_t(detail)].state; }
    // The field the detail lies on; -1 for none.
    int32_t GetFieldOf(int32_t detail) const { return m_Details[size_t(detail)].field; }
    bool IsFieldTaken(int32_t field) const { return m_Details[size_t(field)].fieldTaken; }
    bool IsSliding(int32_t detail) const { return !m_Details[size_t(detail)].slide.IsResting(); }
    // The detail on the pointer; -1 for none.
    int32_t GetCarried() const { return m_Carried; }
    // Scene points: the detail's place in the automat, the centre of its field.
    mw::core::CPointF GetStart(int32_t detail) const { return m_Details[size_t(detail)].start; }
    mw::core::CPointF GetEnd(int32_t detail) const { return m_Details[size_t(detail)].end; }
    // Where the carried look of the detail is (on the pointer, sliding, at rest).
    mw::core::CPointF GetCarriedPosition(int32_t detail) const;
    // The field's area; null before the settings were read.
    qe::CSceneObject* GetFieldArea(int32_t field) const { return m_Details[size_t(field)].area; }
    // The detail whose shown look holds the scene point; -1 for none.
    int32_t DetailAt(mw::core::CPointF scenePoint) const;

protected:
    void LoadSettings() override;

private:
    struct SDetail
    {
        CSelfScalingTexture inAutomat;
        CSelfScalingTexture carried;
        CSelfScalingTexture onField;
        CSelfScalingClip onOwnField;
        // The scene's; not owned.
        qe::CSceneObject* area = nullptr;
        mw::core::CPointF start;
        mw::core::CPointF end;
        CReturnFlight slide;
        EDetailState state = InAutomat;
        // The field of this index holds a detail.
        bool fieldTaken = false;
        // The field the detail lies on; -1 none.
        int32_t field = -1;
        mw::core::CFixedString88 placeSound;
    };

    // The look the detail's state shows (a detail on its own field is drawn by its clip instead).
    template <typename Detail>
    static auto& ShownLook(Detail& detail);
    bool TakesInput() const;
    // Puts every detail that is not on a field back into the automat at once.
    void ReturnLooseDetails();
    void TestWin();
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::array<SDetail, kDetails> m_Details;
    int32_t m_DetailCount = 0;
    int32_t m_Carried = -1;
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    float m_Scale = 1.0f;
    mw::core::CFixedString88 m_WrongSound;
    mw::core::CFixedString88 m_ResetSound;
    mw::core::CFixedString88 m_SelectSound;
};

} // namespace game
