// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/LayoutText.h"

#include "classes/ClassInfo.h"
#include "classes/Component.h"

#include <QCoreApplication>

std::string LayoutText(const TComponent& component, const std::string& text)
{
    if (!component.IsLoading() || text.empty())
        return text;
    // A layout's components are owned by its form, which loads with them.
    const TComponent* form
        = component.Owner() && component.Owner()->IsLoading() ? component.Owner() : &component;
    return QCoreApplication::translate(form->ClassInfo().Name().c_str(), text.c_str())
        .toStdString();
}
