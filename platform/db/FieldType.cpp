#include "db/FieldType.h"

std::string_view FieldTypeName(TFieldType type)
{
    switch (type) {
    case TFieldType::ftInteger:
        return "ftInteger";
    case TFieldType::ftFloat:
        return "ftFloat";
    case TFieldType::ftDateTime:
        return "ftDateTime";
    }
    return "ftUnknown";
}
