// A program that ends in the way named by its argument, as programs built on
// the application object do: returning from main with or without a form and
// with or without Run(), or calling exit(). Every way must end with code 0,
// the forms destroyed before Qt's application and that before Qt's own
// globals.

#include "classes/Published.h"
#include "db/DataSource.h"
#include "dbclient/ClientDataSet.h"
#include "ui/Application.h"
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

} // namespace

int main(int argc, char** argv)
{
    std::string_view way = argc == 2 ? argv[1] : "";
    Application->Initialize();
    if (way == "return-after-initialize")
        return 0;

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
    else {
        std::fprintf(stderr, "usage: exit_paths <way>\n");
        return 2;
    }
    return Application->Run();
}
