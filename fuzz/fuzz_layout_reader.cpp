// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Feeds arbitrary text to the layout reader over the tests' small form, whose
// widget has every kind of property, and the table classes, which open when
// loaded. Only EReadError, or the database error a Loaded raises, may come
// out; a crash, leak or other exception is a fault. After a failed read the
// form must own nothing.

#include "../tests/classes/TestForm.h"

#include "classes/LayoutReader.h"
#include "db/BooleanField.h"
#include "db/DataSource.h"
#include "db/DateTimeField.h"
#include "db/NumericField.h"
#include "db/StringField.h"
#include "dbclient/ClientDataSet.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RegisterClass(TComponent::StaticClassInfo());
    RegisterClass(TFailingWidget::StaticClassInfo());
    RegisterClass(TClientDataSet::StaticClassInfo());
    RegisterClass(TDataSource::StaticClassInfo());
    RegisterClass(TDateTimeField::StaticClassInfo());
    RegisterClass(TFloatField::StaticClassInfo());
    RegisterClass(TIntegerField::StaticClassInfo());
    RegisterClass(TStringField::StaticClassInfo());
    RegisterClass(TBooleanField::StaticClassInfo());
    RegisterClass(TLargeintField::StaticClassInfo());
    g_loaded.clear();
    TTestForm form(nullptr);
    bool failed = false;
    try {
        ReadComponentLayout(form, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EReadError&) {
        failed = true;
    } catch (const EDatabaseError&) {
        failed = true;
    }
    if (failed && (!form.Components().empty() || form.Widget1 || form.Widget2))
        std::abort();
    return 0;
}
