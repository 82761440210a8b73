#!/usr/bin/env python3
"""Writes the project's JSON files in one layout, so that authored content reads the same
everywhere and a diff shows only what changed.

Layout: two-space indent; an array or object goes on one line when that line fits in 110
columns (the C++ column limit), otherwise one item a line; keys keep their order; strings stay UTF-8.

Numbers: integers are written as they are. Every non-integer number the game reads from its
JSON assets is parsed as a double and then narrowed to a single-precision float (FieldCodec's
ReadFloat, which every field and animation key goes through, and the curve tangents), so a number is
written as the shortest decimal that narrows to the same float, the rule the scene dump uses
too: 1.2000000000000002 becomes 1.2, while 1.2 and 0.85 stay as typed. What the game reads is
unchanged by construction. A value beyond float range is kept as it is, for the loader to
report. (Save-file JSON and input scripts are read as doubles; they are not assets and this
tool is not for them.)

Usage: json-format.py FILE...           rewrite the files in place
       json-format.py --check FILE...   list the files that would change and fail
Standard library only, so /usr/bin/python3 runs it.
"""
import argparse
import json
import math
import struct
import sys

WIDTH = 110
INDENT = "  "


def narrow_to_float(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def number_text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if not math.isfinite(value):
        raise ValueError("a number JSON cannot hold: " + repr(value))
    try:
        single = narrow_to_float(value)
    except OverflowError:
        return repr(value)
    # Nine significant digits always identify a float; the first shorter text that narrows to
    # the same float is the one to write. repr keeps a ".0" so a float field stays a float.
    for digits in range(1, 10):
        candidate = float("%.*g" % (digits, single))
        if narrow_to_float(candidate) == single:
            return repr(candidate)
    return repr(value)


def one_line(value):
    if isinstance(value, dict):
        items = (json.dumps(k, ensure_ascii=False) + ": " + one_line(v) for k, v in value.items())
        return "{" + ", ".join(items) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(one_line(v) for v in value) + "]"
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    if value is None:
        return "null"
    return number_text(value)


def layout(value, depth, lead):
    """Text of value starting after `lead` characters on a line at this depth."""
    flat = one_line(value)
    # One column is kept for the comma that may follow.
    if not isinstance(value, (dict, list)) or not value or lead + len(flat) + 1 <= WIDTH:
        return flat
    inner = INDENT * (depth + 1)
    lines = []
    if isinstance(value, dict):
        for key, item in value.items():
            head = inner + json.dumps(key, ensure_ascii=False) + ": "
            lines.append(head + layout(item, depth + 1, len(head)))
        opening, closing = "{", "}"
    else:
        for item in value:
            lines.append(inner + layout(item, depth + 1, len(inner)))
        opening, closing = "[", "]"
    return opening + "\n" + ",\n".join(lines) + "\n" + INDENT * depth + closing


def _unique_keys(pairs):
    # A repeated key would silently lose one of its values in the rewrite.
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError("key %s given twice" % json.dumps(key))
        seen[key] = value
    return seen


def format_json(text):
    """The file's text in the project's layout; raises ValueError when text is not JSON."""
    value = json.loads(text, object_pairs_hook=_unique_keys)
    return layout(value, 0, 0) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description="Write JSON files in the project's layout.")
    parser.add_argument("--check", action="store_true", help="list files that would change and fail")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args(argv)
    failed = False
    for path in args.files:
        try:
            with open(path, encoding="utf-8") as f:
                original = f.read()
            formatted = format_json(original)
        except (OSError, ValueError) as e:
            print("%s: %s" % (path, e), file=sys.stderr)
            failed = True
            continue
        if formatted == original:
            continue
        if args.check:
            print("%s: not in the project's JSON layout (run tools/json-format.py on it)" % path)
            failed = True
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(formatted)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
