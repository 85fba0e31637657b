// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A program that ends in the way named by its argument, as programs built on
// the application object do: returning from main with or without a form and
// with or without Run(), calling exit(), or destroying the main form. Every
// way must end with code 0, the forms destroyed before Qt's application and
// that before Qt's own globals. Two more ways make forms and controls at the
// wrong time, before Initialize() and after Run(), which must raise.

#include "classes/Published.h"
#include "db/DataSource.h"
#include "dbclient/ClientDataSet.h"
#include "rtl/Exception.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/Form.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// A table with a bound edit, so that ending the form also ends data links.
class TExitForm : public TForm {
public:
    using TForm::TForm;

    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info = MakeClassInfo<TExitForm, TForm>("TExitForm")
                                           .AddField(PublishedField("Table", &TExitForm::Table))
                                           .AddField(PublishedField("Source", &TExitForm::Source))
                                           .AddField(PublishedField("Edit", &TExitForm::Edit));
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TClientDataSet* Table { nullptr };
    TDataSource* Source { nullptr };
    TDBEdit* Edit { nullptr };
};

TExitForm* ExitForm = nullptr;

// Fails the run unless action raises EInvalidOperation with the message
// that tells what to do, leaving no form behind.
void ExpectNotInitialized(const char* what, void (*action)())
{
    try {
        action();
    } catch (const EInvalidOperation& e) {
        if (e.Message() == "Application not initialized; call Application->Initialize() first"
            && !ExitForm && Application->Components().empty())
            return;
        std::fprintf(stderr, "%s raised \"%s\"\n", what, e.Message().c_str());
        std::exit(1);
    }
    std::fprintf(stderr, "%s raised nothing\n", what);
    std::exit(1);
}

void CreateFormTooEarly()
{
    Application->CreateForm(ExitForm);
}

void CreateControlTooEarly()
{
    delete new TButton(nullptr);
}

int RunUntilClosed()
{
    QTimer::singleShot(0, [] { ExitForm->Close(); });
    int exitCode = Application->Run();
    // The reference that CreateForm filled in goes with its form.
    if (ExitForm) {
        std::fprintf(stderr, "the form's reference outlived it\n");
        return 1;
    }
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    std::string_view way = argc == 2 ? argv[1] : "";
    if (way == "make-forms-before-initialize") {
        ExpectNotInitialized("CreateForm", CreateFormTooEarly);
        ExpectNotInitialized("A control", CreateControlTooEarly);
    }
    Application->Initialize();
    if (way == "return-after-initialize" || way == "make-forms-before-initialize")
        return 0;
    if (way == "make-forms-after-run") {
        Application->CreateForm(ExitForm);
        RunUntilClosed();
        ExpectNotInitialized("CreateForm", CreateFormTooEarly);
        Application->Initialize();
        Application->CreateForm(ExitForm);
        return RunUntilClosed();
    }

    Application->CreateForm(ExitForm);
    ExitForm->Table->AppendRecord({ 42.5 });
    if (way == "return-with-a-form")
        return 0;
    if (way == "exit-with-a-form")
        std::exit(0);
    if (way == "exit-in-the-event-loop")
        QTimer::singleShot(0, [] { std::exit(0); });
    else if (way == "close-the-main-form")
        QTimer::singleShot(0, [] { ExitForm->Close(); });
    else if (way == "destroy-the-main-form")
        QTimer::singleShot(0, [] { delete ExitForm; });
    else {
        std::fprintf(stderr, "usage: exit_paths <way>\n");
        return 2;
    }
    int exitCode = Application->Run();
    // The reference that CreateForm filled in goes with its form.
    if (ExitForm) {
        std::fprintf(stderr, "the form's reference outlived it\n");
        return 1;
    }
    return exitCode;
}
