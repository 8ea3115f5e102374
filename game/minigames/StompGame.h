#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Point.h"
#include "game/minigames/Minigame.h"
#include "graphics/Color.h"

namespace mw::misc::anim
{
class CClip;
}

namespace qe
{
class CClipObject;
class CImageObject;
class CVideoObject;
} // namespace qe

namespace game
{

// The rings of the old tree stump ("game_stump"): four rings round one
// centre carry channels. The player grabs a ring with a click, turns it with
// the pointer and lets it go with another click. Where a channel's end on
// one ring meets a channel's start on the next, the colour of the inner
// ring flows on, each channel lighting after the one before it has run. A
// colour that reaches the outer ring plays its clip; all four shown for a
// while win the puzzle.
//
// Block arguments: "clip_green", "clip_blue", "clip_red", "clip_gold" (the
// colours' clip objects) and "setting_id" (the file in
// "properties/minigames/"). A skip turns every ring to an angle where the
// colours flow through and completes after a short show. Nothing is saved:
// a restored game starts from the rings' first angles.
class CStompGame : public CMinigame
{
public:
    static constexpr int32_t kRings = 4;
    static constexpr int32_t kColours = 4;
    // Channels line up when their angles differ by less than this (radians).
    static constexpr float kTolerance = 0.04f;
    static constexpr int32_t kFadeMs = 500;
    static constexpr int32_t kWinMs = 3900;
    // How long a skip shows the colours flowing before it completes.
    static constexpr int32_t kSkipShowMs = 1500;

    CStompGame();
    ~CStompGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    // The ring hit at the scene point: strictly between its two radii; -1 for none.
    int32_t HitTestRing(mw::core::CPointF scene) const;
    float GetRingAngle(int32_t ring) const { return m_Rings[size_t(ring)].Angle; }
    mw::core::CPointF GetCentre(int32_t ring) const { return m_Rings[size_t(ring)].Centre; }
    size_t GetSegmentCount(int32_t ring) const { return m_Rings[size_t(ring)].Segments.size(); }
    bool IsLit(int32_t ring, size_t segment) const { return m_Rings[size_t(ring)].Segments[segment].Lit; }
    // The colour that reached the segment; all zero for none.
    mw::graphics::CColor GetColour(int32_t ring, size_t segment) const
    {
        return m_Rings[size_t(ring)].Segments[segment].Colour;
    }
    int32_t GetHeld() const { return m_Held; }
    // -1 while idle.
    int32_t GetWinMs() const { return m_WinMs; }
    int32_t GetFadeMs() const { return m_FadeMs; }
    bool IsSolved() const { return m_Solved; }
    // Whether the colour clip of that index (0 green, 1 blue, 2 red, 3 gold) shows.
    bool IsColourShown(int32_t colour) const;
    // The angle of each ring at which every colour flows through, from ring
    // 0's angle outwards; false when no colour can reach the outer ring.
    bool FindSolvedAngles(std::array<float, kRings>& angles) const;
    // For the tests: turns a ring as a drag to that angle would, and lets it go.
    void TurnRingTo(int32_t ring, float angle);

protected:
    void LoadSettings() override;

private:
    struct SSegment
    {
        // The scene's; null when the file names none.
        qe::CVideoObject* Start = nullptr;
        qe::CVideoObject* Static = nullptr;
        // The start object's angle and distance about the centre at load.
        float BaseAngle = 0.0f;
        int32_t Radius = 0;
        std::unique_ptr<mw::misc::anim::CClip> Fade;
        mw::graphics::CColor Colour{0, 0, 0, 0};
        float StartAngle = 0.0f;
        float EndAngle = 0.0f;
        // Milliseconds; the timers use -1 for idle and -2 for finished.
        int32_t DurationMs = 0;
        int32_t DelayMs = 0;
        int32_t DelayTimer = -1;
        int32_t AnimTimer = -1;
        bool Lit = false;
    };
    struct SRing
    {
        float Angle = 0.0f;
        float InitAngle = 0.0f;
        std::vector<SSegment> Segments;
        qe::CImageObject* Image = nullptr;
        qe::CClipObject* Patch = nullptr;
        // -1 for a ring the file does not define: it is never hit.
        int32_t StartRadius = -1;
        int32_t EndRadius = -1;
        int32_t ScaleOffsetX = 0;
        int32_t ScaleOffsetY = 0;
        mw::core::CPointF Centre;
    };

    qe::CClipObject* GetArgumentClip(const char* argument) const;
    float GetCursorAngle(mw::core::CPointF point) const;
    void TakeRing(int32_t ring, mw::core::CPointF point);
    void RotateHeldRing();
    void ReleaseRing();
    void SetRingAngle(int32_t ring, float angle);
    void ResetSegments(int32_t ring);
    void MatchRings(int32_t ring);
    // A colour that has come to the outer ring: its clip plays and the win clock restarts.
    void Arrive(const SSegment& target);
    int32_t FindSourceSegmentByColor(const mw::graphics::CColor& colour) const;
    void CheckWin();
    void StartSegment(SSegment& segment);
    bool TakesInput() const;
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::array<SRing, kRings> m_Rings;
    int32_t m_Held = -1;
    float m_GrabAngle = 0.0f;
    float m_Rotation = 0.0f;
    // The held ring's angle when the turning sound last played.
    float m_SoundAngle = 0.0f;
    // The scene's: green, blue, red, gold.
    std::array<qe::CClipObject*, kColours> m_ColourClips{};
    int32_t m_FadeMs = -1;
    int32_t m_WinMs = -1;
    // Counts up to kSkipShowMs after a skip; -1 otherwise.
    int32_t m_SkipMs = -1;
    bool m_Solved = false;
    bool m_Loaded = false;
    float m_Scale = 1.0f;
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    // The screen point of the scene's origin.
    mw::core::CPointF m_Origin;
};

} // namespace game
