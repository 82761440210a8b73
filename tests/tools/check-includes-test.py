#!/usr/bin/env python3
"""Runs tools/check-includes.py on the project's own tree, on a copy of it with an upward
include planted, and on small trees that each break one rule."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROJECT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPT = os.path.join(PROJECT, "tools", "check-includes.py")

TABLE = """# Sample

## Direction of dependencies

| folder | builds on |
| --- | --- |
| `engine/core` | — |
| `engine/ui` | `engine/core` |
| `game/core` | `engine/ui` |
| `game/ui` | `game/core` |
| `game` | `game/ui` |
| `app` | `engine`, `game` |

## Next section

| `game/ui` | `game` |
"""


def run(root):
    done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as handle:
        handle.write(text)


class ProjectTreeTest(unittest.TestCase):
    def test_the_project_follows_its_own_table(self):
        status, output = run(PROJECT)
        self.assertEqual(status, 0, output)

    def test_a_planted_upward_include_is_named_with_its_file_and_line(self):
        with tempfile.TemporaryDirectory() as root:
            for top in ("engine", "game", "app"):
                shutil.copytree(os.path.join(PROJECT, top), os.path.join(root, top))
            shutil.copy(os.path.join(PROJECT, "README.md"), root)
            planted = os.path.join(root, "game", "core", "LevelManager.cpp")
            with open(planted, encoding="utf-8") as handle:
                lines = handle.read().splitlines(True)
            lines.insert(1, '#include "game/ui/SceneLoadLayer.h"\n')
            with open(planted, "w", encoding="utf-8") as handle:
                handle.writelines(lines)

            status, output = run(root)
            self.assertEqual(status, 1, output)
            self.assertIn(
                'game/core/LevelManager.cpp:2: #include "game/ui/SceneLoadLayer.h": '
                "game/core may not include game/ui",
                output,
            )
            self.assertEqual(output.count("may not include"), 1, output)


class RuleTest(unittest.TestCase):
    # (what, file, its text, exit status, text the output must hold)
    CASES = [
        ("down a row", "game/ui/Hud.cpp", '#include "game/core/Run.h"\n', 0, "1 includes"),
        ("down two rows", "game/GameComponents.cpp", '#include "engine/core/A.h"\n', 0, "1 includes"),
        ("a subfolder of a row", "engine/ui/draw/Gl.cpp", '#include "engine/core/A.h"\n', 0, "1 includes"),
        ("app names whole trees", "app/tools/main.cpp", '#include "game/ui/Hud.h"\n', 0, "1 includes"),
        ("other includes are not checked", "game/core/Run.cpp", '#include "tests/x.h"\n#include <vector>\n', 0,
         "0 includes"),
        ("a commented include", "engine/core/A.cpp", '// #include "game/ui/Hud.h"\n', 0, "0 includes"),
        ("engine includes game", "engine/ui/Button.cpp", '\n#include "game/core/Run.h"\n', 1,
         'engine/ui/Button.cpp:2: #include "game/core/Run.h": engine/ui may not include game/core'),
        ("up a row", "game/core/Run.cpp", '  #  include "game/ui/Hud.h"\n', 1,
         "game/core/Run.cpp:1: #include \"game/ui/Hud.h\": game/core may not include game/ui"),
        ("the root of game from a folder", "game/ui/Hud.cpp", '#include "game/GameComponents.h"\n', 1,
         "game/ui may not include game"),
        ("a game folder without a row", "game/economy/Stack.cpp", '#include "game/core/Run.h"\n', 1,
         "game/economy/Stack.cpp:1: #include \"game/core/Run.h\": game/economy has no row in the table"),
        ("an included folder without a row", "game/ui/Hud.cpp", '#include "engine/audio/Clip.h"\n', 1,
         "engine/audio has no row in the table"),
    ]

    def test_each_rule(self):
        for what, path, text, status, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write(root, "README.md", TABLE)
                write(root, path, text)
                got, output = run(root)
                self.assertEqual(got, status, output)
                self.assertIn(expected, output)


class TableTest(unittest.TestCase):
    # (what, README text, text the output must hold); each stops the check with status 2.
    CASES = [
        ("no section", "# Sample\n", 'no "## Direction of dependencies" section'),
        ("no table", "## Direction of dependencies\n\nText only.\n", "has no table"),
        ("a cycle", "## Direction of dependencies\n\n| `game/a` | `game/b` |\n| `game/b` | `game/a` |\n",
         "the table has a cycle: game/a -> game/b -> game/a"),
        ("an entry without a row", "## Direction of dependencies\n\n| `game/a` | `game/z` |\n",
         "game/a builds on game/z, which has no row"),
        ("two rows for a folder", "## Direction of dependencies\n\n| `game/a` | — |\n| `game/a` | — |\n",
         "README.md:4: game/a has two rows"),
    ]

    def test_a_table_that_cannot_serve_is_reported(self):
        for what, readme, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write(root, "README.md", readme)
                status, output = run(root)
                self.assertEqual(status, 2, output)
                self.assertIn(expected, output)

    def test_a_missing_readme_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            status, output = run(root)
            self.assertEqual(status, 2, output)
            self.assertIn("README.md: cannot be read", output)


if __name__ == "__main__":
    unittest.main()
