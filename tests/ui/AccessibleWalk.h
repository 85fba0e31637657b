// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// Reads every object under an accessible interface as an AT-SPI client
// walking the tree does, checks that each child knows its place among its
// parent's children, and counts the objects.

#include <QAccessible>

#include <gtest/gtest.h>

inline int WalkAccessible(QAccessibleInterface* node)
{
    node->text(QAccessible::Name);
    node->rect();
    node->state();
    int count = 1;
    const int children = node->childCount();
    for (int i = 0; i < children; ++i) {
        auto* child = node->child(i);
        EXPECT_NE(child, nullptr) << i;
        if (!child)
            return count;
        EXPECT_EQ(node->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), node) << i;
        count += WalkAccessible(child);
    }
    return count;
}
