#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "game/story/SceneEffect.h"

namespace mw::core
{
class CSettings;
}

namespace game
{

// A whole-number range of random draws. Building or copying one reseeds the
// process's random generator from the millisecond clock, so every template
// load, template copy and new shake starts a fresh sequence.
class CRandomRange
{
public:
    CRandomRange(int32_t min, int32_t max);
    CRandomRange(const CRandomRange& other);
    CRandomRange& operator=(const CRandomRange& other);

    // Each bound is taken only when it is not negative.
    void Set(int32_t min, int32_t max);
    // min + (r mod (max - min + 1)); min when max is below min.
    int32_t Draw() const;
    int32_t GetMin() const { return m_Min; }
    int32_t GetMax() const { return m_Max; }

private:
    int32_t m_Min;
    int32_t m_Max;
};

// The parameters of a shake, as a template holds them.
struct CShakeParams
{
    // Design pixels.
    CRandomRange amplitudeHoriz{10, 10};
    CRandomRange amplitudeVert{2, 2};
    CRandomRange randAdditionHoriz{15, 15};
    CRandomRange randAdditionVert{15, 15};
    // Swings per second.
    float frequencyHoriz = 30.0f;
    float frequencyVert = 40.0f;
    bool oneShot = false;
    // Milliseconds.
    CRandomRange initialDelay{0, 0};
    CRandomRange repeatDelay{2000, 3000};
    CRandomRange mainDuration{100, 200};
    CRandomRange fadeTime{1000, 1500};
    int32_t zoomInTime = 0;
    int32_t zoomOutTime = 150;
};

struct CShakeTemplate
{
    mw::core::CFixedString88 id;
    CShakeParams params;
};

// The shake templates of "properties/shake_scene_templates.xml", in file order.
class CShakeTemplates
{
public:
    static constexpr const char* kPath = "properties/shake_scene_templates.xml";

    // Reads the file (nothing when it cannot be loaded); true when it was read.
    bool Load();
    // Reads an XML text as the file would be read (the loader of Load).
    bool LoadFromMemory(std::string_view xml);
    // The parameters of the first template of the id, or null.
    const CShakeParams* Find(const mw::core::CFixedString& id) const;
    const std::vector<CShakeTemplate>& GetTemplates() const { return m_Templates; }
    void Clear() { m_Templates.clear(); }

private:
    void ReadDocument(const mw::core::CSettings& settings);

    std::vector<CShakeTemplate> m_Templates;
};

// Shakes one scene: two oscillating offsets, horizontal and vertical, with
// random swings that fade out along a sine, while a zoom hides the scene's
// borders. A one-shot shake finishes after one cycle; a cycled one waits a
// random delay and shakes again until it is removed.
class CShakeSceneEffect : public CSceneEffectBase
{
public:
    static constexpr int32_t kSaveEntrySize = 4 * 96;
    static constexpr const char* kTypeName = "shake_scene";

    enum EState : int32_t
    {
        Waiting = 0,
        Shaking = 1,
    };

    explicit CShakeSceneEffect(qe::CScene* scene);

    // False for no scene.
    bool SetScene(qe::CScene* scene);
    // Copies the owner's template of the id; false when none has it (the
    // parameters stay). The effect must have been added to a manager.
    bool SetTemplate(const mw::core::CFixedString& id);
    const mw::core::CFixedString88& GetTemplate() const { return m_TemplateId; }
    const CShakeParams& GetParams() const { return m_Params; }
    int32_t GetState() const { return m_State; }
    int32_t GetCountdown() const { return m_Countdown; }
    int32_t GetTimeLeft() const { return m_TimeLeft; }
    int32_t GetFadeTime() const { return m_FadeTime; }
    float GetOffsetHoriz() const { return m_Horiz.offset; }
    float GetOffsetVert() const { return m_Vert.offset; }
    float GetSwingHoriz() const { return m_Horiz.swing; }
    float GetSwingVert() const { return m_Vert.swing; }

    void SetOwner(CSceneEffectManager* manager) override;
    void BeginRender(mw::graphics::CRenderer& renderer, bool clipToScene) override;
    void EndRender(mw::graphics::CRenderer& renderer) override;
    void Update(uint32_t elapsedMs) override;
    void OnTopSceneChanged(qe::CSceneView& view) override;
    void Interrupt() override;
    void Abort(int32_t argument) override;
    void SaveState(qe::CStateWriter& writer) override;
    // Reads the template id and the label (the type and scene come first,
    // read by the manager).
    bool LoadState(qe::CStateReader& reader) override;
    int32_t GetSaveSize() const override { return kSaveEntrySize; }

private:
    struct SAxis
    {
        int32_t baseAmplitude = 0;
        float swing = 0.0f;
        int32_t direction = 1;
        bool edgeReached = false;
        float offset = 0.0f;
    };

    void Start();
    void NewSwing(SAxis& axis, const CRandomRange& addition);
    void StepAxis(SAxis& axis, SAxis& other, float frequency, uint32_t elapsedMs);
    // True when the axis stops at its edge.
    bool OnAxisEdge(SAxis& axis, const SAxis& other);
    void EndCycle();
    void AddZoom();

    int32_t m_State = Waiting;
    // Milliseconds until the next cycle starts.
    int32_t m_Countdown = 0;
    CShakeParams m_Params;
    // Milliseconds of the cycle left (main duration plus fade).
    int32_t m_TimeLeft = 0;
    int32_t m_FadeTime = 0;
    SAxis m_Horiz;
    SAxis m_Vert;
    // The frame in which a cycle starts moves nothing.
    bool m_JustStarted = false;
    mw::core::CFixedString88 m_TemplateId;
};

} // namespace game
