// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/NavigatorButtonWidget.h"

#include "ui/NavigatorButtons.h"
#include "ui/NavigatorGlyphs.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>

namespace {

// A navigator button as assistive technology sees it: its press action, and
// the key of that action, are there even while the button is off, as they
// are for a GTK button, so that a screen reader can tell every key at any
// time. Pressing it then does nothing. The key is told in the user's
// language, as Qt names it for a menu.
class TNavigatorButtonAccessible : public QAccessibleWidget {
public:
    explicit TNavigatorButtonAccessible(TNavigatorButtonWidget* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Button()->click();
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action != pressAction())
            return {};
        return { Button()->shortcut().toString(QKeySequence::NativeText) };
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* AccessibleNavigatorButton(const QString&, QObject* object)
{
    auto* button = dynamic_cast<TNavigatorButtonWidget*>(object);
    return button ? new TNavigatorButtonAccessible(button) : nullptr;
}

} // namespace

TNavigatorButtonWidget::TNavigatorButtonWidget(const TNavigatorButton& row, QWidget* parent)
    : QToolButton(parent)
{
    [[maybe_unused]] static const bool accessibleButtons = [] {
        QAccessible::installFactory(AccessibleNavigatorButton);
        return true;
    }();
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QCoreApplication::translate(NavigatorTranslationContext, row.AccessibleName));
    setIconSize(QSize(NavigatorGlyphSize, NavigatorGlyphSize));
    setEnabled(false);
    auto keys = QKeySequence::listFromString(QString::fromUtf8(row.Keys));
    setShortcut(keys.takeFirst());
    if (*row.Description) {
        setAccessibleDescription(
            QCoreApplication::translate(NavigatorTranslationContext, row.Description) + " ("
            + shortcut().toString(QKeySequence::NativeText) + ")");
    }
    if (!keys.isEmpty()) {
        auto* more = new QShortcut(this);
        more->setKeys(keys);
        // One key press can match two of the key texts (Ctrl+Shift++ and Ctrl++).
        connect(more, &QShortcut::activated, this, &QToolButton::click);
        connect(more, &QShortcut::activatedAmbiguously, this, &QToolButton::click);
    }
}

bool TNavigatorButtonWidget::event(QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return QToolButton::event(event);
    click();
    return true;
}
