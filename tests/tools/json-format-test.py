"""Tests of tools/json-format.py, the printer every JSON asset passes."""
import contextlib
import importlib.util
import io
import json
import os
import random
import struct
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
_spec = importlib.util.spec_from_file_location("json_format", os.path.join(ROOT, "tools", "json-format.py"))
json_format = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(json_format)


def as_float(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


class NumberTextTest(unittest.TestCase):
    def test_numbers_are_written_as_the_shortest_text_of_their_float(self):
        cases = [
            (1.2000000000000002, "1.2"),  # noise from double arithmetic
            (0.30000000000000004, "0.3"),
            (0.85, "0.85"),
            (1.2, "1.2"),
            (3.0, "3.0"),  # stays a float: an integer field refuses 3.0
            (3, "3"),
            (-0.0, "-0.0"),
            (1e-07, "1e-07"),
            (123456.7, "123456.7"),
            (0.48000002, "0.48000002"),  # the float after 0.48, not noise
            (0.1 + 0.7, "0.8"),
            (16777217.0, "16777216.0"),  # beyond float precision: what the game reads
            (10**20, "100000000000000000000"),  # integers are kept whole
        ]
        for value, text in cases:
            with self.subTest(value=value):
                self.assertEqual(json_format.number_text(value), text)

    def test_every_double_reads_back_as_the_same_float_from_no_longer_text(self):
        rng = random.Random(7)
        for _ in range(20000):
            value = rng.choice([rng.uniform(-1000, 1000), rng.uniform(-1, 1) * 10 ** rng.randint(-30, 30)])
            text = json_format.number_text(value)
            self.assertEqual(as_float(float(text)), as_float(value), text)
            self.assertLessEqual(len(text), len(repr(value)), (value, text))

    def test_a_number_out_of_float_range_is_kept_for_the_loader_to_report(self):
        self.assertEqual(json_format.number_text(1e39), "1e+39")


class LayoutTest(unittest.TestCase):
    def test_short_arrays_and_objects_stay_on_one_line(self):
        text = json_format.format_json('{"position":[0,-0.5,0],"rotation":{"euler":[0,30,0]},"tags":[]}')
        self.assertEqual(text, '{"position": [0, -0.5, 0], "rotation": {"euler": [0, 30, 0]}, "tags": []}\n')

    def test_a_container_too_long_for_its_line_puts_one_item_a_line_and_keeps_key_order(self):
        value = {"zeta": list(range(40)), "alpha": {"b": [1, 2], "a": "x" * 100}}
        expected = "\n".join(
            [
                "{",
                '  "zeta": [',
                *["    %d," % i for i in range(39)],
                "    39",
                "  ],",
                '  "alpha": {',
                '    "b": [1, 2],',
                '    "a": "%s"' % ("x" * 100),
                "  }",
                "}",
            ]
        )
        self.assertEqual(json_format.format_json(json.dumps(value)), expected + "\n")

    def test_a_line_is_joined_up_to_the_width_with_room_for_its_comma(self):
        def item(length):
            # An array item whose one-line form is `length` characters after the indent.
            return {"k": "x" * (length - len('{"k": ""}'))}

        inner = 2 * len(json_format.INDENT)
        fits = item(json_format.WIDTH - inner - 1)
        too_long = item(json_format.WIDTH - inner)
        text = json_format.format_json(json.dumps({"a": [fits, too_long]}))
        lines = text.splitlines()
        self.assertEqual(len(lines[2]), json_format.WIDTH)  # the fitting item and its comma
        self.assertTrue(lines[2].endswith("},"))
        self.assertEqual(lines[3], "    {")
        self.assertEqual(lines[4], '      "k": "%s"' % too_long["k"])

    def test_text_stays_utf8_and_escapes_only_what_json_needs(self):
        self.assertEqual(json_format.format_json('{"t": "caf\\u00e9 \\"a\\"\\n"}'), '{"t": "café \\"a\\"\\n"}\n')


class IdempotenceTest(unittest.TestCase):
    def test_printing_printed_text_changes_nothing(self):
        rng = random.Random(3)

        def value(depth):
            kind = rng.randrange(6 if depth < 4 else 3)
            if kind == 0:
                return rng.uniform(-100, 100) * rng.choice([1, 0.1, 1e-6])
            if kind == 1:
                return rng.randint(-5, 5)
            if kind == 2:
                return rng.choice(["a", "", "long text " * rng.randint(0, 12), True, None])
            if kind == 3:
                return [value(depth + 1) for _ in range(rng.randint(0, 8))]
            return {"k%d" % i: value(depth + 1) for i in range(rng.randint(0, 6))}

        for _ in range(300):
            once = json_format.format_json(json.dumps(value(0)))
            self.assertEqual(json_format.format_json(once), once)

    def test_the_assets_are_printed_already(self):
        for folder in ("assets", "samples"):
            for base, _, names in os.walk(os.path.join(ROOT, folder)):
                for name in (n for n in names if n.endswith(".json")):
                    path = os.path.join(base, name)
                    with open(path, encoding="utf-8") as f, self.subTest(path=path):
                        original = f.read()
                        self.assertEqual(json_format.format_json(original), original)


class CommandTest(unittest.TestCase):
    def run_tool(self, *args):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            code = json_format.main(list(args))
        return code, out.getvalue() + err.getvalue()

    def write(self, folder, name, text):
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_check_lists_the_files_that_would_change_touches_none_and_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            good = self.write(folder, "good.json", '{"a": [1, 2]}\n')
            bad = self.write(folder, "bad.json", '{"a": [\n 1.2000000000000002]}')
            code, output = self.run_tool("--check", good, bad)
            self.assertEqual(code, 1)
            self.assertIn("bad.json", output)
            self.assertNotIn("good.json", output)
            with open(bad, encoding="utf-8") as f:
                self.assertEqual(f.read(), '{"a": [\n 1.2000000000000002]}')
            self.assertEqual(self.run_tool("--check", good), (0, ""))

    def test_without_check_the_files_are_rewritten(self):
        with tempfile.TemporaryDirectory() as folder:
            path = self.write(folder, "scene.json", '{"a": [\n 1.2000000000000002]}')
            self.assertEqual(self.run_tool(path)[0], 0)
            with open(path, encoding="utf-8") as f:
                self.assertEqual(f.read(), '{"a": [1.2]}\n')

    def test_a_broken_file_is_named_with_its_problem_and_left_alone(self):
        cases = [
            ("syntax.json", '{"a": 1,}', "syntax.json: "),
            ("twice.json", '{"a": 1, "a": 2}', 'key "a" given twice'),
            ("nan.json", '{"a": NaN}', "a number JSON cannot hold"),
        ]
        for name, text, message in cases:
            with tempfile.TemporaryDirectory() as folder, self.subTest(name=name):
                path = self.write(folder, name, text)
                code, output = self.run_tool(path)
                self.assertEqual(code, 1)
                self.assertIn(name, output)
                self.assertIn(message, output)
                with open(path, encoding="utf-8") as f:
                    self.assertEqual(f.read(), text)


if __name__ == "__main__":
    unittest.main()
