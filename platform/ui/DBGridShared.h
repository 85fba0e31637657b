// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "db/Field.h"

#include <QKeyEvent>
#include <QLineEdit>

class TDBGridWidget;

// What the grid widget's files share: the room between a cell's text and its
// edges, the yes/no fields it draws as check boxes, the keys it reads as
// Enter and as typing, and its in-place editor.

inline constexpr int GridCellPadding = 4;

inline bool IsYesNo(const TField* field)
{
    return field && field->DataType() == TFieldType::ftBoolean;
}

inline bool IsEnter(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier);
}

inline bool IsPlainText(const QKeyEvent* event)
{
    auto text = event->text();
    return !text.isEmpty() && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The in-place editor of a cell: a frameless line edit whose keys for
// moving and for ending the edit go to the grid.
class TGridEditor : public QLineEdit {
public:
    explicit TGridEditor(TDBGridWidget& grid);

    TField* Field { nullptr };
    bool Modified { false };

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static bool IsGridKey(const QKeyEvent* key);

    TDBGridWidget& m_grid;
};
