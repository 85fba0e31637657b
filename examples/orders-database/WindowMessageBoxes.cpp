// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "WindowMessageBoxes.h"

#include "ui/Application.h"
#include "ui/Form.h"

#include <QMessageBox>
#include <QWidget>

namespace {

QMessageBox::Icon IconOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Plain:
        return QMessageBox::NoIcon;
    case TMessageKind::Confirmation:
        return QMessageBox::Question;
    case TMessageKind::Error:
    case TMessageKind::ApplicationError:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TWindowMessageBoxes::TWindowMessageBoxes(QString caption)
    : m_caption(std::move(caption))
{
    SetMessageBoxes(this);
}

TWindowMessageBoxes::~TWindowMessageBoxes()
{
    SetMessageBoxes(nullptr);
}

bool TWindowMessageBoxes::Show(const TMessage& message)
{
    auto* form = Application->MainForm();
    QWidget* window = form && form->Widget()->isVisible() ? form->Widget() : nullptr;
    QString caption = form ? QString::fromStdString(form->Caption()) : m_caption;
    QMessageBox box(IconOf(message.Kind), caption, QString::fromStdString(message.Text),
        QMessageBox::Ok, window);
    if (message.Kind == TMessageKind::Confirmation) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    }
    // Without a window to block, the box blocks the program only when told to.
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}
