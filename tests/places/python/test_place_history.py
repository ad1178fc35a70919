"""The place history's rules: digests, successors and the check that leaves
no earlier identifier without a shipped place."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "places"))

import history  # noqa: E402


def item(key, city="X"):
    return {"LocationID": key, "City": city, "Latitude": "1", "Longitude": "2", "ZoneID": "Z"}


class Digest(unittest.TestCase):
    def test_keys_in_byte_order_with_separators(self):
        # Worked out by hand: "A" 0x1F "1" 0x1E "a" 0x1F "2" 0x1E ("A" sorts before "a").
        import hashlib
        expected = hashlib.sha256(b"A\x1f1\x1ea\x1f2\x1e").hexdigest()[:32]
        self.assertEqual(history.digest({"a": "2", "A": "1"}), expected)
        self.assertEqual(len(expected), 32)

    def test_non_text_values_fail(self):
        for value in (1, 1.5, True, None, ["x"]):
            with self.assertRaises(history.HistoryError):
                history.digest({"LocationID": "1", "City": value})


class Successors(unittest.TestCase):
    def test_previous_successors_are_followed_to_a_shipped_place(self):
        gone = {"1": item("1"), "2": item("2")}
        # 1 went to 2 last time; 2 is gone now and goes to 3.
        out = history.successors(gone, {"3", "4"}, {"1": "2"},
                                 lambda k, i: {"1": "4", "2": "3"}[k])
        self.assertEqual(out, {"1": "3", "2": "3"})

    def test_previous_successor_kept_while_shipped(self):
        out = history.successors({"1": item("1")}, {"3", "4"}, {"1": "4"}, lambda k, i: "3")
        self.assertEqual(out, {"1": "4"})

    def test_an_identifier_without_a_shipped_place_fails(self):
        cases = [lambda k, i: None, lambda k, i: "9"]  # none found, or one not shipped
        for find in cases:
            with self.assertRaises(history.HistoryError) as e:
                history.successors({"1": item("1", "Gone City")}, {"3"}, {}, find)
            self.assertIn("1 Gone City", str(e.exception))

    def test_cycles_in_previous_successors_end(self):
        out = history.successors({"1": item("1"), "2": item("2")}, {"3"}, {"1": "2", "2": "1"},
                                 lambda k, i: "3")
        self.assertEqual(out, {"1": "3", "2": "3"})


class Check(unittest.TestCase):
    def test_every_released_identifier_is_shipped_or_succeeded(self):
        versions = {1: [item("1"), item("2")], 2: [item("2"), item("3")]}
        good = history.history(versions, {"1": "3"})
        self.assertEqual(history.check(good, {"2", "3"}), [])
        self.assertEqual(len(history.check(history.history(versions, {}), {"2", "3"})), 1)
        self.assertEqual(len(history.check(history.history(versions, {"1": "9"}), {"2", "3"})), 1)

    def test_current_version_keeps_rows_an_earlier_run_of_it_made(self):
        versions = {3: [item("1", "Old"), item("2")]}
        out = history.with_current(versions, 3, [item("1", "New")])
        self.assertEqual([(i["LocationID"], i["City"]) for i in out[3]], [("1", "New"), ("2", "X")])

    def test_released_table_round_trip(self):
        import tempfile
        items = [item("1", "Zürich"), item("2", "Łódź")]
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "4.tsv"), "w", encoding="utf-8", newline="\n") as f:
                f.write(history.version_text(items))
            self.assertEqual(history.read_versions(tmp), {4: items})
        with self.assertRaises(history.HistoryError):
            history.version_text([item("1", "a\tb")])


if __name__ == "__main__":
    unittest.main()
