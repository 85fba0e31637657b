// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The peer the program's start-up is measured against: a plain Qt Widgets
// window with the program's four kinds of widget, placed as in its form.

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(751, 385);

    auto* edit = new QLineEdit(&window);
    edit->setGeometry(40, 96, 233, 21);

    constexpr int NavigatorButtons = 10;
    auto* navigator = new QWidget(&window);
    navigator->setGeometry(168, 40, 240, 25);
    for (int i = 0; i < NavigatorButtons; ++i) {
        auto* button = new QToolButton(navigator);
        button->setGeometry(i * 240 / NavigatorButtons, 0, 240 / NavigatorButtons, 25);
    }

    auto* button = new QPushButton(QStringLiteral("Button1"), &window);
    button->setGeometry(264, 144, 75, 25);

    auto* bar = new QProgressBar(&window);
    bar->setGeometry(80, 160, 150, 17);

    window.show();
    return QApplication::exec();
}
