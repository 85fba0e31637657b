// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// Form classes for the window layer's tests. TLayoutForm and TSecondForm
// have stored layouts among the test resources; TUnstoredForm has none.

#include "classes/Published.h"
#include "ui/Button.h"
#include "ui/Form.h"

#include <functional>
#include <stdexcept>

class TLayoutForm : public TForm {
public:
    using TForm::TForm;

    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info
            = MakeClassInfo<TLayoutForm, TForm>("TLayoutForm")
                  .AddField(PublishedField("Button1", &TLayoutForm::Button1))
                  .AddField(PublishedField("Button2", &TLayoutForm::Button2))
                  .AddMethod(PublishedMethod("FormCreate", &TLayoutForm::FormCreate));
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    void FormCreate(TObject*)
    {
        if (CreateAction)
            CreateAction(*this);
    }

    // What FormCreate does in the current test.
    static inline std::function<void(TLayoutForm&)> CreateAction;

    TButton* Button1 { nullptr };
    TButton* Button2 { nullptr };
};

class TSecondForm : public TForm {
public:
    using TForm::TForm;

    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info = MakeClassInfo<TSecondForm, TForm>("TSecondForm");
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

class TUnstoredForm : public TForm {
public:
    using TForm::TForm;

    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info = MakeClassInfo<TUnstoredForm, TForm>("TUnstoredForm");
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
