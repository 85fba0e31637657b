// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/FieldType.h"

#include "db/BlobField.h"
#include "db/BooleanField.h"
#include "db/DateTimeField.h"
#include "db/NumericField.h"
#include "db/StringField.h"
#include "rtl/EnumTable.h"
#include "rtl/SameText.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the kinds table, holding the enum value, the name a layout writes and a factory that
// builds the kind's field class.
struct TFieldKind {
    TFieldType Type;
    std::string_view Name;
    TField* (*Create)(TComponent* owner);
};

// A lambda rather than a function template: the sanitizers' builds cannot
// check a template's address against null in the static_assert below.
template <class TKindField>
constexpr auto Create = [](TComponent* owner) -> TField* { return new TKindField(owner); };

// The rows stay in TFieldType's order, one per kind, as the first static_assert checks.
constexpr TFieldKind FieldKinds[] = {
    { TFieldType::ftInteger, "ftInteger", Create<TIntegerField> },
    { TFieldType::ftFloat, "ftFloat", Create<TFloatField> },
    { TFieldType::ftDateTime, "ftDateTime", Create<TDateTimeField> },
    { TFieldType::ftString, "ftString", Create<TStringField> },
    { TFieldType::ftBoolean, "ftBoolean", Create<TBooleanField> },
    { TFieldType::ftLargeint, "ftLargeint", Create<TLargeintField> },
    { TFieldType::ftBlob, "ftBlob", Create<TBlobField> },
};

static_assert(RowsFollowTheEnum<TFieldKind>(FieldKinds, &TFieldKind::Type, FieldTypeCount),
    "one row per TFieldType, in its order");
// An empty name or a missing factory in any row stops the build.
static_assert(std::ranges::all_of(FieldKinds,
                  [](const TFieldKind& kind) { return !kind.Name.empty() && kind.Create; }),
    "every row filled in");

// A type cast from a number may be no kind at all.
const TFieldKind* FindKind(TFieldType type)
{
    // A value outside the table gives null, which FieldTypeName turns into "ftUnknown" and
    // CreateField into a null field.
    return RowOf<TFieldKind>(FieldKinds, type);
}

} // namespace

std::string_view FieldTypeName(TFieldType type)
{
    auto* kind = FindKind(type);
    return kind ? kind->Name : "ftUnknown";
}

std::optional<TFieldType> FieldTypeNamed(std::string_view name)
{
    // Names match without regard to case, so "FTFLOAT" finds ftFloat; the first matching row wins.
    auto found = std::ranges::find_if(
        FieldKinds, [&](const TFieldKind& kind) { return SameText(kind.Name, name); });
    if (found == std::end(FieldKinds))
        return std::nullopt;
    return found->Type;
}

std::string FieldTypeNames()
{
    std::string names;
    for (std::size_t i = 0; i < std::size(FieldKinds); ++i) {
        // Every name but the first is preceded by ", ", except the last, which is preceded by " or
        // ". With seven rows, i from 1 to 5 get ", " and i = 6 gets " or ", giving "... ftLargeint
        // or ftBlob".
        if (i > 0)
            names += i + 1 < std::size(FieldKinds) ? ", " : " or ";
        names += FieldKinds[i].Name;
    }
    return names;
}

TField* CreateField(TFieldType type, TComponent* owner)
{
    auto* kind = FindKind(type);
    // The field comes from new and is built with owner; a value that is no kind builds nothing.
    return kind ? kind->Create(owner) : nullptr;
}
