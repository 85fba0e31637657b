#include "db/FieldType.h"

#include "db/DateTimeField.h"
#include "db/NumericField.h"
#include "rtl/SameText.h"

#include <algorithm>
#include <iterator>

namespace {

struct TFieldKind {
    TFieldType Type;
    std::string_view Name;
    TField* (*Create)(TComponent* owner);
};

// A lambda rather than a function template: the sanitizers' builds cannot
// check a template's address against null in the static_assert below.
template <class TKindField>
constexpr auto Create = [](TComponent* owner) -> TField* { return new TKindField(owner); };

constexpr TFieldKind FieldKinds[] = {
    { TFieldType::ftInteger, "ftInteger", Create<TIntegerField> },
    { TFieldType::ftFloat, "ftFloat", Create<TFloatField> },
    { TFieldType::ftDateTime, "ftDateTime", Create<TDateTimeField> },
};

constexpr bool RowsFollowTheEnum()
{
    for (int i = 0; i < FieldTypeCount; ++i) {
        const auto& row = FieldKinds[i];
        if (static_cast<int>(row.Type) != i || row.Name.empty() || !row.Create)
            return false;
    }
    return true;
}

static_assert(std::size(FieldKinds) == FieldTypeCount, "one row per TFieldType");
static_assert(RowsFollowTheEnum(), "rows in TFieldType's order, each filled in");

// A type cast from a number may be no kind at all.
const TFieldKind* FindKind(TFieldType type)
{
    auto index = static_cast<std::size_t>(type);
    return index < std::size(FieldKinds) ? &FieldKinds[index] : nullptr;
}

} // namespace

std::string_view FieldTypeName(TFieldType type)
{
    auto* kind = FindKind(type);
    return kind ? kind->Name : "ftUnknown";
}

std::optional<TFieldType> FieldTypeNamed(std::string_view name)
{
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
        if (i > 0)
            names += i + 1 < std::size(FieldKinds) ? ", " : " or ";
        names += FieldKinds[i].Name;
    }
    return names;
}

TField* CreateField(TFieldType type, TComponent* owner)
{
    auto* kind = FindKind(type);
    return kind ? kind->Create(owner) : nullptr;
}
