#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/FixedString.h"
#include "core/Point.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{

class CScene;
class CStateReader;
class CStateWriter;

// The run-time kinds of scene objects (GetKind); the file's type codes differ.
enum SceneObjectKind : int
{
    KindArea = 0,
    KindGroup = 1,
    KindImage = 2,
    KindClip = 3,
    KindVideo = 4,
};

// State flags of every scene object.
enum SceneObjectState : uint16_t
{
    StateNotClickable = 1,
    StateHidden = 2,
    StateRemoved = 4,
};

// Set in the saved state word of a clip or video object that plays.
inline constexpr uint32_t kSavedPlayingBit = 0x40000000;

// The common base of everything a scene shows and the player clicks: a
// polygonal area, a picture, a clip, a video or a group of such objects.
// Objects are built from their records in the quest image and keep a pointer
// to the record for their id, guid and hint; an object without a record (a
// quest's placeholder) has the empty id and guid 0. Points are scene
// coordinates. Main thread only.
class CSceneObject
{
public:
    // Bytes of the saved state of an object without children.
    static constexpr size_t kStateBytes = 12;

    // scene: the owner (not owned; may be null); record: the object's header
    // in the quest image, or null.
    CSceneObject(CScene* scene, const uint8_t* record);
    virtual ~CSceneObject() = default;
    CSceneObject& operator=(const CSceneObject&) = delete;

    // The per-frame step.
    virtual void Update() = 0;
    // Whether the scene point lies on the object.
    virtual bool HitTest(int x, int y) = 0;
    virtual int GetKind() const = 0;
    // A new object of the same kind with the same fields (no video player).
    virtual std::unique_ptr<CSceneObject> Clone() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual mw::core::CPointF GetPosition() const = 0;
    // (width, height).
    virtual mw::core::CPointF GetSize() const = 0;
    virtual void SetSize(float width, float height) = 0;
    // Radians.
    virtual float GetAngle() const = 0;
    virtual void SetAngle(float radians) = 0;
    // u64 guid, u32 state word (the state flags).
    virtual void SaveState(CStateWriter& writer) const;
    // False, changing nothing of this object, when the saved guid is not its own.
    virtual bool LoadState(CStateReader& reader);
    // True when the object handled the click itself; no kind here does.
    virtual bool OnClick(int x, int y);
    virtual void DrawSelf(mw::graphics::CRenderer& renderer) = 0;
    // Bytes SaveState writes.
    virtual size_t GetStateSize() const { return kStateBytes; }

    // Draws through DrawSelf with the current colour's alpha multiplied by the
    // object's alpha (when it has one).
    void Draw(mw::graphics::CRenderer& renderer);
    // The scene's id, "/" and the object's id.
    mw::core::CFixedString88 GetPath() const;

    // The record's id, or the empty id.
    const mw::core::CFixedString& GetId() const;
    // The record's guid, or 0.
    uint64_t GetGuid() const;
    // The record's type-name field: empty for every object of the data.
    const mw::core::CFixedString& GetCtype() const;
    // The hint text as stored (a string-table reference such as "$123"), or "".
    const char* GetHint() const;
    const uint8_t* GetRecord() const { return m_Record; }

    uint16_t GetStateFlags() const { return m_StateFlags; }
    void SetStateFlags(uint16_t flags) { m_StateFlags = flags; }
    // True when any of the bits is set.
    bool HasStateFlag(uint16_t bits) const { return (m_StateFlags & bits) != 0; }
    float GetAlpha() const { return m_Alpha; }
    // 0 to 1, or -1 for none.
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    CScene* GetScene() const { return m_Scene; }

protected:
    CSceneObject(const CSceneObject& other) = default;
    // The guid, then the state flags with extra bits of the kind ORed in.
    void WriteState(CStateWriter& writer, uint32_t extraBits) const;
    // Reads the guid (false when it is not this object's, or the bytes end)
    // and the state word, whose low 16 bits become the state flags.
    bool ReadState(CStateReader& reader, uint32_t& word);

    uint16_t m_StateFlags = 0;
    // A multiplier 0..1 of the drawing colour's alpha; -1 for none.
    float m_Alpha = -1.0f;
    // Not owned.
    CScene* m_Scene = nullptr;
    // Front-most objects have the greatest depth.
    float m_Depth = 0.0f;
    // The header record in the quest image; null for a placeholder.
    const uint8_t* m_Record = nullptr;
};

// Makes the object of the record at cursor (in a validated image) for the
// scene and moves cursor past the record. Null for a record of type 0, which
// makes no object.
std::unique_ptr<CSceneObject> CreateSceneObject(CScene* scene, const uint8_t*& cursor);

// Whether the object's LoadState would take the reader's next bytes: the
// guids (and a group's child counts) match. Reads them, changes nothing.
bool CheckObjectState(const CSceneObject& object, CStateReader& reader);

// Angles below this many radians (half a degree) are drawn and hit-tested
// as unrotated.
inline constexpr float kMinAngle = 0.008726389f;

// The point (x, y) relative to the centre, turned back by the angle (when it
// is at least kMinAngle), then moved by half the size: the object's own
// coordinates with its top left at (0, 0).
mw::core::CPointF ToLocalPoint(float x, float y, mw::core::CPointF centre, float angle, mw::core::CPointF size);

} // namespace qe
