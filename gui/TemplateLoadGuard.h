#pragma once

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::gui
{

// Marks a template element as in use while a compound widget (list, combo
// box) loads its inner widgets from it. Inner widgets load from their
// owner's template element, child widgets included, so a template that
// holds a widget of itself would load forever: the inner one finds its
// template in use, and GetTemplate then hands it the empty node (logged as
// a warning on "gui"). Main thread only.
class CTemplateLoadGuard
{
public:
    CTemplateLoadGuard(const core::CSettingsGroup& look, const char* kind);
    ~CTemplateLoadGuard();
    CTemplateLoadGuard(const CTemplateLoadGuard&) = delete;
    CTemplateLoadGuard& operator=(const CTemplateLoadGuard&) = delete;

    // The template, or the empty node when it was already in use.
    const core::CSettingsGroup& GetTemplate() const { return *m_Template; }

private:
    const core::CSettingsGroup* m_Template;
    // False when nested: nothing was marked.
    bool m_Marked = false;
};

} // namespace mw::gui
