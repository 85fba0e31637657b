#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

"""End-to-end tests of the orders-database example: two users on one server.

A throwaway PostgreSQL server of the tests' own holds the orders; two copies
of the example, built against the installed package, edit the same order as
two users would, on the desktop that run-e2e.sh set up. The second to save
sees the conflict, field by field, and decides; nothing either typed is lost
without one of them choosing it. They share their helpers with
dbprogress_demo_test.py.
"""

import argparse
import os
import subprocess
import tempfile

import pyatspi

import dbprogress_demo_test as e2e
from bound_progress_test import OrdersWindow
from dbprogress_demo_test import press, type_text

TITLE = "orders-database"
PRODUCT = "Product"
QUANTITY = "Quantity"
FRAME = (200, 120, 340, 190)
ORDERS = [("Green tea", 20), ("Espresso beans", 45), ("Cocoa powder", 70)]

server = argparse.Namespace()


def psql(sql):
    """What the database says to sql, as psql prints it unaligned."""
    return subprocess.run(
        ["psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", server.socket,
         "-d", server.database, "-c", sql],
        check=True, capture_output=True, text=True).stdout.strip()


def setUpModule():
    server.folder = os.path.join(tempfile.mkdtemp(prefix="orders-e2e-"), "server")
    subprocess.run([e2e.options.pg_server, "start", server.folder], check=True)

    def read(name):
        with open(os.path.join(server.folder, name)) as file:
            return file.read().strip()

    server.socket = read("host")
    server.database = read("database")


def tearDownModule():
    subprocess.run([e2e.options.pg_server, "stop", server.folder], check=True)


class User:
    """One copy of the example and the window it shows."""

    def __init__(self, test, name):
        self.test = test
        self.program = e2e.Program(e2e.options.program, "C", test.artefact(f"-{name}.log"),
                                   [f"postgresql:///{server.database}?host={server.socket}"])

    def form(self):
        def probe():
            window = self.program.form("Orders")
            return OrdersWindow(window) if window is not None else None

        return e2e.wait_for("the orders window", probe, self.program.seen_boxes)

    def control(self, name):
        return e2e.wait_for(f"{name} on the window", lambda: self.form().control(name),
                            lambda: self.form().summary())

    def activate(self):
        """Raises the window above the other copy's, which stands at the same place."""
        window = e2e.wait_for("the X window", lambda: e2e.x_windows(self.program.pid, "Orders"))[0]
        e2e.run("xdotool", "windowactivate", "--sync", str(window))
        e2e.wait_for("the window active", lambda: e2e.has_state(
            self.form().accessible, pyatspi.STATE_ACTIVE))

    def shown(self, edit):
        return e2e.text_of(self.control(edit))

    def wait_shown(self, edit, expected):
        e2e.wait_for(f"{edit} to show {expected!r}", lambda: self.shown(edit) == expected,
                     lambda: repr(self.shown(edit)))

    def type_quantity(self, text):
        self.activate()
        e2e.click(self.control(QUANTITY))
        press("ctrl+a")
        type_text(text)

    def first_order(self):
        self.activate()
        e2e.click(self.control("First record"))
        self.wait_shown(PRODUCT, ORDERS[0][0])

    def save(self):
        self.activate()
        press("ctrl+s")

    def wait_box(self, caption):
        def probe():
            boxes = [b for b in self.program.boxes() if b.caption == caption]
            return boxes[0] if boxes and boxes[0].buttons else None

        return e2e.wait_for(f"a box captioned {caption!r}", probe, self.program.seen_boxes)

    def wait_no_box(self):
        e2e.wait_for("every box to close", lambda: not self.program.boxes(),
                     self.program.seen_boxes)


def conflict_cells(box):
    """The conflict's table, a row of (yours, original, database's now) per field."""
    cells = [c.name for c in e2e.descendants(box.accessible)
             if c.get_role() == pyatspi.ROLE_TABLE_CELL]
    return [tuple(cells[i:i + 3]) for i in range(0, len(cells), 3)]


