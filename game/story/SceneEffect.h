#pragma once

#include <cstdint>

#include "core/FixedString.h"

namespace qe
{
class CScene;
}

namespace game
{

// A timed effect on how one scene is drawn (a zoom toward a point, a camera
// shake). The scene-effect manager owns it once it is handed over and
// advances it; an effect that is interrupted or dropped counts as ended.
class CSceneEffectBase
{
public:
    explicit CSceneEffectBase(qe::CScene* scene) : m_Scene(scene) {}
    virtual ~CSceneEffectBase() = default;
    CSceneEffectBase(const CSceneEffectBase&) = delete;
    CSceneEffectBase& operator=(const CSceneEffectBase&) = delete;

    void SetLabel(const mw::core::CFixedString& label)
    {
        m_Label.AssignN(static_cast<const char*>(label.RawChars()), label.Length());
    }
    const mw::core::CFixedString88& GetLabel() const { return m_Label; }
    qe::CScene* GetScene() const { return m_Scene; }
    bool IsFinished() const { return m_Finished; }
    // Ends the effect where it stands.
    void Finish() { m_Finished = true; }
    // Milliseconds since the manager started it.
    int32_t GetElapsedMs() const { return m_ElapsedMs; }

    // Advances the effect by the elapsed milliseconds; it ends when its time is up.
    void Update(int32_t ms)
    {
        if (m_Finished)
            return;
        m_ElapsedMs += ms > 0 ? ms : 0;
        const int32_t length = GetLengthMs();
        if (length >= 0 && m_ElapsedMs >= length)
            m_Finished = true;
    }

protected:
    // The effect's whole time in milliseconds; -1 until it is removed.
    virtual int32_t GetLengthMs() const = 0;
    void MoveTo(qe::CScene* scene) { m_Scene = scene; }

private:
    // Not owned.
    qe::CScene* m_Scene;
    mw::core::CFixedString88 m_Label;
    int32_t m_ElapsedMs = 0;
    bool m_Finished = false;
};

// Zooms toward a point of its scene and back: in, hold, out.
class CDrawAttentionEffect : public CSceneEffectBase
{
public:
    struct SParameters
    {
        // Scene coordinates.
        int32_t centerX = 0;
        int32_t centerY = 0;
        // Milliseconds.
        int32_t timeIn = 400;
        int32_t timeStop = 1000;
        int32_t timeOut = 600;
        // The zoom at the hold.
        float enlargeCoef = 1.6f;
    };

    // Centred on the scene (half its size, integer division).
    explicit CDrawAttentionEffect(qe::CScene* scene);

    SParameters& GetParameters() { return m_Parameters; }
    const SParameters& GetParameters() const { return m_Parameters; }

protected:
    int32_t GetLengthMs() const override;

private:
    SParameters m_Parameters;
};

// Shakes its scene by a template's parameters until it is removed.
class CShakeSceneEffect : public CSceneEffectBase
{
public:
    explicit CShakeSceneEffect(qe::CScene* scene) : CSceneEffectBase(scene) {}

    // Copies the template's parameters; false when no template has the id
    // (the game has no shake templates yet).
    bool SetTemplate(const mw::core::CFixedString& id);
    const mw::core::CFixedString88& GetTemplate() const { return m_Template; }
    // Moves the shake to another scene; false, and no change, for none.
    bool SetScene(qe::CScene* scene);

protected:
    int32_t GetLengthMs() const override { return -1; }

private:
    mw::core::CFixedString88 m_Template;
};

} // namespace game
