// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/DBCheckBox.h"

#include "db/BooleanField.h"
#include "ui/EventGuard.h"
#include "ui/LayoutText.h"

#include <QCheckBox>
#include <QEvent>

// Leaves the state to the field: a click or Space asks the control to
// toggle the field, and the box shows what the field then holds.
class TDBCheckBoxWidget : public QCheckBox {
public:
    explicit TDBCheckBoxWidget(TDBCheckBox& box)
        : m_box(&box)
    {
        // The third state is shown for an empty field, never chosen by a click.
        setTristate(true);
    }

    void Detach() { m_box = nullptr; }

protected:
    // The access key toggles at once, not after Qt's animated click, so that
    // a key typed next acts on the new value.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return QCheckBox::event(event);
        setFocus(Qt::ShortcutFocusReason);
        click();
        return true;
    }

    void nextCheckState() override
    {
        if (m_box && !m_box->IsDestroying())
            Guarded([this] { m_box->Toggle(); });
    }

private:
    TDBCheckBox* m_box;
};

TDBCheckBox::TDBCheckBox(TComponent* owner)
    : TDataControl(owner, NewWidget<TDBCheckBoxWidget>(*this))
{
}

TDBCheckBox::~TDBCheckBox()
{
    Box()->Detach();
}

const TClassInfo& TDBCheckBox::StaticClassInfo()
{
    static const TClassInfo info
        = DataClassInfo<TDBCheckBox>("TDBCheckBox")
              .AddProperty(PublishedProperty("Caption", &TDBCheckBox::SetCaption));
    return info;
}

void TDBCheckBox::SetCaption(const std::string& caption)
{
    auto shown = LayoutText(*this, caption);
    if (shown == m_caption)
        return;
    m_caption = shown;
    Box()->setText(QString::fromStdString(m_caption));
    SetDefaultAccessibleName(FieldAccessibleName(Field()));
}

void TDBCheckBox::Toggle()
{
    auto* field = dynamic_cast<TBooleanField*>(Field());
    if (!field || !FieldLink()->Edit())
        return;
    field->SetAsBoolean(field->IsNull() || !field->AsBoolean());
}

void TDBCheckBox::DataChanged()
{
    auto* field = dynamic_cast<TBooleanField*>(Field());
    auto state = Qt::Unchecked;
    if (field && field->IsNull())
        state = Qt::PartiallyChecked;
    else if (field && field->AsBoolean())
        state = Qt::Checked;
    Box()->setCheckState(state);
    EnabledChanged();
}

void TDBCheckBox::EnabledChanged()
{
    Box()->setEnabled(Enabled() && !WrongKind());
}

std::string TDBCheckBox::FieldAccessibleName(const TField* field) const
{
    // Qt names a check box by its text.
    return m_caption.empty() && field ? field->DisplayLabel() : std::string();
}

TDBCheckBoxWidget* TDBCheckBox::Box() const
{
    return static_cast<TDBCheckBoxWidget*>(Widget());
}

bool TDBCheckBox::WrongKind() const
{
    return Field() && !dynamic_cast<const TBooleanField*>(Field());
}