class TwoUsersTest(e2e.ProgramTest):
    caption = "Orders"
    frame = FRAME
    form_class = OrdersWindow

    def setUp(self):
        super().setUp()
        # Quoted, so that the names keep the case the example's layout gives them.
        psql('DROP TABLE IF EXISTS "Orders"; CREATE TABLE "Orders" ("ID" serial PRIMARY KEY, '
             '"Product" varchar(40) NOT NULL, "Quantity" double precision)')
        for product, quantity in ORDERS:
            psql(f'''INSERT INTO "Orders" ("Product", "Quantity") VALUES ('{product}', {quantity})''')
        self.users = []

    def tearDown(self):
        for user in self.users:
            user.program.stop()
        super().tearDown()

    def user(self, name):
        user = User(self, name)
        self.users.append(user)
        user.wait_shown(PRODUCT, ORDERS[0][0])
        return user

    def saved_quantity(self):
        return psql('SELECT "Quantity" FROM "Orders" WHERE "ID" = 1')

    def both_change_the_first_order(self):
        """Ann saves 11; Bob, who read 20 before, saves 22 and sees the conflict."""
        ann, bob = self.user("ann"), self.user("bob")
        ann.first_order()
        bob.first_order()
        ann.type_quantity("11")
        ann.save()
        e2e.wait_for("Ann's quantity in the database", lambda: self.saved_quantity() == "11",
                     self.saved_quantity)
        bob.type_quantity("22")
        bob.save()
        box = bob.wait_box("Save conflict")
        self.assertIn("Record changed by another user", box.text)
        rows = conflict_cells(box)
        self.assertEqual(rows[2], ("22", "20", "11"), f"quantity row of {rows}")
        self.assertEqual(rows[1], (ORDERS[0][0],) * 3)
        return ann, bob, box

    def test_keep_mine_writes_it(self):
        ann, bob, box = self.both_change_the_first_order()
        box.answer("Keep mine")
        bob.wait_no_box()
        e2e.wait_for("Bob's quantity in the database", lambda: self.saved_quantity() == "22",
                     self.saved_quantity)
        bob.wait_shown(QUANTITY, "22")
        # Ann's next save of the same order meets Bob's, and takes it.
        ann.type_quantity("33")
        ann.save()
        box = ann.wait_box("Save conflict")
        self.assertEqual(conflict_cells(box)[2], ("33", "11", "22"))
        box.answer("Take theirs")
        ann.wait_no_box()
        ann.wait_shown(QUANTITY, "22")
        self.assertEqual(self.saved_quantity(), "22")

    def test_take_theirs_shows_the_other_value(self):
        ann, bob, box = self.both_change_the_first_order()
        box.answer("Take theirs")
        bob.wait_no_box()
        bob.wait_shown(QUANTITY, "11")
        self.assertEqual(self.saved_quantity(), "11")

    def test_skip_keeps_the_change_and_closing_asks_to_save_it(self):
        ann, bob, box = self.both_change_the_first_order()
        box.answer("Skip")
        bob.wait_no_box()
        bob.wait_shown(QUANTITY, "22")
        self.assertEqual(self.saved_quantity(), "11")
        bob.activate()
        press("alt+F4")
        question = bob.wait_box("Orders")
        self.assertIn("Save the changes", question.text)
        question.answer("Cancel")
        bob.wait_no_box()
        bob.wait_shown(QUANTITY, "22")
        self.assertTrue(bob.program.running(), "Cancel keeps the window open")
        bob.activate()
        press("alt+F4")
        bob.wait_box("Orders").answer("Save")
        box = bob.wait_box("Save conflict")
        box.answer("Keep mine")
        self.assertEqual(bob.program.wait_exit(), 0)
        self.assertEqual(self.saved_quantity(), "22")

    def test_screenshot(self):
        ann = self.user("ann")
        ann.activate()
        ann.wait_shown(QUANTITY, str(ORDERS[0][1]))
        client = e2e.wait_for("the X window", lambda: e2e.x_windows(ann.program.pid, "Orders"))[0]
        frame = e2e.frame_window(client)
        e2e.wait_for(f"the outer frame at {FRAME}", lambda: e2e.x_geometry(frame) == FRAME,
                     lambda: f"frame {e2e.x_geometry(frame)}")
        path = e2e.options.screenshot or self.artefact(".png")
        e2e.screenshot(path, frame)

    def test_closing_without_changes_asks_nothing(self):
        ann = self.user("ann")
        ann.activate()
        press("alt+F4")
        self.assertEqual(ann.program.wait_exit(boxes_allowed=False), 0)


class GermanNumbersTest(e2e.ProgramTest):
    """The example in German on an SQLite file: quantities as Germans write
    them, and edits that their labels name and give the focus to."""

    caption = "Bestellungen"
    frame = FRAME
    form_class = OrdersWindow
    locale = "de_DE.UTF-8"

    def saved_quantity(self):
        # Read as another user would, waiting out the lock of a save in progress.
        return subprocess.run(["sqlite3", "-cmd", ".timeout 5000", self.path,
                               "SELECT Quantity FROM Orders WHERE ID = 1"],
                              check=True, capture_output=True, text=True).stdout.strip()

    def test_quantities_read_and_save_as_german_numbers(self):
        self.path = os.path.join(tempfile.mkdtemp(prefix="orders-de-"), "orders.sqlite")
        subprocess.run(["sqlite3", self.path,
                        "CREATE TABLE Orders (ID INTEGER PRIMARY KEY, "
                        "Product VARCHAR(40) NOT NULL, Quantity REAL); "
                        "INSERT INTO Orders (Product, Quantity) VALUES ('Grüntee', 46.5)"],
                       check=True)
        self.program = e2e.Program(e2e.options.program, self.locale, self.artefact(".log"),
                                   [self.path])
        quantity = self.wait_control("Menge")
        e2e.wait_for("the quantity in German", lambda: e2e.text_of(quantity) == "46,5",
                     lambda: repr(e2e.text_of(quantity)))
        e2e.click(quantity)
        self.wait_focus("Menge")
        press("ctrl+a")
        type_text("12,5")
        press("ctrl+s")
        e2e.wait_for("12.5 in the file", lambda: self.saved_quantity() == "12.5",
                     self.saved_quantity)
        press("alt+p")
        self.wait_focus("Produkt")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--pg-server", required=True, help="the script that runs a throwaway server")
    known, rest = parser.parse_known_args()
    e2e.options.pg_server = known.pg_server
    import sys
    sys.argv = [sys.argv[0]] + rest
    e2e.main()
