// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/MessageBox.h"

#include "ui/Application.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>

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

// A message box centred over its window, or on the screen without one, once
// it has laid out its text, which sets its size only as it is shown.
class TCentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        QRect frame(QPoint(), size());
        if (auto* window = parentWidget())
            frame.moveCenter(window->window()->frameGeometry().center());
        else if (auto* screen = QGuiApplication::primaryScreen())
            frame.moveCenter(screen->availableGeometry().center());
        else
            return;
        move(frame.topLeft());
    }
};

class TQtMessageBoxes : public TMessageBoxes {
public:
    bool Show(const TMessage& message) override { return ShowQtMessageBox(message, nullptr); }
};

TMessageBoxes* g_installed = nullptr;

} // namespace

bool ShowQtMessageBox(const TMessage& message, QWidget* window)
{
    TCentredMessageBox box(IconOf(message.Kind), QString::fromStdString(message.Caption),
        QString::fromStdString(message.Text), QMessageBox::NoButton, window);
    if (message.Kind == TMessageKind::Confirmation) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // A box without a parent window blocks the program only when told to.
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}

TMessageBoxes& MessageBoxes()
{
    static TQtMessageBoxes qtBoxes;
    return g_installed ? *g_installed : qtBoxes;
}

void SetMessageBoxes(TMessageBoxes* boxes)
{
    g_installed = boxes;
}

void ShowMessage(std::string_view text)
{
    MessageBoxes().Show({ TMessageKind::Plain, Application->Title(), std::string(text) });
}

bool Confirm(std::string_view text)
{
    return MessageBoxes().Show(
        { TMessageKind::Confirmation, Application->Title(), std::string(text) });
}
