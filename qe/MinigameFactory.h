#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/FixedString.h"

namespace qe
{

class CMinigameBase;

namespace scripts
{
class CMinigameBlock;
}

// Makes the game's custom blocks by name for the scripts' minigame blocks,
// and hands each new one to the game through the created callback. Main
// thread only, apart from the creation of the instance.
class CMinigameFactory
{
public:
    // Makes a new custom block for the name, or null.
    using Creator = std::function<std::unique_ptr<CMinigameBase>(const mw::core::CFixedString& name)>;
    // Offered every new custom block once it knows its block. It returns true
    // when it takes the object (the game then owns and destroys it); an
    // object it leaves stays with its block, which destroys it. When a block
    // makes a new object, the earlier one of the same block (GetBlock) is no
    // longer its block's and the game may drop it.
    using CreatedCallback = bool (*)(const mw::core::CFixedString& name, CMinigameBase& object, void* userData);

    // The process-wide factory, made on first use and kept until the process ends.
    static CMinigameFactory& GetInstance();

    // A factory of its own, empty (tests); the game uses GetInstance.
    CMinigameFactory() = default;
    CMinigameFactory(const CMinigameFactory&) = delete;
    CMinigameFactory& operator=(const CMinigameFactory&) = delete;

    // Adds the name, or replaces its creator.
    void Register(std::string_view name, Creator creator);
    // Stores both (a null function: none).
    void SetCreatedCallback(CreatedCallback callback, void* userData);
    CreatedCallback GetCreatedCallback() const { return m_Callback; }
    void* GetCallbackUserData() const { return m_UserData; }

    // Makes the custom block of the name for the block: an unregistered name
    // is reported ("Minigame is not registered: '%s'", caption "Error") and
    // gives null, as does a creator that makes nothing. A new object gets its
    // block, then the created callback; when the callback does not take it,
    // kept receives it. The new object is returned (null when none).
    CMinigameBase* Create(scripts::CMinigameBlock* block, const mw::core::CFixedString& name,
                          std::unique_ptr<CMinigameBase>& kept) const;

private:
    // Ordered by character codes.
    std::map<std::string, Creator, std::less<>> m_Creators;
    CreatedCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
};

} // namespace qe
