#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

"""End-to-end tests of the bound-progress example.

The install check builds the example against an installed dbprogress; these
tests start it on the desktop that run-e2e.sh set up, move through its
records and type quantities as a user would, and read its bar through
AT-SPI. They share their helpers with dbprogress_demo_test.py.
"""

import pyatspi

import dbprogress_demo_test as e2e
from dbprogress_demo_test import BAR, press, type_text

CLOSE = "Close"
TITLE = "bound-progress"
# The edits, as a screen reader names them: after their fields.
PRODUCT = "Product"
EDIT = "Quantity"
# As the example's layout and its FormCreate give them.
FRAME = (200, 120, 300, 290)
PRODUCTS = ["Green tea", "Espresso beans", "Cocoa powder"]
QUANTITIES = [20, 45, 70]


class OrdersWindow(e2e.Form):
    """The example's window, with two edits named after their fields."""

    @classmethod
    def name_of(cls, accessible):
        if accessible.get_role() == pyatspi.ROLE_TEXT:
            return accessible.name
        return super().name_of(accessible)


class BoundProgressTest(e2e.ProgramTest):
    caption = "Orders"
    frame = FRAME
    form_class = OrdersWindow

    def shown(self, edit):
        return e2e.text_of(self.wait_control(edit))

    def wait_shown(self, edit, expected):
        e2e.wait_for(f"{edit} to show {expected!r}", lambda: self.shown(edit) == expected,
                     lambda: repr(self.shown(edit)))

    def wait_text(self, expected):
        self.wait_shown(EDIT, expected)

    def bar_position(self):
        return self.wait_control(BAR).get_current_value()

    def wait_bar(self, position):
        e2e.wait_for(f"the bar at {position}", lambda: self.bar_position() == position,
                     lambda: f"the bar at {self.bar_position()}")

    def type_into(self, edit, text):
        e2e.click(self.wait_control(edit))
        self.wait_focus(edit)
        press("ctrl+a")
        type_text(text)

    def type_quantity(self, text):
        self.type_into(EDIT, text)

    def test_bar_follows_the_current_record(self):
        self.start()
        bar = self.wait_control(BAR)
        self.assertEqual((bar.get_minimum_value(), bar.get_maximum_value()), (0, 100))
        first, middle, last = QUANTITIES
        self.wait_bar(last)
        for button, position in [("Prior record", middle), ("First record", first),
                                 ("Next record", middle), ("Last record", last)]:
            with self.case(button=button):
                self.press_navigator(button)
                self.wait_bar(position)

    def test_bar_follows_a_typed_quantity_once_the_edit_is_left(self):
        self.start()
        # Rounded halves to even, and kept within 0 to 100.
        for typed, position in [("42.5", 42), ("43.5", 44), ("250", 100), ("-3", 0)]:
            with self.case(typed=typed):
                self.type_quantity(typed)
                press("Tab")
                self.wait_focus(CLOSE)
                self.wait_bar(position)

    def test_posting_keeps_the_typed_quantity(self):
        self.start()
        self.type_quantity("30")
        self.press_navigator("Post edit")
        self.wait_bar(30)
        self.press_navigator("Prior record")
        self.wait_bar(QUANTITIES[1])
        self.press_navigator("Next record")
        self.wait_bar(30)

    def test_cancel_gives_the_bar_back_the_stored_quantity(self):
        self.start()
        self.type_quantity("42.5")
        press("Tab")
        self.wait_bar(42)
        self.press_navigator("Cancel edit")
        self.wait_bar(QUANTITIES[-1])
        self.wait_text(str(QUANTITIES[-1]))

    def test_product_follows_the_current_record(self):
        self.start()
        self.wait_shown(PRODUCT, PRODUCTS[-1])
        for button, product in [("Prior record", PRODUCTS[1]), ("First record", PRODUCTS[0]),
                                ("Last record", PRODUCTS[-1])]:
            with self.case(button=button):
                self.press_navigator(button)
                self.wait_shown(PRODUCT, product)

    def test_the_product_edit_has_the_focus_at_start(self):
        self.start()
        self.wait_focus(PRODUCT)

    def test_a_typed_product_is_kept(self):
        self.start()
        self.type_into(PRODUCT, "Matcha, 100 g")
        self.press_navigator("Post edit")
        self.press_navigator("Prior record")
        self.wait_shown(PRODUCT, PRODUCTS[1])
        self.press_navigator("Next record")
        self.wait_shown(PRODUCT, "Matcha, 100 g")

    def test_a_product_too_long_is_refused_and_stays_to_be_shortened(self):
        self.start()
        long_name = "Darjeeling first flush, a tea of the spring"
        self.type_into(PRODUCT, long_name)
        press("Tab")
        box = self.wait_box(TITLE)
        self.assertEqual(box.text, "Field 'Product' takes at most 40 characters; "
                         "'Darjeeling first flu\u2026' has 43.")
        box.answer("OK")
        self.wait_no_box()
        self.wait_focus(PRODUCT)
        self.wait_shown(PRODUCT, long_name)
        press("ctrl+a")
        type_text("Darjeeling first flush")
        press("Tab")
        self.wait_focus(EDIT)
        self.wait_no_box()
        self.press_navigator("Post edit")
        self.wait_shown(PRODUCT, "Darjeeling first flush")

    def test_closing_shows_no_box_and_exits_with_0(self):
        ways = [
            # Openbox closes the active window on Alt+F4 by asking it to close.
            ("alt+F4", lambda: press("alt+F4")),
            (CLOSE, lambda: e2e.click(self.wait_control(CLOSE))),
        ]
        for way, close in ways:
            with self.case(way=way):
                self.start()
                self.wait_focus(PRODUCT)
                close()
                self.assertEqual(self.program.wait_exit(boxes_allowed=False), 0)

    def test_paid_and_notes_follow_the_record(self):
        self.start()
        box = e2e.wait_for("the check box", lambda: next(
            (p for p in e2e.descendants(self.wait_form().accessible)
             if p.get_role() == pyatspi.ROLE_CHECK_BOX), None))
        self.assertEqual(box.name, "Paid")
        self.wait_shown("Notes", "Ask about the\nsize of the bag")
        # The last order's Paid is empty: the third state, until Alt+P sets it.
        self.assertTrue(e2e.has_state(box, pyatspi.STATE_INDETERMINATE))
        press("alt+p")
        e2e.wait_for("Paid checked", lambda: e2e.has_state(box, pyatspi.STATE_CHECKED))
        self.press_navigator("First record")
        self.wait_shown("Notes", "Loose leaf, in a tin")
        self.assertTrue(e2e.has_state(box, pyatspi.STATE_CHECKED))

    def test_screenshot(self):
        self.start()
        self.wait_bar(QUANTITIES[-1])
        self.wait_focus(PRODUCT)
        frame = self.wait_outer_frame()
        path = e2e.options.screenshot or self.artefact(".png")
        e2e.screenshot(path, frame)
        size = e2e.run("identify", "-format", "%w %h", path)
        self.assertEqual(size, f"{FRAME[2]} {FRAME[3]}")


if __name__ == "__main__":
    e2e.main()
