// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// A stored layout read into blocks, before anything is built from it.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TStoredItem;

/// One property value as a stored layout writes it.
struct TStoredValue {
    enum class TKind { Integer, Float, String, Identifier, Set, Binary, Items };

    TKind Kind { TKind::Integer };
    std::int64_t Integer { 0 };
    double Float { 0 };
    std::string Text; // the string, or the identifier
    std::vector<std::string> Names;
    std::vector<std::uint8_t> Bytes;
    std::vector<TStoredItem> Items;
};

/// "Name = value"; a dotted name reaches into an object property (Font.Height).
struct TStoredProperty {
    std::string Name;
    TStoredValue Value;
    int Line { 0 };
};

/// One item of an item list, such as one field definition.
struct TStoredItem {
    std::vector<TStoredProperty> Properties;
    int Line { 0 };
};

/// One component's block: its name, class, properties and the blocks it holds.
struct TStoredObject {
    std::string Name;
    std::string ClassName;
    std::vector<TStoredProperty> Properties;
    std::vector<TStoredObject> Children;
    int Line { 0 };
};
