#pragma once

// Widgets that record what reaches them, a test kind for the layout loader,
// and settings documents made from XML text.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "gui/BaseWindow.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "gui/XmlValues.h"

namespace mw::test
{

// One call a recording widget saw.
struct SeenCall
{
    std::string widget;
    std::string what;
    gui::CPoint point;
    int phase = -1;
    uint32_t code = 0;
    uint32_t modifiers = 0;

    friend bool operator==(const SeenCall&, const SeenCall&) = default;
};

// A call with only a widget and a name (windows opening, closing, updating).
inline SeenCall Called(const std::string& widget, const char* what)
{
    SeenCall call;
    call.widget = widget;
    call.what = what;
    return call;
}

inline std::ostream& operator<<(std::ostream& out, const SeenCall& call)
{
    return out << call.widget << "." << call.what << "(" << call.point.x << "," << call.point.y << " ph" << call.phase
               << " code " << call.code << " mods " << call.modifiers << ")";
}

// Every call of every recording widget, in order.
inline std::vector<SeenCall>& Recorded()
{
    static std::vector<SeenCall> s_Seen;
    return s_Seen;
}

// The recorded calls as "widget.what", with "(x,y)phase" for pointer events.
inline std::vector<std::string> Calls()
{
    std::vector<std::string> calls;
    for (const SeenCall& call : Recorded())
    {
        std::string text = call.widget + "." + call.what;
        if (call.phase >= 0)
            text += "(" + std::to_string(call.point.x) + "," + std::to_string(call.point.y) + ")" +
                    std::to_string(call.phase);
        calls.push_back(text);
    }
    return calls;
}

inline core::CFixedString88 Name(const char* text)
{
    return core::CFixedString88(text);
}

// A widget that records its input, updates and notifications, answers
// pointer events with `takes`, and passes them on to its children as the
// base does (so that it can also be a container).
class CRecordingWidget : public gui::CWidget
{
public:
    CRecordingWidget(const char* id, uint32_t layer = 0, uint32_t eventMask = 0)
        : CWidget(Name(id), layer, eventMask), m_Name(id)
    {
    }

    bool OnMouseDown(gui::CPoint point, int button, uint32_t modifiers, int phase) override
    {
        Record("down", point, phase, uint32_t(button), modifiers);
        const bool inner = CWidget::OnMouseDown(point, button, modifiers, phase);
        return takes || inner;
    }
    bool OnMouseUp(gui::CPoint point, int button, uint32_t modifiers, int phase) override
    {
        Record("up", point, phase, uint32_t(button), modifiers);
        const bool inner = CWidget::OnMouseUp(point, button, modifiers, phase);
        return takes || inner;
    }
    bool OnMouseMove(gui::CPoint point, uint32_t modifiers, int phase) override
    {
        Record("move", point, phase, 0, modifiers);
        const bool inner = CWidget::OnMouseMove(point, modifiers, phase);
        return takes || inner;
    }
    bool OnMouseDoubleClick(gui::CPoint point, uint32_t modifiers, int phase) override
    {
        Record("double", point, phase, 0, modifiers);
        const bool inner = CWidget::OnMouseDoubleClick(point, modifiers, phase);
        return takes || inner;
    }
    bool OnMouseWheel(gui::CPoint point, int notches, uint32_t modifiers, int phase) override
    {
        Record("wheel", point, phase, uint32_t(notches), modifiers);
        const bool inner = CWidget::OnMouseWheel(point, notches, modifiers, phase);
        return takes || inner;
    }
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override
    {
        Record("keydown", {}, -1, key, modifiers);
        lastKeyData = keyData;
        CWidget::OnKeyDown(key, modifiers, keyData, phase);
        return takes;
    }
    bool OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override
    {
        Record("keyup", {}, -1, key, modifiers);
        CWidget::OnKeyUp(key, modifiers, keyData, phase);
        return takes;
    }
    bool OnChar(char16_t character, uint32_t modifiers, uint32_t keyData, int phase) override
    {
        Record("char", {}, -1, character, modifiers);
        CWidget::OnChar(character, modifiers, keyData, phase);
        return takes;
    }
    void Update() override { Record("update", {}, -1, 0, 0); }
    void OnFocusChanged(bool focused) override
    {
        CWidget::OnFocusChanged(focused);
        Record(focused ? "focus" : "blur", {}, -1, 0, 0);
    }
    void OnHiddenChanged(bool hidden) override { Record("hidden", {}, -1, hidden, 0); }
    void OnDisabledChanged(bool disabled) override { Record("disabled", {}, -1, disabled, 0); }

    void Record(const char* what, gui::CPoint point, int phase, uint32_t code, uint32_t modifiers)
    {
        Recorded().push_back(SeenCall{m_Name, what, point, phase, code, modifiers});
    }

    // The answer to pointer and key events.
    bool takes = false;
    uint32_t lastKeyData = 0;

private:
    std::string m_Name;
};

// A window that records its opening and closing and answers OnClose with `agrees`.
class CRecordingWindow : public gui::CBaseWindow
{
public:
    explicit CRecordingWindow(const char* id) : CBaseWindow(Name(id)), m_Name(id) {}
    ~CRecordingWindow() override { Recorded().push_back(Called(m_Name, "destroyed")); }

    void OnOpen() override { Recorded().push_back(Called(m_Name, "open")); }
    bool OnClose() override
    {
        Recorded().push_back(Called(m_Name, "close"));
        return agrees;
    }
    void Update() override
    {
        Recorded().push_back(Called(m_Name, "update"));
        CBaseWindow::Update();
    }

    bool agrees = true;

private:
    std::string m_Name;
};

// The factory kind "test_widget": a plain widget whose content size comes
// from its element's "content_width" and "content_height".
class CTestKind : public gui::CWidget
{
public:
    CTestKind() : CWidget(core::CFixedString88(), 0, 0) {}
    gui::CSizeF GetContentSize() const override { return m_Content; }
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override
    {
        m_Content.width = gui::ReadNumberValue("content_width", gui::GetValueText(element, "content_width"));
        m_Content.height = gui::ReadNumberValue("content_height", gui::GetValueText(element, "content_height"));
        CWidget::LoadFromXml(element, templates);
    }
    gui::CSizeF m_Content;
};

inline void RegisterTestKind()
{
    gui::CWidgetFactory::GetInstance().Register(Name("test_widget"), [] { return new CTestKind(); });
}

// A settings document of the XML text (the declaration is added); fails
// the test when it is not XML.
inline std::unique_ptr<core::CSettings> Document(const std::string& xml)
{
    auto settings = std::make_unique<core::CSettings>();
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + xml;
    EXPECT_TRUE(settings->LoadXmlFromMemory(text.data(), text.size())) << xml;
    return settings;
}

template <class T, class... Args>
misc::CCountedRef<T> Make(Args&&... args)
{
    return misc::CCountedRef<T>(new T(std::forward<Args>(args)...));
}

} // namespace mw::test
