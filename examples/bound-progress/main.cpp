#include "OrdersForm.h"

#include "ui/Application.h"

int main()
{
    Application->Initialize();
    Application->CreateForm(OrdersForm);
    return Application->Run();
}
