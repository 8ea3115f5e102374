#pragma once

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{

// Base of every script command, the engine's and the game's. A command may
// act at once while it is built and finish there, or stay in its tree and be
// advanced once per frame until it finishes; a finished command is never
// updated again. A command copies out of its record what it needs while it
// is built: the record may live only for the build.
class CCommandBase
{
public:
    // scene: the scene of the block that builds the tree; gameWindow: the
    // quest's opaque context pointer, handed on to game commands.
    CCommandBase(CScene* scene, void* gameWindow) : m_Scene(scene), m_GameWindow(gameWindow) {}
    virtual ~CCommandBase() = default;
    CCommandBase(const CCommandBase&) = delete;
    CCommandBase& operator=(const CCommandBase&) = delete;

    // Once per frame while the tree runs and the command is not finished.
    virtual void Update() = 0;

    bool IsFinished() const { return m_Finished; }
    CScene* GetScene() const { return m_Scene; }
    void* GetGameWindow() const { return m_GameWindow; }

    // The object an argument names: "scene/rest" looks the rest up in that
    // scene of the quest, else the rest is looked up in the command's scene;
    // "group.child" is a child of a group object of the scene, anything else
    // an object id. Split at the first "/" and the first "." of the rest.
    // Null when anything along the way is missing.
    CSceneObject* FindObject(const char* text) const;

protected:
    void SetFinished() { m_Finished = true; }

private:
    bool m_Finished = false;
    CScene* m_Scene;
    // Not owned; never dereferenced by the engine.
    void* m_GameWindow;
};

} // namespace qe::scripts
