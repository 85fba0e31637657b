#include "db/FieldDefs.h"

std::string SizeFault(const TFieldDef& def)
{
    if (def.DataType == TFieldType::ftString) {
        if (def.Size >= 0 && def.Size <= MaxStringSize)
            return {};
        return "has Size " + std::to_string(def.Size) + "; a text takes 0 (no limit) to "
            + std::to_string(MaxStringSize) + " characters";
    }
    if (def.Size == 0)
        return {};
    return "has Size " + std::to_string(def.Size) + ", but an "
        + std::string(FieldTypeName(def.DataType)) + " takes none";
}
