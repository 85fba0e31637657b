// Feeds arbitrary text to the layout reader over a small form with every kind
// of property. Only EReadError may come out; a crash, leak or other exception
// is a fault. After a failed read the form must own nothing.

#include "classes/ClassInfo.h"
#include "classes/Errors.h"
#include "classes/LayoutReader.h"
#include "classes/Published.h"

#include <cstdlib>
#include <string_view>

namespace {

class TFuzzFont : public TPersistent {
public:
    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info
            = MakeClassInfo<TFuzzFont, TPersistent>("TFuzzFont")
                  .AddProperty(PublishedProperty("Height", &TFuzzFont::SetHeight));
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    void SetHeight(int) { }
};

class TFuzzWidget : public TComponent {
public:
    using TComponent::TComponent;
    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info
            = MakeClassInfo<TFuzzWidget, TComponent>("TFuzzWidget")
                  .AddProperty(PublishedProperty("Left", &TFuzzWidget::SetLeft))
                  .AddProperty(PublishedProperty("Visible", &TFuzzWidget::SetVisible))
                  .AddProperty(PublishedProperty("Caption", &TFuzzWidget::SetCaption))
                  .AddProperty(PublishedProperty("Ratio", &TFuzzWidget::SetRatio))
                  .AddProperty(PublishedProperty("Data", &TFuzzWidget::SetData))
                  .AddProperty(PublishedProperty("Buddy", &TFuzzWidget::SetBuddy))
                  .AddProperty(PublishedProperty("OnClick", &TFuzzWidget::SetOnClick))
                  .AddProperty(PublishedProperty(
                      "Kind", &TFuzzWidget::SetKind, { { "kA", 0 }, { "kB", 1 } }))
                  .AddProperty(PublishedObject("Font", &TFuzzWidget::Font));
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    void SetLeft(int) { }
    void SetVisible(bool) { }
    void SetCaption(const std::string&) { }
    void SetRatio(double) { }
    void SetData(const std::vector<std::uint8_t>&) { }
    void SetBuddy(TFuzzWidget* buddy) { m_buddy = buddy; }
    void SetOnClick(std::function<void(TObject*)>) { }
    void SetKind(int) { }
    TFuzzFont& Font() { return m_font; }

private:
    TFuzzWidget* m_buddy { nullptr };
    TFuzzFont m_font;
};

class TFuzzForm : public TComponent {
public:
    using TComponent::TComponent;
    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info
            = MakeClassInfo<TFuzzForm, TComponent>("TFuzzForm")
                  .AddField(PublishedField("Widget1", &TFuzzForm::Widget1))
                  .AddMethod(PublishedMethod("Widget1Click", &TFuzzForm::Widget1Click));
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    void Widget1Click(TObject*) { }

    TFuzzWidget* Widget1 { nullptr };
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RegisterClass(TComponent::StaticClassInfo());
    TFuzzForm form(nullptr);
    try {
        ReadComponentLayout(form, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EReadError&) {
        if (!form.Components().empty() || form.Widget1)
            std::abort();
    }
    return 0;
}
